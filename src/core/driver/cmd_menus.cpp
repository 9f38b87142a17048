/*
 * Lets the driver work the menus by building the same screen objects the game uses and submitting
 * commands to them. A handler first reads its arguments, then tests which screen is shown, then
 * submits, and fills its reply from the screen object. submit gives back a Check that is set when
 * the command was refused, so a plain true there means failure. State outlives a call only in the
 * session and in the driver's watch, which cmd_watch creates and cmd_watch_step moves forward. A
 * fetch that brings nothing is answered with a failed field, not with a refusal.
 */
#include "core/driver/cmd_menus.h"

#include <limits>

#include "core/backend/wait.h"
#include "core/commands/menu_commands.h"
#include "core/commands/mode_commands.h"
#include "core/commands/profile_commands.h"
#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/driver/args.h"
#include "core/screens/achievements_screen.h"
#include "core/screens/artifacts_screen.h"
#include "core/screens/clan_screen.h"
#include "core/screens/daily_screen.h"
#include "core/screens/difficulty_screen.h"
#include "core/screens/gauntlet_screen.h"
#include "core/screens/gauntlet_select.h"
#include "core/screens/ingame_menu.h"
#include "core/screens/main_menu.h"
#include "core/screens/region_screen.h"
#include "core/screens/renown_screen.h"
#include "core/screens/saga_screen.h"
#include "core/util.h"

namespace hx::driver {

namespace {

// One limit for both fetches, that of a run to watch and that of a board.
constexpr double leaderboard_wait_seconds = 15.0;

Reply refuse_args(const Args& args) {
    return refuse(args.error());
}

// The main menu's play for a mode that starts a new run; a saved run is continued instead there.
Reply menu_play(Driver& d, int mode, const char* op, const char* saved_error) {
    // op serves only the wording of the refusal; the mode alone decides what is started.
    Session& s = d.session();
    if (s.logic.screen() != "menu") return refuse(std::string(op) + " is offered on the main menu only");
    MainMenu menu(s.data, s.logic);
    if (Check refused = submit(menu, StartRunCommand{mode})) {
        // Only LOCKED is told apart. Any other refusal is answered with saved_error, so callers
        // word that text for a run that is already saved.
        if (refused->why == Refusal::Why::LOCKED)
            return refuse("locked until a saga is won: " + refused->key);
        return refuse(saved_error);
    }
    return {};
}

Json key_or_null(std::string_view key) {
    return key.empty() ? Json(nullptr) : Json(std::string(key));
}

// The saga screen's continue and the artifacts screen's continue lead to the clan choice.
void walk_to_clans(Session& s) {
    // Two separate tests, not an else: the saga screen's continue may lead to the artifacts
    // screen, which the second test then takes further. From "fx" only the second runs, and from
    // "clan" neither does.
    if (s.logic.screen() == "saga") {
        SagaScreen saga(s.data, s.logic);
        submit(saga, SagaContinueCommand{});
    }
    if (s.logic.screen() == "fx") {
        ArtifactsScreen fx(s.data, s.logic);
        submit(fx, ArtifactsContinueCommand{});
    }
}

Json missions_json(const GauntletMissions& missions) {
    Json out = Json::array();
    for (const auto& m : missions)
        out.push_back(Json{{"quest", m.quest}, {"region", m.region}, {"clan", m.clan}, {"done", m.done}});
    return out;
}

}  // namespace

Reply cmd_start_saga(Driver& d, const Json&) {
    return menu_play(d, GAME_TYPE_SAGA, "start_saga", "a saga is saved: continue_game or abandon it first");
}

Reply cmd_start_expedition(Driver& d, const Json&) {
    return menu_play(d, GAME_TYPE_SINGLE, "start_expedition",
                     "a single settlement is saved: continue_game or abandon it first");
}

Reply cmd_select_difficulty(Driver& d, const Json& command) {
    Args args(command);
    std::int64_t level = 0;
    // Levels count from 0, so the highest one accepted is DIFFICULTY_LEVELS - 1.
    if (!args.integer("level", level, 0, DIFFICULTY_LEVELS - 1)) return refuse_args(args);
    Session& s = d.session();
    if (s.logic.screen() != "hagalaz" || !s.data.saga) return refuse("the difficulty screen is not shown");
    DifficultyScreen screen(s.data, s.logic);
    submit(screen, StartDifficultyCommand{static_cast<int>(level)});
    return {};
}

Reply cmd_choose_clan(Driver& d, const Json& command) {
    Args args(command);
    std::int64_t clan = 0;
    // The size is cast to a signed type before 1 is taken off, so the subtraction cannot wrap
    // around.
    if (!args.integer("clan", clan, 0, static_cast<std::int64_t>(Config::clans.size()) - 1))
        return refuse_args(args);
    Session& s = d.session();
    const std::string& screen_key = s.logic.screen();
    if ((screen_key != "clan" && screen_key != "saga" && screen_key != "fx") || s.data.game() == nullptr)
        return refuse("the clan screen is not shown");
    // A game was found above, and game() gives one only when a saga is set, so the pointer passed
    // here is not null. The test must come before walk_to_clans, which would continue past the
    // saga screen.
    if (screen_key == "saga" && tally_saga(s.data.saga.get()).over())
        return refuse("the saga is over: saga_screen ends it");
    walk_to_clans(s);
    ClanScreen screen(s.data, s.logic);
    screen.select(static_cast<int>(clan));
    // The lock and the availability are read before StartClanCommand is submitted, so the reply
    // describes the choice as it was offered. A closed clan is not a refusal: the caller learns of
    // it from available and reason.
    ClanLock lock = screen.lock(static_cast<int>(clan));
    Reply r;
    r.fields["available"] = screen.available(static_cast<int>(clan));
    r.fields["reason"] = key_or_null(lock.key);
    if (lock.number) r.fields["number"] = *lock.number;
    // An open clan is started at once; a closed one stays selected on the clan screen.
    submit(screen, StartClanCommand{static_cast<int>(clan)});
    return r;
}

Reply cmd_choose_region(Driver& d, const Json& command) {
    Args args(command);
    std::int64_t region = 0;
    if (!args.integer("region", region, 0, static_cast<std::int64_t>(Config::regions.size()) - 1))
        return refuse_args(args);
    Session& s = d.session();
    if (s.logic.screen() != "region" || s.data.game() == nullptr)
        return refuse("the region screen is not shown");
    RegionScreen screen(s.data, s.logic);
    // The index is already known to be in range, so a false from select is reported as a settled
    // region.
    if (!screen.select(static_cast<int>(region)))
        return refuse("region " + std::to_string(region) + " is settled in this saga");
    return {};
}

Reply cmd_daily(Driver& d, const Json&) {
    Session& s = d.session();
    // One day text serves the draw, the day field and the result test, so these agree even when
    // midnight passes during the call.
    std::string day = Util::get_day_string(d.clock());
    DailyDraw draw = daily_draw(day);
    Reply r;
    r.fields["region"] = draw.region;
    r.fields["setup"] = draw.setup;
    r.fields["clan"] = draw.clan;
    r.fields["day"] = day;
    r.fields["time_left"] = daily_time_left(d.clock().unix_now());
    // The profile keeps a daily score together with its day. A score from another day does not
    // count as today's result and gives null.
    r.fields["result"] = s.data.profile.daily.time == day ? Json(s.data.profile.daily.score) : Json(nullptr);
    return r;
}

Reply cmd_gauntlet_select(Driver& d, const Json&) {
    Session& s = d.session();
    if (s.logic.screen() == "game") return refuse("a settlement is running");
    if (s.logic.screen() != "gauntlet_select") {
        // This week's run goes on past the week's attempts; without one, the gauntlet screen's play
        // opens the set-up, closed after three attempts this week.
        GauntletScreen week(s.data, s.logic, d.clock());
        // A set Check means refused, so the && below tries the play only after the resume was
        // refused, and the refusal is returned only when both failed. If the resume goes through,
        // the play is never submitted.
        ModeScope scope{s.data, s.logic, d.clock()};
        if (submit(scope, ResumeGauntletCommand{}) && submit(week, PlayGauntletCommand{}))
            return refuse("three gauntlet attempts this week already");
    }
    // Built only now, so that it starts from whatever the resume or the play has left in the data.
    GauntletSelect screen(s.data, s.logic, d.clock());
    Reply r;
    r.fields["missions"] = missions_json(screen.missions());
    r.fields["won"] = screen.won();
    r.fields["moons"] = screen.moons();
    return r;
}

Reply cmd_saga_screen(Driver& d, const Json&) {
    Session& s = d.session();
    // The saga's type is optional; an unset one compares unequal to GAME_TYPE_SAGA and is refused
    // too.
    if (s.logic.screen() != "saga" || !s.data.saga || s.data.saga->type != GAME_TYPE_SAGA)
        return refuse("the saga screen is not shown");
    SagaScreen screen(s.data, s.logic);
    // The body is empty because the call itself does the work: it is repeated until no step is
    // left, so the reply and the end come after the last one.
    while (screen.progress_step()) {
    }
    // Filled before EndSagaCommand goes out below, so the reply tells of the saga as the screen
    // showed it.
    Reply r;
    r.fields["over"] = screen.over();
    r.fields["won"] = screen.tally().won;
    r.fields["lost"] = screen.tally().failed;
    r.fields["moons"] = screen.tally().moons;
    // A finished saga: end, the monthly board, and its continue back to the main menu.
    if (!submit(screen, EndSagaCommand{})) s.logic.change_screen("menu", PAGE_BACK);
    return r;
}

namespace {

Reply run_menu_action(Driver& d, MenuAction action) {
    // Two menu objects are used in turn. The first is a temporary that only answers the check and
    // has no close callback; the second is made after the overlay is open and carries the command
    // out.
    Session& s = d.session();
    // Buttons are decided when the menu opens; asking first keeps a refusal from opening anything.
    if (MenuCommand{action}.check(IngameMenu(s.data, s.logic, s.confirm, d.clock())))
        return refuse("the in-game menu does not offer " + std::string(menu_action_name(action)) + " here");
    s.logic.open_overlay("menu");
    // The callback holds the router by reference, which is sound because the menu is a local and
    // ends before the session does.
    Router& router = s.router;
    // The menu closes itself wherever it stands: a notice of a failed save may lie over it.
    IngameMenu menu(s.data, s.logic, s.confirm, d.clock(), [&router] { router.close("menu"); });
    submit(menu, MenuCommand{action});
    // Its question is answered with yes.
    submit(s.confirm, ConfirmYesCommand{});
    menu.close();
    return {};
}

}  // namespace

Reply cmd_menu(Driver& d, const Json& command) {
    Args args(command);
    std::string name;
    if (!args.string("action", name)) return refuse_args(args);
    MenuAction action{};
    // SETTINGS has a name of its own but is refused here like an unknown one. The echoed name is
    // cut to 64 characters, so a very long argument does not swell the reply.
    if (!menu_action_from_name(name, action) || action == MenuAction::SETTINGS)
        return refuse("unknown menu action: " + name.substr(0, 64));
    return run_menu_action(d, action);
}

Reply cmd_reset_tutorial(Driver& d, const Json&) {
    return run_menu_action(d, MenuAction::RESET_TUTORIAL);
}

Reply cmd_renown(Driver& d, const Json& command) {
    Args args(command);
    std::string action;
    std::int64_t index = 0;
    // The bounds are those of int, so the cast below keeps the value. Whether the index names an
    // item is left to the submitted command, which answers UNKNOWN_ITEM when it does not.
    if (!args.string("action", action) ||
        !args.integer("index", index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return refuse_args(args);
    Session& s = d.session();
    if (s.logic.screen() != "menu" && s.logic.screen() != "renown")
        return refuse("the renown screen is reached from the main menu");
    // The screen object works on the data directly, so the command also serves from the main menu
    // without opening the renown screen.
    RenownScreen screen(s.data, s.logic);
    const int i = static_cast<int>(index);
    Reply r;
    if (action == "buy_clan") {
        if (Check refused = submit(screen, BuyClanCommand{i}))
            return refuse(refused->why == Refusal::Why::UNKNOWN_ITEM
                              ? "clan " + std::to_string(i) + " is not for sale"
                              : "the unlock is disabled: bought already or not enough renown");
    } else if (action == "perk_more" || action == "perk_less") {
        const bool more = action == "perk_more";
        Check refused = more ? submit(screen, FavourMoreCommand{i}) : submit(screen, FavourLessCommand{i});
        // Tested before the general refusal, because a wrong index would otherwise be reported as
        // a matter of rank or renown.
        if (refused && refused->why == Refusal::Why::UNKNOWN_ITEM)
            return refuse("no favour " + std::to_string(i));
        if (refused)
            return refuse(more ? "more is disabled: highest rank or not enough renown"
                               : "less is disabled: no rank bought");
        // Read after the submit, so it is the new rank, and only once the command has accepted the
        // index.
        r.fields["rank"] = screen.rank(i);
    } else {
        return refuse("argument action must be buy_clan, perk_more or perk_less");
    }
    r.fields["renown"] = screen.renown();
    return r;
}

Reply cmd_achievements(Driver& d, const Json&) {
    Session& s = d.session();
    if (s.logic.screen() != "menu" && s.logic.screen() != "achievements")
        return refuse("the achievements screen is reached from the main menu");
    AchievementsScreen screen(s.data, s.logic);
    Json items = Json::array();
    for (const auto& item : screen.items()) items.push_back({{"key", item.key}, {"held", item.held}});
    Json lit = Json::array();
    // Only full opacity counts as lit; any other value gives false. The position in the array is
    // the number passed for the icon.
    for (int i = 0; i < 4; ++i) lit.push_back(screen.difficulty_icon_opacity(i) == 1.0);
    Reply r;
    r.fields["achievements"] = std::move(items);
    r.fields["held"] = screen.held();
    r.fields["total"] = screen.total();
    r.fields["sagas_won"] = screen.sagas_won();
    r.fields["settlements_won"] = screen.settlements_won();
    r.fields["difficulty_lit"] = std::move(lit);
    return r;
}

Reply cmd_watch(Driver& d, const Json& command) {
    Args args(command);
    WatchedRun watched;
    if (command.contains("run")) {
        // A run at hand (a file's): watched as it is, with no row to compare it with.
        std::string error;
        std::optional<RunRecord> run = read_run_json(command["run"], error);
        if (!run) return refuse("argument run is not a run: " + error);
        // The mode must be read before the next line moves the run away. Any mode other than
        // "gauntlet" is treated as daily.
        watched.board = run->mode == "gauntlet" ? Board::GAUNTLET : Board::DAILY;
        watched.run = std::move(*run);
    } else {
        std::string name;
        std::int64_t entry = 0;
        // Entries start at 1 because an entry above 0 is what marks a watched run as having a
        // leaderboard row further down.
        if (!args.string("board", name) || !args.integer("entry", entry, 1, INT64_MAX)) return refuse_args(args);
        std::optional<Board> board = board_from_key(name);
        if (!board || *board == Board::MONTHLY) return refuse("argument board must be daily or gauntlet");
        std::optional<RunOutcome> outcome =
            load_run_and_wait(d.backend(), d.transport(), *board, entry, leaderboard_wait_seconds);
        Reply r;
        // Either no outcome came at all or it came without a run; only the second has a failure
        // text of its own. Returning here leaves a watch already in progress untouched.
        if (!outcome || !outcome->run) {
            r.fields["failed"] = outcome ? outcome->failure : std::string(Backend::RUN_FETCH_FAILED);
            return r;
        }
        watched = std::move(*outcome->run);
    }
    Reply r;
    // Without a row, name, score and won are sent as null, so the fields are present in both
    // cases.
    const bool has_row = watched.entry > 0;
    r.fields["name"] = has_row ? Json(watched.name) : Json(nullptr);
    r.fields["score"] = has_row ? Json(watched.score) : Json(nullptr);
    r.fields["won"] = has_row ? Json(watched.won) : Json(nullptr);
    // Must be read before the run is moved into the RunWatch below.
    r.fields["frames"] = watched.run.frames();
    d.watch() = nullptr;  // one watch at a time: the last one's core goes first
    d.watch() = std::make_unique<RunWatch>(std::move(watched));
    return r;
}

Reply cmd_watch_step(Driver& d, const Json& command) {
    RunWatch* watch = d.watch().get();
    if (watch == nullptr) return refuse("no run is being watched");
    Args args(command);
    double seconds = 0;
    // Starts from the current speed, which stays in force when the command names none.
    std::int64_t speed = watch->speed();
    if (!args.number("seconds", seconds)) return refuse_args(args);
    // Tested before the speed is touched, so a wrong seconds value changes nothing. Zero is
    // allowed, which makes it possible to change only the speed.
    if (!(seconds >= 0) || seconds > 36000) return refuse("argument seconds must be from 0 to 36000");
    if (args.has("speed")) {
        if (!args.integer("speed", speed, 1, 16)) return refuse_args(args);
        // The range test above lets values such as 5 through; only those listed in WATCH_SPEEDS
        // pass here.
        if (std::find(std::begin(WATCH_SPEEDS), std::end(WATCH_SPEEDS), speed) == std::end(WATCH_SPEEDS))
            return refuse("argument speed must be 1, 4 or 16");
        watch->set_speed(static_cast<int>(speed));
    }
    // In the watcher's own frames of a sixtieth of a second, as a window would show it.
    const double frame = 1.0 / 60.0;
    // The last step is cut to what is left: 0.04 seconds gives two full frames and one of about
    // 0.0067. The 1e-9 margin keeps a rounding remainder from adding a tiny extra step. The loop
    // also stops early when the run ends.
    for (double left = seconds; left > 1e-9 && !watch->ended(); left -= frame) watch->advance(std::min(frame, left));
    Reply r;
    Session& s = watch->session();
    r.fields["frame"] = watch->frame();
    r.fields["frames"] = watch->frames();
    r.fields["speed"] = watch->speed();
    r.fields["moon"] = watch->moon();
    r.fields["year"] = watch->year();
    r.fields["screen"] = s.logic.screen();
    r.fields["ended"] = watch->ended();
    if (watch->ended()) {
        // Asked for only once the watch has ended. A submitted result with a board gives board,
        // score and won; everything else gives the error text.
        const ReplayResult& result = watch->result();
        if (result.outcome == ReplayResult::Outcome::SUBMITTED && result.board)
            r.fields["result"] = {{"board", board_info(*result.board).cache_key},
                                  {"score", result.score},
                                  {"won", result.won == 1}};
        else
            r.fields["result"] = {{"error", result.error}};
        // Left out for a run passed in directly, which has no row to agree with.
        if (watch->watched().entry > 0) r.fields["agrees"] = watch->agrees_with_row();
    }
    return r;
}

Reply cmd_leaderboard(Driver& d, const Json& command) {
    Args args(command);
    std::string name;
    if (!args.string("board", name)) return refuse_args(args);
    std::optional<Board> board = board_from_key(name);
    // The monthly board is accepted here, while cmd_watch refuses it.
    if (!board) return refuse("argument board must be daily, monthly or gauntlet");
    std::optional<BoardOutcome> outcome =
        load_board_and_wait(d.backend(), d.transport(), *board, leaderboard_wait_seconds);
    Reply r;
    // The reply holds either failed or list, never both, and a missing outcome is answered like a
    // failed one.
    if (!outcome || outcome->failed)
        r.fields["failed"] = true;
    else
        r.fields["list"] = board_list_json(outcome->list);
    return r;
}

}  // namespace hx::driver
