/*
 * Starts and resumes settlements and presses the buttons of the winter, homestead and
 * settlement-over overlays for the driver. A handler reads what arguments it needs and submits a
 * command object to the screen model or mode scope concerned. The Check that comes back is set
 * only on a refusal, whose reason is then put into words for the reply. The starting and
 * continuing commands run settle_start once accepted, so the arrival is shown before the reply is
 * built. The overlay handlers run no frame of their own.
 */
#include "core/driver/cmd_modes.h"

#include <string>

#include "core/commands/home_commands.h"
#include "core/commands/mode_commands.h"
#include "core/commands/winter_commands.h"
#include "core/config/clans.h"
#include "core/config/enums.h"
#include "core/config/terrain.h"
#include "core/driver/args.h"
#include "core/screens/region_screen.h"

namespace hx::driver {

namespace {

Reply refuse_args(const Args& args) {
    return refuse(args.error());
}

// The frame after a start: the map is declared ready and the arrival is shown, without game time.
void settle_start(Session& s) {
    s.logic.frame(0);
}

// A name's index is passed on as the mode's number, so the order has to follow the GAME_TYPE
// values: "daily" stands at index 2 and gives type 2. cmd_continue_game also reads the table the
// other way, to name the mode that has no save.
const char* const mode_names[] = {"saga", "single", "daily", "gauntlet"};

// "saga", "single", "daily", "gauntlet" or the mode's number.
bool mode_arg(Args& args, const Json& command, int& type) {
    auto it = command.find("type");
    if (it != command.end() && it->is_string()) {
        for (int i = 0; i < 4; ++i)
            if (*it == mode_names[i]) {
                type = i;
                return true;
            }
        // An unknown name leaves args without an error, which cmd_continue_game takes as the cue
        // to list the four accepted names itself.
        return false;
    }
    std::int64_t n = 0;
    // Reached when type is missing or not a string; here args records the error, and the caller
    // passes it on.
    if (!args.integer("type", n, GAME_TYPE_SAGA, GAME_TYPE_GAUNTLET)) return false;
    type = static_cast<int>(n);
    return true;
}

// The wording depends on the action as well as the reason. NOT_SHOWN can meet every action and is
// tested first; after it roll and save have one message each, whatever the reason. What remains is
// continue, where UNPAID means the toll stands unpaid and anything else is told as a toll not yet
// rolled.
Reply winter_refusal(const std::string& action, const Refusal& refused) {
    if (refused.why == Refusal::Why::NOT_SHOWN) return refuse("the winter overlay is not ready");
    if (action == "roll") return refuse("the toll is rolled already");
    if (action == "save") return refuse("no save is offered: the toll is paid or no vegvisir is left");
    return refuse(refused.why == Refusal::Why::UNPAID
                      ? "the toll cannot be paid: save it with a vegvisir first"
                      : "roll the toll first");
}

// The overlay's state is tested before the action's name, so a misspelt action on a closed overlay
// is answered with "not ready".
Reply winter_action(Session& s, const std::string& action) {
    WinterOverlay& w = s.winter_overlay;
    if (!w.is_open()) return refuse("the winter overlay is not ready");
    Check refused;
    if (action == "roll")
        refused = submit(w, WinterRollCommand{});
    else if (action == "save")
        refused = submit(w, WinterSaveCommand{});
    else if (action == "continue")
        refused = submit(w, WinterContinueCommand{});
    else
        return refuse("the winter overlay takes roll, save or continue");
    if (refused) return winter_refusal(action, *refused);
    Reply r;
    // Read after the press, so a roll's reply shows the toll it produced, whether that is paid and
    // whether a save is now offered.
    r.fields["toll"] = w.toll_figure();
    r.fields["paid"] = w.toll_paid();
    r.fields["save_offered"] = w.save_visible();
    return r;
}

Reply home_action(Session& s, const std::string& action, Args& args) {
    HomeOverlay& h = s.home_overlay;
    if (!h.is_open()) return refuse("the homestead overlay is not ready");
    if (action == "choose_mastery") {
        std::int64_t index = 0;
        // The upper bound is the last mastery, so the index is also good for the rank lookup after
        // the purchase.
        if (!args.integer("index", index, 0, Config::mastery_count - 1)) return refuse_args(args);
        if (Check refused = submit(h, ChooseMasteryCommand{static_cast<int>(index)}))
            return refuse(refused->why == Refusal::Why::NO_POINTS ? "no mastery points left"
                                                                  : "that mastery has no tier left");
        Reply r;
        // Rank and points are taken after the purchase, so they include the tier just bought and
        // the point just spent.
        r.fields["rank"] = h.rank(static_cast<int>(index));
        r.fields["points"] = h.points();
        return r;
    }
    if (action == "end") {
        if (submit(h, HomeEndCommand{})) return refuse("the homestead page shows no completion");
        return {};
    }
    if (action == "close") {
        submit(h, HomeCloseCommand{});
        return {};
    }
    return refuse("the homestead overlay takes choose_mastery, end or close");
}

}  // namespace

// Clan and region come from the current game record, not from the command, so they must have been
// chosen beforehand.
Reply cmd_start_game(Driver& d, const Json&) {
    Session& s = d.session();
    GameRecord* game = s.data.game();
    // The null test has to stay ahead of the lookups below, which read through game.
    if (s.logic.screen() != "region" || game == nullptr) return refuse("the region screen is not shown");
    // A null entry in the tables means the record holds no usable clan or region yet.
    if (Config::clans.at(game->clan) == nullptr || Config::regions.at(game->region) == nullptr)
        return refuse("choose a clan and a region first");
    // The screen model is built for this one press; a refusal returns before settle_start, so no
    // frame is run for a start that did not happen.
    RegionScreen screen(s.data, s.logic);
    if (Check refused = submit(screen, StartRegionCommand{game->region}))
        return refuse(refused->why == Refusal::Why::NOT_OFFERED ? "the chosen region is settled in this saga"
                                                                : "the region screen cannot start");
    settle_start(s);
    return {};
}

Reply cmd_continue_game(Driver& d, const Json& command) {
    Args args(command);
    int type = 0;
    if (!mode_arg(args, command, type))
        return refuse(args.error().empty() ? "argument type must be saga, single, daily or gauntlet"
                                           : args.error());
    Session& s = d.session();
    ModeScope scope{s.data, s.logic, d.clock()};
    if (Check refused = submit(scope, ContinueRunCommand{type}))
        return refuse(refused->why == Refusal::Why::NOT_SAVED ? std::string("no saved ") + mode_names[type]
                                                              : "continue is offered on the main menu only");
    settle_start(s);
    Reply r;
    // Taken after the zero-time frame, so it names the screen the resumed game has arrived at.
    r.fields["screen"] = s.logic.screen();
    return r;
}

Reply cmd_start_daily(Driver& d, const Json& command) {
    Args args(command);
    std::int64_t clan = 0, region = 0, setup = 0;
    // The 0 to 1000 range only bounds the numbers before the casts to int. Whether the three
    // together are today's daily is left to the command's own check.
    if (!args.integer("clan", clan, 0, 1000) || !args.integer("region", region, 0, 1000) ||
        !args.integer("setup", setup, 0, 1000))
        return refuse_args(args);
    Session& s = d.session();
    ModeScope scope{s.data, s.logic, d.clock()};
    StartDailyCommand daily{static_cast<int>(clan), static_cast<int>(region), static_cast<int>(setup)};
    if (Check refused = submit(scope, daily))
        return refuse(refused->why == Refusal::Why::RUNNING ? "a settlement is running"
                                                            : "not today's daily: see the daily command");
    settle_start(s);
    return {};
}

Reply cmd_start_gauntlet(Driver& d, const Json& command) {
    Args args(command);
    std::int64_t quest = 0, region = 0, clan = 0;
    // The quest is held to the real number of quests, while region and clan get the same loose
    // range as in cmd_start_daily and are judged by the command.
    if (!args.integer("quest", quest, 0, QUEST_COUNT - 1) || !args.integer("region", region, 0, 1000) ||
        !args.integer("clan", clan, 0, 1000))
        return refuse_args(args);
    Session& s = d.session();
    ModeScope scope{s.data, s.logic, d.clock()};
    StartGauntletCommand mission{static_cast<int>(quest), static_cast<int>(region), static_cast<int>(clan)};
    if (Check refused = submit(scope, mission)) {
        switch (refused->why) {
            case Refusal::Why::RUNNING:
                return refuse("a gauntlet settlement is running");
            case Refusal::Why::NOT_TODAYS:
                return refuse("not one of this week's missions: see gauntlet_select");
            case Refusal::Why::WON_ALREADY:
                return refuse("that mission is won already in this attempt");
            default:
                return refuse("the gauntlet set-up is not shown");
        }
    }
    settle_start(s);
    return {};
}

Reply overlay_winter(Driver& d, const std::string& action, const Json&) {
    return winter_action(d.session(), action);
}

// Args lives here and is passed by reference, because a failed read leaves its error in the object
// that refuse_args reads.
Reply overlay_home(Driver& d, const std::string& action, const Json& command) {
    Args args(command);
    return home_action(d.session(), action, args);
}

Reply overlay_settlement_over(Driver& d, const std::string& action, const Json&) {
    Session& s = d.session();
    if (action != "accept") return refuse("the settlement-over overlay takes accept");
    // A set Check means the press was refused, so the screen below is reported only after the
    // settlement has ended.
    if (submit(s.settlement_over, EndSettlementCommand{}))
        return refuse("the settlement-over overlay is not ready");
    Reply r;
    r.fields["screen"] = s.logic.screen();
    return r;
}

}  // namespace hx::driver
