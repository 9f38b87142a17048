/*
 * Starts settlements with the commands the screens use, then plays them frame by frame. play()
 * steps a frame, clears the overlays that opened, and calls think() when something a choice
 * depends on has changed; think() tries one construction, then one exploration. Both stay within
 * spendable(), which holds back heart for the winter toll. Throughout, submit() and check() return
 * a refusal, so a true value means that the command was not accepted. Tallies are kept in the
 * BotOutcome passed along, and game state is read from the session each time.
 */
#include "bot.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "core/commands/home_commands.h"
#include "core/commands/mode_commands.h"
#include "core/commands/tile_commands.h"
#include "core/commands/winter_commands.h"
#include "core/config/buildings.h"
#include "core/config/clans.h"
#include "core/config/quests.h"
#include "core/hex.h"
#include "core/screens/artifacts_screen.h"
#include "core/screens/build_overlay.h"
#include "core/screens/daily_screen.h"
#include "core/screens/difficulty_screen.h"
#include "core/screens/main_menu.h"
#include "core/screens/saga_screen.h"
#include "core/util.h"

namespace hx::bench {

long rss_kb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    // statm counts in pages and its second field is the resident ones. A page is taken as 4 kB, so
    // 25000 pages give 100000 kB.
    return resident < 0 ? -1 : resident * 4;
}

long heap_in_use_kb() {
#if defined(__GLIBC__)
    // mallinfo2 has size_t fields, where the older mallinfo wraps in an int past 2 GB. Large
    // blocks are mapped on their own and counted in hblkhd, so both figures are needed.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#else
    return -1;
#endif
}

bool Bot::through_choice_screens(int difficulty, int clan, int region) {
    // The start command before this must have led to the difficulty screen; on any other screen
    // nothing is submitted.
    if (s_.logic.screen() != "hagalaz") return false;
    DifficultyScreen hagalaz(s_.data, s_.logic);
    if (submit(hagalaz, StartDifficultyCommand{difficulty})) return false;
    return settle(s_.data, s_.logic, clan, region);
}

bool Bot::start_single(int difficulty, int clan, int region) {
    MainMenu menu(s_.data, s_.logic);
    // A refused start command short-circuits, so the choice screens are not tried.
    return !submit(menu, StartRunCommand{GAME_TYPE_SINGLE}) &&
           through_choice_screens(difficulty, clan, region);
}

bool Bot::start_saga_settlement(int difficulty, int clan, int region) {
    MainMenu menu(s_.data, s_.logic);
    return !submit(menu, StartRunCommand{GAME_TYPE_SAGA}) && through_choice_screens(difficulty, clan, region);
}

// The order is fixed: the saga screen's continue, the artifacts screen's continue, then clan and
// region. No difficulty is submitted on this path.
bool Bot::next_saga_settlement(int clan, int region) {
    if (s_.logic.screen() != "saga") return false;
    SagaScreen saga(s_.data, s_.logic);
    if (submit(saga, SagaContinueCommand{})) return false;
    ArtifactsScreen fx(s_.data, s_.logic);
    if (submit(fx, ArtifactsContinueCommand{})) return false;
    return settle(s_.data, s_.logic, clan, region);
}

bool Bot::start_daily(int setup) {
    DailyDraw draw = daily_draw(Util::get_day_string(s_.clock()));
    ModeScope scope{s_.data, s_.logic, s_.clock()};
    // Clan and region come from today's draw in both cases. With setup 3 only the set-up is
    // replaced, by row 3.
    StartDailyCommand daily{draw.clan, draw.region, setup < 0 ? draw.setup : setup};
    // Today's daily is checked as the player's; a benchmark may ask for any row of the set-ups.
    if (setup < 0 && submit(scope, daily)) return false;
    if (setup >= 0) apply_checked(scope, daily);
    // The screen reached decides success for both paths, since the second one has no refusal to
    // look at.
    return s_.logic.screen() == "game";
}

bool Bot::handle_overlay(BotOutcome& out) {
    const Router::Overlay* top = s_.router.top();
    if (top == nullptr) return false;
    const std::string key = top->key;
    if (key == "winter") {
        WinterOverlay& w = s_.winter_overlay;
        // A roll that shows but is not yet enabled is waiting for the entry to finish. Ending the
        // entry here lets the roll below go through in the same call.
        if (w.roll_visible() && !w.roll_enabled()) w.entry_finished();
        submit(w, WinterRollCommand{});
        // The save is offered every time and counted only when it was accepted.
        if (!submit(w, WinterSaveCommand{})) ++out.vegvisirs_used;
        // If continuing is still refused the overlay stays open, and the winter is not counted
        // until a later call gets through.
        if (!WinterContinueCommand{}.check(w)) {
            ++out.winters;
            submit(w, WinterContinueCommand{});
        }
    } else if (key == "home") {
        HomeOverlay& h = s_.home_overlay;
        if (h.completion_panel()) {
            submit(h, HomeEndCommand{});
        } else {
            if (h.points() > 0 && h.page() == HomeOverlay::Page::HOME) h.switch_page();
            // Points go to the first mastery line that still takes a tier, in table order.
            for (int guard = 0; h.points() > 0 && guard < 32; ++guard) {
                bool chose = false;
                // Each round stops at the first accepted line and the next round starts again at
                // 0, so one line is filled as far as it goes before the next gets a point.
                for (int i = 0; i < Config::mastery_count && !chose; ++i)
                    chose = !submit(h, ChooseMasteryCommand{i});
                // With every line refused the remaining points cannot be spent. Leaving here, and
                // the limit of 32 rounds, keep the loop from hanging.
                if (!chose) break;
            }
            // The router is asked again because the overlay may have gone while points were being
            // spent.
            if (s_.router.top() != nullptr && s_.router.top()->key == "home") submit(h, HomeCloseCommand{});
        }
    } else if (key == "settlement_over") {
        // Result and turn are read before accept(), after which the record may already be the next
        // settlement's.
        out.result = s_.settlement_over.result();
        out.turn = s_.data.game() ? s_.data.game()->turn : out.turn;
        s_.settlement_over.accept();
        out.ended = true;
    } else if (key == "confirm") {
        s_.confirm.back();
    } else if (key == "build" || key == "raze") {
        s_.router.close_top();
    } else {
        // Events, curiosities, the landmark, notices and the tutorial: read and closed.
        s_.router.close_top();
    }
    return true;
}

int Bot::spendable() const {
    const GameRecord* game = s_.data.game();
    if (game == nullptr) return 0;
    // From `reserve_from_moon` of each year on, the toll's upper bound stays on hand.
    int moon = Util::moon_of_year(game->turn);
    // Adding 0.999 before the cast rounds a fractional toll up: 12.3 keeps 13 on hand, while 12.0
    // keeps 12.
    int reserve = moon >= reserve_from_moon ? static_cast<int>(game->winter.max + 0.999) : 0;
    // Holding less than the reserve gives 0, not a negative budget: 5 heart against a reserve of
    // 13 leaves nothing to spend.
    return std::max(0, game->currency - reserve);
}

TileActions::Activation Bot::press(TileActions& actions, const Cube& cube) {
    MapScope scope{s_.logic, s_.data, actions};
    const ActivateCommand activate{cube};
    // A refused press reads as IGNORED, so callers need only compare the activation they hoped
    // for.
    return activate.check(scope) ? TileActions::Activation::IGNORED : apply_checked(scope, activate).what;
}

bool Bot::explore_cheapest(BotOutcome& out) {
    TileActions* actions = s_.game_screen.tile_actions();
    GameRecord* game = s_.data.game();
    if (actions == nullptr || game == nullptr) return false;
    // A missing rule counts as no explorers, and the bot then does not explore.
    if (s_.logic.busy_explorers() >= s_.data.get_global(RULE_EXPLORERS).value_or(0)) return false;
    std::optional<Cube> best;
    int best_cost = std::numeric_limits<int>::max();
    for (const auto& [cube, tile] : game->world) {
        if (tile.state != STATE_UNEXPLORED || tile.active_status() != nullptr) continue;
        int cost = actions->exploration_cost(cube).value_or(actions->compute_exploration_cost(cube));
        // The real cost is tested before any quest bonus, so a bonus cannot make a tile look
        // affordable.
        if (cost > spendable()) continue;
        // Quests that count explored uniques or sea tiles make those look cheaper than they are.
        int rank = cost * 4;
        // Ranks are in quarters of a heart, so 40 off is worth 10 heart. A unique costing 12 ranks
        // 48 - 40 = 8 and beats a plain tile costing 3, which ranks 12.
        if (game->quest == QUEST_UNIQUES && tile.unique != UNIQUE_NONE) rank -= 40;
        if (game->quest == QUEST_SEA && tile.terrain == TERRAIN_SEA) rank -= 40;
        // best_cost holds a rank, not a price. On a tie the tile met first in world order stays,
        // which keeps runs repeatable.
        if (rank >= best_cost) continue;
        // The neighbour search comes last, so it runs only for a unique that would take the lead.
        if (tile.unique != UNIQUE_NONE && !Hex::has_neighbouring_passable_tile(game->world, cube)) continue;
        best = cube;
        best_cost = rank;
    }
    if (!best) return false;
    // Accept twice, as a player does: the first press selects the tile.
    press(*actions, *best);
    if (press(*actions, *best) != TileActions::Activation::EXPLORE) return false;
    ++out.explored;
    return true;
}

bool Bot::build_best(BotOutcome& out) {
    TileActions* actions = s_.game_screen.tile_actions();
    GameRecord* game = s_.data.game();
    if (actions == nullptr || game == nullptr) return false;
    if (s_.logic.busy_builders() >= s_.data.get_global(RULE_BUILDERS).value_or(0)) return false;
    // Nothing the heart can pay for: no need to walk the map (the walk below would find nothing).
    int cheapest = std::numeric_limits<int>::max();
    // Buildings without a construction entry are left out. If none had one, cheapest would stay at
    // the int maximum and the test below would return.
    for (const auto& b : Config::buildings)
        if (b.construction) cheapest = std::min(cheapest, actions->construction_cost(std::string(b.key)));
    if (cheapest > spendable()) return false;
    struct Choice {
        Cube cube;
        std::string key;
        double score;
    };
    std::optional<Choice> best;
    std::optional<std::string> quest_building;
    if (const Quest* q = Config::quests.at(game->quest); q != nullptr && q->building)
        quest_building = *q->building;
    if (game->quest == QUEST_HOUSES) quest_building = "house";
    if (game->quest == QUEST_GOTHI) quest_building = "gothi";
    for (const auto& [cube, tile] : game->world) {
        // The tile at the origin is never a building site for the bot.
        if (tile.state != STATE_BUILDABLE || tile.active_status() != nullptr || cube == Cube{}) continue;
        for (const std::string& key : BuildOverlay::offered(s_.data, tile)) {
            if (!BuildOverlay::build_test(s_.logic, s_.data, key, cube)) continue;
            if (actions->construction_cost(key) > spendable()) continue;
            const Config::BuildingRecord* b = Config::building_of(key);
            if (b == nullptr) continue;
            // Producers by their yield plus the vacant land they would use; the rest only slightly.
            double score = 0.5;
            if (b->yield) {
                // A yield of 3 on a high quality tile with two usable vacant neighbours scores 3 +
                // 1 + 2 = 6. A cost of 40 then takes off 0.4, leaving 5.6.
                score = *b->yield + (tile.quality == QUALITY_HIGH ? 1 : 0);
                for (const Cube& n : Hex::neighbors(cube)) {
                    const TileRecord* nt = game->world.find(n);
                    // Neighbours past the edge of the map have no record and add nothing.
                    if (nt != nullptr && nt->state == STATE_BUILDABLE &&
                        std::find(b->yield_vacant.begin(), b->yield_vacant.end(), nt->terrain) !=
                            b->yield_vacant.end())
                        score += 1;
                }
            }
            // A quest that counts one building's harvests or one kind of building wants more of it.
            if (quest_building && key == *quest_building) score += 5;
            // A hundred heart weighs as much as one point of yield, so cost mainly decides between
            // similar sites.
            score -= actions->construction_cost(key) * 0.01;
            if (!best || score > best->score) best = Choice{cube, key, score};
        }
    }
    if (!best) return false;
    press(*actions, best->cube);
    if (press(*actions, best->cube) != TileActions::Activation::BUILD) return false;
    MapScope scope{s_.logic, s_.data, *actions};
    const BuildCommand build{best->cube, best->key};
    // Checked while the build overlay is still open and kept in a bool, so that the overlay is
    // closed whether or not the order is refused.
    const bool refused = build.check(scope).has_value();
    // The overlay goes first, so a construction that completes at once finds no layer open.
    s_.router.close_top();
    if (refused) return false;
    apply_checked(scope, build);
    ++out.built;
    return true;
}

void Bot::think(BotOutcome& out) {
    if (!s_.logic.clock().is_in_game() || s_.logic.modal_layers() != 0) return;
    // A hard pause would keep the settlement from moving on, so the bot lifts it before choosing.
    if (s_.logic.clock().is_paused_hard()) s_.logic.clock().set_paused_hard(false);
    // Construction first while exploring is cheap to retry: heart that builds now yields every harvest.
    if (build) build_best(out);
    explore_cheapest(out);
}

BotOutcome Bot::play(int max_turns, double step, int think_every) {
    BotOutcome out;
    // The map is looked at again only once something the choice depends on has changed.
    bool dirty = true;
    auto mark = [&dirty] { dirty = true; };
    std::vector<Connection> watch;
    // The handlers write to the local dirty flag, so the connections are kept in a local declared
    // after it and must not outlive this call.
    watch.push_back(s_.logic.currency_changed.connect(mark));
    watch.push_back(s_.logic.workers_updated.connect(mark));
    watch.push_back(s_.logic.counts_updated.connect(mark));
    watch.push_back(s_.logic.turn_over.connect(mark));
    for (;;) {
        GameRecord* game = s_.data.game();
        if (out.ended || s_.logic.screen() != "game" || game == nullptr) break;
        if (game->turn >= max_turns) break;
        if (step_frame)
            step_frame(step);
        else
            s_.logic.frame(step);
        ++out.frames;
        bool handled = false;
        // Closing one overlay may open another, so up to eight are handled in a frame. The limit
        // keeps one that will not close from stalling the run.
        for (int guard = 0; guard < 8 && s_.router.top() != nullptr; ++guard) {
            if (!handle_overlay(out)) break;
            handled = true;
            if (out.ended) break;
        }
        // dirty stays set until a frame that divides evenly: with think_every 15, a change in
        // frame 31 is acted on in frame 45. handled counts for its own frame only. think_every
        // must not be 0.
        if (!out.ended && (handled || dirty) && out.frames % think_every == 0) {
            // Cleared before think(), so changes made by the bot's own orders set it again and
            // bring another look.
            dirty = false;
            think(out);
        }
        // After the end the saga holds the next settlement's fresh record: its turn is not ours.
        if (!out.ended && s_.data.game() != nullptr) out.turn = s_.data.game()->turn;
    }
    return out;
}

}  // namespace hx::bench
