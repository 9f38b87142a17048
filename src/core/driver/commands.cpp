/*
 * Maps op names to handlers in one table and holds the handlers for session state, settings,
 * diagnostics, pausing and passing time. The dispatcher finds a row with find_command, calls its
 * handler and turns the returned Reply into the JSON answer, so a handler never writes output
 * itself. The handlers here read arguments through Args and answer a bad one with a refusal before
 * they touch the session. Overlay parameters go through the two helpers at the end, which gives
 * the state answer and the collected signals the same form.
 */
#include "core/driver/commands.h"

#include <cmath>
#include <limits>

#include "core/config/enums.h"
#include "core/driver/args.h"
#include "core/driver/cmd_buildings.h"
#include "core/driver/cmd_menus.h"
#include "core/driver/cmd_modes.h"
#include "core/driver/cmd_overlay.h"
#include "core/driver/cmd_world.h"
#include "core/driver/text_command.h"
#include "core/model/notation.h"
#include "core/rng.h"
#include "core/screens/confirm.h"
#include "core/screens/router.h"
#include "core/util.h"

namespace hx::driver {

namespace {

// Bounds that keep one command from running away with the process.
constexpr std::int64_t max_rng_count = 100000;
// A double, because it is compared with the quotient seconds / step before anything is converted
// to an integer; a huge quotient is then refused instead of overflowing.
constexpr double max_advance_frames = 1.0e6;

Reply refuse_args(const Args& args) {
    return refuse(args.error());
}

// Answers only whether each mode's saved run is held, never its content; a null pointer means
// there is none.
Json saved_json(Data& data) {
    return Json{{"saga", data.saved_saga != nullptr},
                {"single", data.saved_single != nullptr},
                {"daily", data.saved_daily != nullptr},
                {"gauntlet", data.saved_gauntlet != nullptr}};
}

Json logic_json(Session& s) {
    const Logic& l = s.logic;
    Json overlays = Json::array();
    // The overlays keep the router's order and take the same form as the entries of an answer's
    // "opened" list, so a client can compare the two.
    for (const auto& o : s.router.overlays()) overlays.push_back(overlay_answer(o.key, o.params));
    return Json{{"screen", l.screen()},
                {"screen_last", l.screen_last()},
                {"modal_layers", l.modal_layers()},
                {"is_paused", l.clock().is_paused()},
                {"is_paused_hard", l.clock().is_paused_hard()},
                {"is_paused_time_only", l.clock().is_paused_time_only()},
                {"is_in_game", l.clock().is_in_game()},
                {"busy_explorers", l.busy_explorers()},
                {"busy_builders", l.busy_builders()},
                {"overlays", overlays}};
}

Reply cmd_state(Driver& d, const Json&) {
    Session& s = d.session();
    Reply r;
    r.fields["profile"] = notation::write(s.data.profile);
    // Without a run or a game the field is an explicit null, so a client finds both keys in every
    // accepted answer.
    r.fields["saga"] = s.data.saga ? notation::write(*s.data.saga) : Json(nullptr);
    r.fields["game"] = s.data.game() ? notation::write(*s.data.game()) : Json(nullptr);
    r.fields["saved"] = saved_json(s.data);
    r.fields["settings"] = notation::write(s.settings.user);
    r.fields["logic"] = logic_json(s);
    return r;
}

// The current session is destroyed and another one booted, so a reference taken from d.session()
// before this call must not be used after it.
Reply cmd_reload(Driver& d, const Json&) {
    d.reload();
    return {};
}

Reply cmd_save(Driver& d, const Json&) {
    Data& data = d.session().data;
    if (!data.saga) return refuse("no run to save");
    // A failure is answered by the dispatcher, which names the file.
    data.save();
    return {};
}

// The JSON type of the value picks the type that is stored: true gives a bool, 1 an int and 1.0 a
// double. Whether the named setting takes that type is decided by the settings' save, whose false
// becomes the refusal.
Reply cmd_setting(Driver& d, const Json& command) {
    Args args(command);
    std::string section, key;
    if (!args.string("section", section) || !args.string("key", key)) return refuse_args(args);
    const Json* v = args.value("value");
    if (v == nullptr) return refuse_args(args);
    SettingValue value;
    if (v->is_boolean()) {
        value = v->get<bool>();
    } else if (v->is_number_integer()) {
        std::int64_t n = 0;
        // The limits are those of int because the value is narrowed to it below: 3000000000 is
        // refused here rather than cut to another number.
        if (!args.integer("value", n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            return refuse_args(args);
        value = static_cast<int>(n);
    } else if (v->is_number_float() && std::isfinite(v->get<double>())) {
        value = v->get<double>();
    } else {
        return refuse("argument value must be true, false or a number");
    }
    if (!d.session().settings.save(section, key, value))
        return refuse("no setting " + section + "." + key + " takes that value");
    return {};
}

Reply cmd_skip_tutorial(Driver& d, const Json&) {
    Session& s = d.session();
    if (s.logic.screen() != "menu") return refuse("skip_tutorial is offered on the main menu only");
    s.data.profile.tutorial = TUTORIAL_STEP_COUNT;
    s.data.save_profile();
    return {};
}

Reply cmd_hash(Driver&, const Json& command) {
    Args args(command);
    const Json* text = args.value("text");
    if (text == nullptr) return refuse_args(args);
    Reply r;
    if (text->is_string()) {
        r.fields["value"] = stable_hash(text->get<std::string>());
        return r;
    }
    // A whole number hashes as its decimal text.
    std::int64_t n = 0;
    // The type is tested before the range, so a flag, a null or 1.5 gets the message that names
    // both accepted types and not one about integers alone.
    if (!text->is_number_integer() || !args.integer("text", n, std::numeric_limits<std::int64_t>::min(),
                                                    std::numeric_limits<std::int64_t>::max()))
        return refuse("argument text must be a string or a whole number");
    r.fields["value"] = stable_hash(n);
    return r;
}

Reply cmd_rng(Driver&, const Json& command) {
    Args args(command);
    std::int64_t seed = 0, count = 0;
    if (!args.integer("seed", seed, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max()) ||
        !args.integer("count", count, 0, max_rng_count))
        return refuse_args(args);
    // The generator is local and starts from the given seed, so the draws take nothing from the
    // generators the session uses. A count of 0 answers an empty list.
    Rng rng;
    rng.init(RngState{seed, std::nullopt});
    Json values = Json::array();
    for (std::int64_t i = 0; i < count; ++i) values.push_back(rng.next());
    Reply r;
    r.fields["values"] = std::move(values);
    return r;
}

Reply cmd_day(Driver& d, const Json&) {
    Reply r;
    // Both strings are computed from the driver's own clock, the one Options::now is copied to, so
    // a caller can choose the day they describe.
    r.fields["day"] = Util::get_day_string(d.clock());
    r.fields["week"] = Util::get_week_string(d.clock());
    return r;
}

Reply cmd_pause(Driver& d, const Json& command) {
    Args args(command);
    bool hard = false;
    if (!args.boolean("hard", hard)) return refuse_args(args);
    Logic& logic = d.session().logic;
    // Both are needed: the clock must be in a game and a game record must exist. The flag is then
    // set as given, so hard = false lifts the pause.
    if (!logic.clock().is_in_game() || d.session().data.game() == nullptr) return refuse("no game running");
    logic.clock().set_paused_hard(hard);
    return {};
}

// Plays `seconds` of game time at once, without waiting. With seconds 0.05 and step 0.02 the
// frames last 0.02, 0.02 and 0.01, and the answer says 3 frames. With until = "overlay" it may
// stop earlier, so the frame count tells the caller how far it got.
Reply cmd_advance(Driver& d, const Json& command) {
    Args args(command);
    double seconds = 0, step = 1.0 / 60.0;
    if (!args.number("seconds", seconds)) return refuse_args(args);
    if (args.has("step") && !args.number("step", step)) return refuse_args(args);
    bool until_overlay = false;
    if (args.has("until")) {
        std::string until;
        if (!args.string("until", until)) return refuse_args(args);
        if (until != "overlay") return refuse("argument until must be \"overlay\"");
        until_overlay = true;
    }
    // The sign checks come before the division, so the quotient below is a real frame count. For
    // example, 20000 seconds at the default step are about 1200000 frames and are refused before
    // the first one runs.
    if (seconds < 0) return refuse("argument seconds must not be negative");
    if (step <= 0) return refuse("argument step must be above 0");
    if (seconds / step > max_advance_frames) return refuse("too many frames: at most 1000000 a command");

    FixedClock& clock = d.clock();
    std::int64_t frames = 0;
    double remaining = seconds;
    // Whole frames of `step`; a remainder below one step is the last, shorter frame.
    while (remaining > 1e-9) {
        double dt = std::min(step, remaining);
        std::size_t opened_before = d.opened_count();
        // The logic runs its frame before the clock moves, so code called within the frame reads
        // the time at which the frame began.
        d.session().logic.frame(dt);
        clock.msec += static_cast<std::uint64_t>(std::llround(dt * 1000.0));
        remaining -= dt;
        ++frames;
        // The driver's tap adds to the opened list while the frame runs, so comparing counts shows
        // whether this very frame opened something. That frame is already counted and its time is
        // on the clock.
        if (until_overlay && d.opened_count() > opened_before) break;
    }
    Reply r;
    r.fields["frames"] = frames;
    return r;
}

}  // namespace

// The table is built on the first call and lives as long as the process, so pointers to its rows
// stay valid. A row that names no effect counts as CHANGES and goes to the replay log; mark an op
// READS only if it leaves the session alone, or a replay would miss what it did.
const std::vector<Command>& commands() {
    static const std::vector<Command> table{
        // State and files
        {"state", cmd_state, Effect::READS},
        {"reload", cmd_reload},
        {"save", cmd_save},
        {"setting", cmd_setting},
        {"skip_tutorial", cmd_skip_tutorial},
        {"reset_tutorial", cmd_reset_tutorial},
        // Diagnostics
        {"hash", cmd_hash, Effect::READS},
        {"rng", cmd_rng, Effect::READS},
        {"day", cmd_day, Effect::READS},
        // Modes and screens
        {"start_saga", cmd_start_saga},
        {"start_expedition", cmd_start_expedition},
        {"select_difficulty", cmd_select_difficulty},
        {"choose_clan", cmd_choose_clan},
        {"choose_region", cmd_choose_region},
        {"start_game", cmd_start_game},
        {"continue_game", cmd_continue_game},
        {"daily", cmd_daily, Effect::READS},
        {"start_daily", cmd_start_daily},
        {"gauntlet_select", cmd_gauntlet_select},
        {"start_gauntlet", cmd_start_gauntlet},
        {"saga_screen", cmd_saga_screen},
        {"menu", cmd_menu},
        {"renown", cmd_renown},
        {"achievements", cmd_achievements, Effect::READS},
        // The map
        {"activate", cmd_activate},
        {"explore", cmd_explore},
        {"build", cmd_build},
        {"raze", cmd_raze},
        {"cancel", cmd_cancel},
        {"advance", cmd_advance},
        {"pause", cmd_pause},
        // Overlays, texts, leaderboards
        {"overlay", cmd_overlay},
        {"text", cmd_text, Effect::READS},
        {"leaderboard", cmd_leaderboard},
        // A board row's run, watched in a core of its own: the session is not touched.
        {"watch", cmd_watch, Effect::READS},
        {"watch_step", cmd_watch_step, Effect::READS},
    };
    return table;
}

// Compares the whole name exactly, case included, and gives nullptr for an unknown op. A row found
// may still have a null handler, which the caller has to test.
const Command* find_command(std::string_view op) {
    for (const auto& c : commands())
        if (c.op == op) return &c;
    return nullptr;
}

// Rewrites only the first parameter of a confirmation, and only when it is not already a string;
// an empty list or another overlay comes back unchanged. Taking params by value lets it edit a
// copy while the router keeps the keyed label.
Json overlay_params_answer(const std::string& key, Json params) {
    if (key == "confirm" && params.is_array() && !params.empty() && !params[0].is_string())
        params[0] = tr_label(params[0]);
    return params;
}

Json overlay_answer(const std::string& key, const Json& params) {
    return Router::describe({key, overlay_params_answer(key, params)});
}

}  // namespace hx::driver
