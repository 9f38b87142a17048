// The four modes: starting and resuming settlements, their end with renown and achievements, the end
// of a saga, abandoning a run and saving to quit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/backend/backend.h"
#include "core/clock.h"
#include "core/config/achievements.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/model/notation.h"
#include "core/rng.h"
#include "core/util.h"

namespace hx {

namespace {

using Json = Logic::Json;

// Base renown of a won daily, used by settlement_renown in place of a difficulty level's own
// figure.
constexpr int daily_renown = 25;

// Counts finished settlements from their summaries; the one in play is not among them until
// end_game adds it.
int count_won(const SagaRecord& saga) {
    return static_cast<int>(std::count_if(saga.games.begin(), saga.games.end(),
                                          [](const auto& g) { return g.result == GAME_WON; }));
}

// Gives HH:MM:SS, so 3725 seconds become 01:02:05. The clamp to one day keeps the hours at two
// digits and the text at eight characters, well within the buffer.
std::string time_of_day_text(int seconds) {
    seconds = std::clamp(seconds, 0, 86399);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The seed of a new settlement, by mode: the same map for every player of a daily and of a gauntlet
// mission attempt, the time of day for the others.
std::uint32_t settlement_seed(const SagaRecord& saga, const ProfileRecord& profile, const Clock& clock) {
    // A run without a type is treated as a single one, here as in start_game and end_game.
    int type = saga.type.value_or(GAME_TYPE_SINGLE);
    std::string time_string = saga.time_string.value_or("");
    // Only the day string goes into the hash, so start_daily has to set time_string before it
    // calls start_game.
    if (type == GAME_TYPE_DAILY) return stable_hash(time_string);
    if (type == GAME_TYPE_GAUNTLET) {
        // Attempts recorded for another week are not this week's.
        std::size_t attempts = profile.gauntlet.week == time_string ? profile.gauntlet.attempts.size() : 0;
        // With two missions won and one attempt recorded this week, the hashed text is the week's
        // string followed by "-2-1". Each won mission raises the first number and each attempt
        // recorded by end_game the second, so the text changes from one to the next.
        return stable_hash(time_string + "-" + std::to_string(saga.games.size()) + "-" +
                           std::to_string(attempts));
    }
    return stable_hash(time_of_day_text(clock.local_seconds_of_day()));
}

// The toll is rolled as moon 0 begins and taken when the winter's panel is continued, which also
// turns the season to summer: a record between the two is at moon 0 of a later year in winter.
bool toll_is_pending(const GameRecord& game) {
    // Moon 24 in winter is pending and moon 24 in summer has been paid. Moon 0 of the first year
    // is excluded by the first test, since 0 is divisible by 12 as well.
    return game.turn > 0 && game.turn % 12 == 0 && game.season == WINTER;
}

// Keeps what later steps need of a settlement once its full record is gone: end_saga reads the
// result, region, turn and landmark, and the gauntlet adds up the turns.
SettlementSummary summary_of(const GameRecord& game, int result) {
    return SettlementSummary{.result = result,
                             .quest = game.quest,
                             .region = game.region,
                             .clan = game.clan,
                             .turn = game.turn,
                             .landmark = game.landmark.found};
}

}  // namespace

bool ModeSystem::saga_is_over(const SagaRecord& saga) {
    // Whatever is not a win counts as a failure: five summaries with three wins are passed on as 3
    // won and 2 failed.
    int won = count_won(saga);
    return Config::saga_over(won, static_cast<int>(saga.games.size()) - won);
}

// Must be asked before the summary of the current settlement is added, because the multiplier
// depends on the wins that came before it.
ModeSystem::RenownAward ModeSystem::settlement_renown(const SagaRecord& saga) {
    RenownAward award;
    const Difficulty* level = Config::difficulty.at(saga.hagalaz);
    // A level that is not in the configuration gives a base of 0 and so no renown, whatever the
    // multiplier.
    award.base = saga.type == GAME_TYPE_DAILY ? daily_renown : (level ? level->renown_per_settlement : 0);
    // Single and daily runs keep no summaries, so they always earn the first multiplier.
    int w = std::clamp(count_won(saga), 0, static_cast<int>(Config::saga_renown_multiplier.size()) - 1);
    // The index is the number of earlier wins: the first win uses entry 0, the third entry 2, and
    // wins past the end of the table keep its last entry.
    award.multiplier = Config::saga_renown_multiplier[static_cast<std::size_t>(w)];
    // Fractions are dropped: a base of 15 at a multiplier of 1.5 would be 22.5 and pay 22.
    award.amount = static_cast<int>(std::floor(award.base * award.multiplier));
    return award;
}

// A latch: the first caller gets true and carries out the ending, later ones get false. It stays
// set until start_game or continue_game clears it.
bool ModeSystem::_begin_settlement_end() {
    if (is_settlement_over_ || current_game() == nullptr) return false;
    is_settlement_over_ = true;
    return true;
}

// Creating the run does not count as a play yet; start_game counts it when the first settlement
// begins.
void ModeSystem::start_saga() {
    const auto held_events = hub_.hold_events();
    data.create_saga(GAME_TYPE_SAGA);
    hub_.change_screen("hagalaz", PAGE_NEXT);
}

void ModeSystem::start_expedition() {
    const auto held_events = hub_.hold_events();
    data.create_saga(GAME_TYPE_SINGLE);
    hub_.change_screen("hagalaz", PAGE_NEXT);
}

void ModeSystem::select_difficulty(int level) {
    const auto held_events = hub_.hold_events();
    std::optional<Artifact> artifact = Config::difficulty_artifact(level);
    if (!data.saga || !artifact) return;
    data.saga->hagalaz = level;
    // Stored under one fixed key, so choosing another level replaces the earlier choice. The
    // artifact's effects are not applied here but in start_game, which carries the saga's
    // artifacts over into the settlement.
    data.saga->artifacts.set(std::string(Config::difficulty_artifact_key), std::move(*artifact));
    hub_.change_screen("clan");
}

void ModeSystem::start_daily(int clan, int region, int setup) {
    const auto held_events = hub_.hold_events();
    const Artifact* daily = Config::daily.at(setup);
    // All three choices are checked before create_saga, so an invalid one leaves the current run
    // as it was.
    if (daily == nullptr || Config::clans.at(clan) == nullptr || Config::regions.at(region) == nullptr)
        return;
    data.create_saga(GAME_TYPE_DAILY);
    data.saga->time_string = Util::get_day_string(hub_.wall_clock);
    GameRecord* game = current_game();
    game->region = region;
    game->clan = clan;
    hub_.effects().add_artifact(*daily);
    start_game();
}

void ModeSystem::start_gauntlet(int quest, int region, int clan) {
    const auto held_events = hub_.hold_events();
    // The gauntlet run must already exist: a mission is a new game inside it, and the run's
    // summaries tell how many missions have been won.
    if (!data.saga || data.saga->type != GAME_TYPE_GAUNTLET) return;
    if (quest < 0 || quest >= QUEST_COUNT || Config::clans.at(clan) == nullptr ||
        Config::regions.at(region) == nullptr)
        return;
    data.create_game();
    GameRecord* game = current_game();
    game->quest = quest;
    game->region = region;
    game->clan = clan;
    start_game();
}

void ModeSystem::start_game() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    // A settlement that has already started is left alone; a second call would count another play,
    // reseed it and add the artifacts again.
    if (game == nullptr || game->started) return;
    SagaRecord& saga = *data.saga;
    int type = saga.type.value_or(GAME_TYPE_SINGLE);

    // Counted with the first settlement of the saga only; later ones find summaries in the list.
    if (type == GAME_TYPE_SAGA && saga.games.empty()) data.profile.saga.plays += 1;
    data.profile.settlement.plays += 1;
    data.save_profile();

    game->rng.seed = static_cast<std::int64_t>(settlement_seed(saga, data.profile, hub_.wall_clock));
    // The old state is dropped before init, so that the draws follow from the new seed.
    game->rng.state.reset();
    // Dailies and gauntlet missions start without the profile's perks.
    if (type == GAME_TYPE_SAGA || type == GAME_TYPE_SINGLE) _apply_favors();

    data.rng.init(game->rng);
    game->started = true;
    is_settlement_over_ = false;

    // Copies: an artifact's effects may change the saga's own list while it is walked.
    std::vector<Artifact> carried;
    for (const auto& [name, artifact] : saga.artifacts) carried.push_back(artifact);
    for (const auto& artifact : carried) hub_.effects().add_artifact(artifact);
    _add_clan_artifact();

    // Read after the favors and artifacts have been added, since their effects may change the
    // starting values. The mastery points below depend on the same order.
    hub_.production().currency_change(data.get_global(RULE_CURRENCY_AT_START).value_or(0));
    double start_points = data.get_global(RULE_MASTERY_POINT_AT_START).value_or(0);
    // The cast drops fractions: 1.5 points give 1.
    if (start_points > 0) game->mastery_points += static_cast<int>(start_points);

    // The map may be declared ready while the screen changes (headless) or frames later (windowed).
    auto ready = std::make_shared<bool>(false);
    // This function holds the signals, so an ordinary follower would run only after it returned
    // and the flag would still be false below. The immediate one runs inside the emission. The
    // flag is shared because the follower may outlive this call.
    arrival_watch_ = hub_.game_ready.connect_immediate([ready] { *ready = true; });
    hub_.change_screen("game");
    hub_.production().calculate_currency_gain();
    hub_.winter()._update_winter_loss(true);
    data.save();
    // Sets the count of open layers back to 0, so the arrival overlay may only be opened after it;
    // opened earlier, its layer would be forgotten.
    hub_._handle_game_start();

    Json arrival = Json::array({"arrival_" + std::to_string(game->region)});
    if (*ready) {
        arrival_watch_.disconnect();
        hub_.open_overlay("event", std::move(arrival));
        return;
    }
    // Takes the place of the follower that only set the flag. It disconnects itself when it runs,
    // so a later game_ready does not show the arrival again.
    arrival_watch_ = hub_.game_ready.connect_immediate([this, arrival] {
        arrival_watch_.disconnect();
        if (current_game() != nullptr) hub_.open_overlay("event", arrival);
    });
}

void ModeSystem::_apply_favors() {
    const auto& perks = Config::perks.all();
    // Perks and ranks are matched by position. The profile may hold fewer ranks than there are
    // perks, so the loop stops at the shorter list.
    for (std::size_t i = 0; i < perks.size() && i < data.profile.perks.size(); ++i) {
        int rank = data.profile.perks[i];
        if (rank <= 0) continue;
        EffectRecord scaled = Config::perk_effects(perks[i], rank);
        const GlobalChanges* changes = scaled.globals();
        if (changes == nullptr) continue;
        // Perks are rule values only: no artifact, nothing else of the record.
        hub_.effects().add_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals(*changes)}}));
    }
}

void ModeSystem::_add_clan_artifact() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    if (std::optional<Artifact> artifact = Config::clan_artifact(game->clan))
        hub_.effects().add_artifact(*artifact);
}

void ModeSystem::continue_game(int type) {
    const auto held_events = hub_.hold_events();
    data.load(type);
    // Loading may leave no run, or one of another type; then nothing is changed on the screen.
    if (!data.saga || data.saga->type != type) return;
    // However the player came to continue (the main menu's play, a mode's own screen), the run goes on
    // from here: its saved part does not know it was left.
    if (RunRecord* run = data.recording()) run->add_command({{"op", "continue_run"}, {"type", type}});
    // A watch left from an earlier start must not open its overlay over the run now being
    // continued.
    arrival_watch_.disconnect();
    GameRecord* game = current_game();
    if (game == nullptr || !game->started) {
        // A challenge between settlements goes back to its own choice screen, not the saga map.
        if (type == GAME_TYPE_GAUNTLET)
            hub_.change_screen("gauntlet_select");
        else if (type == GAME_TYPE_DAILY)
            hub_.change_screen("daily");
        else
            hub_.change_screen(data.saga->games.empty() ? "clan" : "saga");
        // Without a started settlement there is no map, clock or worker to bring back.
        return;
    }
    // Unlike start_game, this neither reseeds nor clears the state: the generator is set up from
    // the record as it was loaded.
    data.rng.init(game->rng);
    is_settlement_over_ = false;
    // A run saved and left over the winter's panel has its toll rolled but not taken: the panel comes
    // back once the map is shown, so no toll is escaped by leaving.
    const bool toll_pending = toll_is_pending(*game);
    auto ready = std::make_shared<bool>(false);
    arrival_watch_ = hub_.game_ready.connect_immediate([ready] { *ready = true; });
    hub_.change_screen("game");
    // Clears layers and workers, so the winter overlay and the worker counts have to come after
    // it.
    hub_._handle_game_start();

    // Runs at once when the map became ready during the change of screen, otherwise on the next
    // game_ready. The game is checked again because the settlement may have been left in between.
    auto show_winter = [this] {
        arrival_watch_.disconnect();
        if (current_game() == nullptr) return;
        hub_.music->fade_to_toll();
        hub_.open_overlay("winter");
    };
    if (!toll_pending)
        arrival_watch_.disconnect();
    else if (*ready)
        show_winter();
    else
        arrival_watch_ = hub_.game_ready.connect_immediate(show_winter);
    // The worker counts are not saved, so they are rebuilt from the tiles' active statuses. Two
    // tiles being built, one being razed and one being explored give 3 builders and 1 explorer.
    int builders = 0, explorers = 0;
    for (const auto& [cube, tile] : game->world) {
        const StatusEntry* active = tile.active_status();
        if (active == nullptr) continue;
        int kind = active->type;
        if (kind == STATUS_BUILDING || kind == STATUS_RAZING) builders += 1;
        if (kind == STATUS_EXPLORING) explorers += 1;
    }
    hub_.set_busy_builders(builders);
    hub_.set_busy_explorers(explorers);
}

// Shows the win and stops the game's time; the records are settled separately by end_game.
void ModeSystem::complete_settlement() {
    const auto held_events = hub_.hold_events();
    if (!_begin_settlement_end()) return;
    hub_.open_overlay("settlement_over", Json::array({GAME_WON}));
    // Has to follow open_overlay, which pauses the clock.
    hub_.clock().set_paused(false);
    hub_.clock().stop_game_time();
    hub_.game_won.emit();
    hub_.sfx->play("settlement_successful");
}

// Settles the result in the profile and the run, then picks the next screen by mode. The finished
// game's record must stay in place until the renown, achievements and summary have been taken from
// it, since create_game, the reset or delete_run comes after them.
void ModeSystem::end_game(int result) {
    const auto held_events = hub_.hold_events();
    hub_._handle_game_end();
    arrival_watch_.disconnect();
    if (!data.saga) return;
    hub_.clock().update_playtime();
    SagaRecord& saga = *data.saga;
    int type = saga.type.value_or(GAME_TYPE_SINGLE);
    bool won = result == GAME_WON;

    if (won) {
        data.profile.settlement.wins += 1;
        // Taken before the summary is added further down; otherwise this win would already raise
        // its own multiplier.
        data.profile.renown += settlement_renown(saga).amount;
        data.save_profile();
    }

    const GameRecord* game = current_game();
    bool started = game != nullptr && game->started;
    switch (type) {
        case GAME_TYPE_SAGA: {
            if (won) {
                for (const Clan& clan : Config::clans) {
                    // Compared for equality with the total that was just raised, so a clan is
                    // announced at the one win that reaches its number: a requirement of 3 matches
                    // when wins go from 2 to 3, not at the fourth.
                    if (clan.requirements &&
                        clan.requirements->settlement_wins == data.profile.settlement.wins)
                        hub_.open_overlay("unlock_clan", Json::array({notation::write(clan)}));
                }
                _unlock_settlement_achievements();
                // The store's review prompt after the third win belongs to the iOS build, which core has not.
            }
            // A game that never started leaves no summary and so does not count as a failure.
            if (started) saga.games.push_back(summary_of(*game, result));
            data.create_game();
            data.save();
            hub_.change_screen("saga");
            break;
        }
        case GAME_TYPE_SINGLE:
            if (won) _unlock_settlement_achievements();
            data.delete_run(GAME_TYPE_SINGLE);
            hub_.change_screen("menu");
            break;
        case GAME_TYPE_DAILY: {
            std::string today = Util::get_day_string(hub_.wall_clock);
            // Once the profile carries today's date, a further daily changes nothing in the day's
            // result.
            if (data.profile.daily.time != today) {
                int turn = game != nullptr ? game->turn : 0;
                if (hub_.backend != nullptr) {
                    hub_.backend->submit_daily(turn, won);
                } else {
                    // Without a leaderboard the result is still the day's one result.
                    data.profile.daily.time = today;
                    // The score is text: a win at moon 31 is kept as "31", a loss as a dash.
                    data.profile.daily.score = won ? std::to_string(turn) : std::string("\u2013");
                    data.save_profile();
                }
            }
            data.delete_run(GAME_TYPE_DAILY);
            hub_.change_screen("daily");
            break;
        }
        case GAME_TYPE_GAUNTLET: {
            if (won) {
                if (started) saga.games.push_back(summary_of(*game, result));
                // With the game gone the run stands between missions, which is how continue_game
                // knows to go back to the choice screen.
                saga.game.reset();
                if (saga.games.size() >= static_cast<std::size_t>(Config::gauntlet_missions)) {
                    int moons = 0;
                    for (const auto& g : saga.games) moons += g.turn;
                    // An attempt is recorded as the sum of its missions' turns: missions of 20 and
                    // 25 moons add 45 to it.
                    data.profile.gauntlet.attempts.push_back(moons);
                    data.save_profile();
                    if (hub_.backend != nullptr) hub_.backend->submit_gauntlet();
                    data.delete_run(GAME_TYPE_GAUNTLET);
                    hub_.change_screen("gauntlet");
                } else {
                    data.save();
                    hub_.change_screen("gauntlet_select");
                }
            } else {
                // One lost mission ends the whole attempt. It is recorded as 0, which still counts
                // as an attempt for the next seed.
                data.profile.gauntlet.attempts.push_back(0);
                data.save_profile();
                if (hub_.backend != nullptr) hub_.backend->submit_gauntlet();
                data.delete_run(GAME_TYPE_GAUNTLET);
                hub_.change_screen("gauntlet");
            }
            break;
        }
        default:
            break;
    }
}

void ModeSystem::end_saga() {
    const auto held_events = hub_.hold_events();
    if (!data.saga) return;
    const SagaRecord& saga = *data.saga;
    int settled = 0, moons = 0;
    // A region settled again after a failure may find its landmark twice: regions count, not finds.
    std::vector<int> landmark_regions;
    for (const auto& g : saga.games) {
        settled += g.result == GAME_WON ? 1 : 0;
        // The turns of failed settlements count too, so a failure lengthens the saga's total used
        // for the quick win, the leaderboard and the highscore.
        moons += g.turn;
        if (g.landmark && Config::regions.at(g.region) != nullptr &&
            std::find(landmark_regions.begin(), landmark_regions.end(), g.region) == landmark_regions.end())
            landmark_regions.push_back(g.region);
    }
    const int landmarks = static_cast<int>(landmark_regions.size());
    if (settled >= Config::saga_regions_to_win) {
        data.profile.saga.wins += 1;
        // Keeps the highest level won so far: a win at level 1 after one at level 3 leaves 3.
        data.profile.saga.hagalaz = std::max(data.profile.saga.hagalaz, saga.hagalaz);
        data.unlock_achievement(Config::achievement::saga_won);
        if (moons <= Config::achievement::saga_won_quickly_moons)
            data.unlock_achievement(Config::achievement::saga_won_quickly);
        if (saga.hagalaz == Config::achievement::saga_won_hagalaz_level)
            data.unlock_achievement(Config::achievement::saga_won_hagalaz_4);
        if (hub_.backend != nullptr) hub_.backend->submit_monthly(moons);
        // The best won saga is the quickest; 0 means none was recorded yet.
        if (data.profile.saga.highscore == 0 || moons < data.profile.saga.highscore)
            data.profile.saga.highscore = moons;
    }
    if (landmarks == Config::saga_regions_to_win)
        data.unlock_achievement(Config::achievement::saga_all_landmarks);
    data.save_profile();
    hub_.clock().leave_play();
    // The run is deleted last, because saga refers to its record and is read up to this point.
    data.delete_run(saga.type.value_or(GAME_TYPE_SAGA));
}

// Drops the run without a summary, renown or any change to the win counts; end_game is the way
// that records a result.
void ModeSystem::abandon(int type) {
    const auto held_events = hub_.hold_events();
    hub_._handle_game_end();
    arrival_watch_.disconnect();
    data.delete_run(type);
}

bool ModeSystem::save_and_quit() {
    const auto held_events = hub_.hold_events();
    // Comes before the save, so that the time played up to now is part of it.
    hub_.clock().update_playtime();
    // A save that failed keeps the player in the settlement, with the notice that says so.
    if (!data.save()) return false;
    // Reached only after a successful save: the clock, selection and workers are still untouched
    // when the function returns false.
    hub_._handle_game_end();
    arrival_watch_.disconnect();
    data.unload();
    hub_.change_screen("menu");
    return true;
}

// Reads the current game, so end_game calls it before the record is replaced or deleted.
void ModeSystem::_unlock_settlement_achievements() {
    const GameRecord* game = current_game();
    if (game == nullptr) return;
    const int turn = game->turn;
    const int houses = static_cast<int>(std::count(game->buildings.begin(), game->buildings.end(), "house"));

    data.unlock_achievement(Config::achievement::settlement_won);
    if (!game->used_pause) data.unlock_achievement(Config::achievement::won_without_pause);
    if (turn < Config::achievement::won_quickly_moons)
        data.unlock_achievement(Config::achievement::won_quickly);
    if (houses <= Config::achievement::won_with_one_house_houses)
        data.unlock_achievement(Config::achievement::won_with_one_house);
    if (game->stats.uniques_explored >= Config::achievement::won_with_many_uniques_count)
        data.unlock_achievement(Config::achievement::won_with_many_uniques);
    if (turn >= Config::achievement::won_slowly_moons)
        data.unlock_achievement(Config::achievement::won_slowly);
    // -1 marks a mastery with no tier taken. An empty list passes as well: choose_mastery gives
    // the list its size only when a choice is first tried.
    if (std::all_of(game->masteries.begin(), game->masteries.end(), [](int m) { return m == -1; }))
        data.unlock_achievement(Config::achievement::won_without_mastery);
}

}  // namespace hx
