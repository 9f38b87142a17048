// The requests off the map as commands: winter, masteries, renown, modes and the in-game menu. A
// refusal names its reason and leaves every record, overlay and screen as it was; an accepted command
// does what the button does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/commands/home_commands.h"
#include "core/commands/menu_commands.h"
#include "core/commands/mode_commands.h"
#include "core/commands/profile_commands.h"
#include "core/commands/winter_commands.h"
#include "core/config/clans.h"
#include "core/model/notation.h"
#include "core/screens/artifacts_screen.h"
#include "core/screens/clan_screen.h"
#include "core/screens/daily_screen.h"
#include "core/screens/gauntlet_screen.h"
#include "core/screens/main_menu.h"
#include "core/screens/region_screen.h"
#include "core/screens/renown_screen.h"
#include "core/screens/saga_screen.h"
#include "modes_fixture.h"

namespace hx::testing_modes {
namespace {

using Why = Refusal::Why;

// The accessors return the session's own overlays, so a command acts on the state that the next
// check reads. A Check is empty when the command is allowed and holds the refusal otherwise;
// submit answers in the same way, so EXPECT_FALSE around a submit means that the command was
// accepted.
struct Commands : ModesFixture {
    WinterOverlay& winter() { return session->winter_overlay; }
    HomeOverlay& home() { return session->home_overlay; }
    ModeScope modes() { return ModeScope{data(), logic(), clock}; }

    // Closes the event that a new settlement opens with and lifts the hard pause, so that a test
    // starts without an overlay in the way.
    void running() {
        start_single();
        close("event");
        logic().clock().set_paused_hard(false);
    }
    // The homestead overlay on the mastery page's points.
    void home_with(int points) {
        // The settlement has to run first, since there is no game to hold the points before it.
        // The overlay is opened last and so finds them in place.
        running();
        game().mastery_points = points;
        logic().open_overlay("home");
    }
    // Everything a refused command must leave alone.
    Json snapshot() {
        // Records are compared in their written form, and a missing saga or game is written as
        // null, so creating or dropping one counts as a change. The winter step is held by the
        // overlay and is therefore added on its own. The number of files would give away a refused
        // command that stored something new.
        Json overlays = Json::array();
        for (const auto& o : router().overlays()) overlays.push_back(Router::describe(o));
        return Json{{"profile", notation::write(data().profile)},
                    {"saga", data().saga ? notation::write(*data().saga) : Json(nullptr)},
                    {"game", data().game() ? notation::write(*data().game()) : Json(nullptr)},
                    {"screen", logic().screen()},
                    {"overlays", overlays},
                    {"winter", static_cast<int>(winter().step())},
                    {"files", storage->files.size()}};
    }
};

// Each case arranges a state and then asks one command for its judgement. Only check is called,
// never submit, so the comparison of snapshots shows that judging a command has no effects of its
// own.
TEST_F(Commands, a_refused_command_names_its_reason_and_changes_nothing) {
    using Arrange = std::function<void(Commands&)>;
    using Run = std::function<Check(Commands&)>;
    // SetUp leaves the session on the main menu with nothing running, which is all that these
    // cases need.
    const Arrange on_menu = [](Commands&) {};
    // The shared checks fetch the overlay through the fixture when they run, after SetUp and the
    // arrangement, and hold no reference to one from an earlier case.
    const Run roll = [](Commands& t) { return WinterRollCommand{}.check(t.winter()); };
    const Run save = [](Commands& t) { return WinterSaveCommand{}.check(t.winter()); };
    const Run go_on = [](Commands& t) { return WinterContinueCommand{}.check(t.winter()); };
    const Run choose_first = [](Commands& t) { return ChooseMasteryCommand{0}.check(t.home()); };
    struct Case {
        const char* name;
        Arrange arrange;
        Run check;
        Why why;
        std::string key = {};
    };
    // Takes the first clan with a renown price, so the test does not depend on the order of the
    // table.
    const int clan_for_sale = [] {
        for (std::size_t c = 0; c < Config::clans.size(); ++c)
            if (Config::clans[c].renown_price) return static_cast<int>(c);
        return -1;
    }();
    // Must come before the cases run: a -1 cast to std::size_t would index far past the table.
    ASSERT_GE(clan_for_sale, 0);
    const std::vector<Case> cases{
        {"roll with no winter", on_menu, roll, Why::NOT_SHOWN},
        {"roll under the tutorial",
         [](Commands& t) {
             t.running();
             // Set before the toll, so that the winter opens with the tutorial on top of it. The
             // roll then counts as not shown although the winter itself is there.
             t.data().profile.tutorial = TUTORIAL_WINTER_ROLL;
             t.toll(5, 1, 1);
         },
         roll, Why::NOT_SHOWN},
        {"roll twice",
         [](Commands& t) {
             t.running();
             t.toll(5, 1, 1);
             t.winter().roll();
         },
         roll, Why::DONE_ALREADY},
        {"save a paid toll",
         [](Commands& t) {
             t.running();
             // Five heart against a toll of 1: it can be paid, so there is nothing to save and the
             // vegvisir is not offered.
             t.toll(5, 1, 1);
             t.winter().roll();
         },
         save, Why::NOT_OFFERED},
        {"continue before the roll",
         [](Commands& t) {
             t.running();
             t.toll(5, 1, 1);
         },
         go_on, Why::NOT_YET},
        {"continue past an unpaid toll with a vegvisir left",
         [](Commands& t) {
             t.running();
             // Five heart cannot pay a toll of 9 and one vegvisir is unused, so the way on stays
             // shut until it is spent.
             t.toll(5, 9, 1);
             t.winter().roll();
         },
         go_on, Why::UNPAID},
        {"a mastery without points", [](Commands& t) { t.home_with(0); }, choose_first, Why::NO_POINTS},
        {"a mastery at its last tier",
         [](Commands& t) {
             t.home_with(2);
             // Ranks count from 0, which makes the count less one the last tier. The two points
             // rule out a refusal for want of points.
             t.game().masteries[0] = Config::mastery_tier_count - 1;
         },
         choose_first, Why::LAST_RANK},
        {"a mastery past the table", [](Commands& t) { t.home_with(2); },
         [](Commands& t) { return ChooseMasteryCommand{Config::mastery_count}.check(t.home()); },
         Why::UNKNOWN_ITEM},
        {"a mastery with the overlay shut",
         [](Commands& t) {
             // The points are there, so only the closed overlay can be the reason for the refusal.
             t.home_with(2);
             t.router().close_top();
         },
         choose_first, Why::NOT_SHOWN},
        {"the end without the completion panel", [](Commands& t) { t.home_with(1); },
         [](Commands& t) { return HomeEndCommand{}.check(t.home()); }, Why::NOT_OFFERED},
        {"a clan that is not for sale", on_menu,
         [](Commands& t) { return BuyClanCommand{-1}.check(RenownScreen(t.data(), t.logic())); },
         Why::UNKNOWN_ITEM},
        {"a clan bought already",
         [clan_for_sale](Commands& t) {
             // Far more renown than is needed, so the refusal has to come from owning the clan and
             // not from its price.
             t.data().profile.renown = 100000;
             t.data().profile.clans_unlocked.emplace_back(
                 Config::clans[static_cast<std::size_t>(clan_for_sale)].name);
         },
         [clan_for_sale](Commands& t) {
             return BuyClanCommand{clan_for_sale}.check(RenownScreen(t.data(), t.logic()));
         },
         Why::OWNED},
        {"a clan too dear",
         [clan_for_sale](Commands& t) {
             // One renown short, the highest amount that must still be refused.
             t.data().profile.renown =
                 *Config::clans[static_cast<std::size_t>(clan_for_sale)].renown_price - 1;
         },
         [clan_for_sale](Commands& t) {
             return BuyClanCommand{clan_for_sale}.check(RenownScreen(t.data(), t.logic()));
         },
         Why::TOO_DEAR},
        {"a favour too dear",
         [](Commands& t) { t.data().profile.renown = Config::perks[0].price_per_rank - 1; },
         [](Commands& t) { return FavourMoreCommand{0}.check(RenownScreen(t.data(), t.logic())); },
         Why::TOO_DEAR},
        {"a favour at its last rank",
         [](Commands& t) {
             t.data().profile.renown = 100000;
             // Gives the list one entry for each perk before entry 0 is written, which would be
             // out of range in an empty list.
             t.data().profile.perks.assign(Config::perks.size(), 0);
             t.data().profile.perks[0] = Config::perks[0].ranks;
         },
         [](Commands& t) { return FavourMoreCommand{0}.check(RenownScreen(t.data(), t.logic())); },
         Why::LAST_RANK},
        {"a favour given back with no rank", on_menu,
         [](Commands& t) { return FavourLessCommand{0}.check(RenownScreen(t.data(), t.logic())); },
         Why::NO_RANK},
        {"a favour past the table", on_menu,
         [](Commands& t) {
             // The size of the table is the first index past its end.
             return FavourMoreCommand{static_cast<int>(Config::perks.size())}.check(
                 RenownScreen(t.data(), t.logic()));
         },
         Why::UNKNOWN_ITEM},
        {"a single settlement before a saga is won", on_menu,
         [](Commands& t) { return StartRunCommand{GAME_TYPE_SINGLE}.check(MainMenu(t.data(), t.logic())); },
         Why::LOCKED, std::string(MENU_LOCKED_KEY)},
        {"a new saga over a saved one",
         [](Commands& t) {
             t.start_saga();
             t.data().save();
             // Abandoning the single mode leaves the stored saga alone, and the expected refusal
             // rests on that. Going back to the menu afterwards keeps the screen from being the
             // reason.
             t.logic().modes().abandon(GAME_TYPE_SINGLE);
             t.logic().change_screen("menu");
         },
         [](Commands& t) { return StartRunCommand{GAME_TYPE_SAGA}.check(MainMenu(t.data(), t.logic())); },
         Why::SAVED},
        {"continue with nothing saved", on_menu,
         [](Commands& t) { return ContinueRunCommand{GAME_TYPE_SAGA}.check(t.modes()); }, Why::NOT_SAVED},
        {"continue off the main menu", [](Commands& t) { t.logic().change_screen("renown"); },
         [](Commands& t) { return ContinueRunCommand{GAME_TYPE_SAGA}.check(t.modes()); }, Why::NOT_SHOWN},
        {"a daily of another set-up", on_menu,
         [](Commands& t) {
             // Draws the fixture clock's own day again and moves only the set-up by one, so clan
             // and region are right and the set-up alone is at fault.
             DailyDraw d = daily_draw(Util::get_day_string(t.clock));
             return StartDailyCommand{d.clan, d.region, d.setup + 1}.check(t.modes());
         },
         Why::NOT_TODAYS},
        {"a daily while a settlement runs", [](Commands& t) { t.running(); },
         [](Commands& t) {
             // The whole draw is today's here, so only the running settlement can stand in the
             // way.
             DailyDraw d = daily_draw(Util::get_day_string(t.clock));
             return StartDailyCommand{d.clan, d.region, d.setup}.check(t.modes());
         },
         Why::RUNNING},
        {"a gauntlet mission off its set-up screen", [](Commands& t) { t.create_gauntlet(); },
         [](Commands& t) {
             // A gauntlet run exists but its set-up screen is not shown; the refusal is about the
             // screen and not about the choices of 0.
             return StartGauntletCommand{0, 0, 0}.check(t.modes());
         },
         Why::NOT_SHOWN},
        {"a menu button the menu does not show", on_menu,
         [](Commands& t) {
             // No settlement runs on the main menu, so the menu has no button to abandon one.
             return MenuCommand{MenuAction::ABANDON_SETTLEMENT}.check(
                 IngameMenu(t.data(), t.logic(), t.session->confirm, t.clock));
         },
         Why::NOT_OFFERED},
        {"a menu that is closing", on_menu,
         [](Commands& t) {
             IngameMenu menu(t.data(), t.logic(), t.session->confirm, t.clock);
             // Closed inside the check, between the two snapshots, so closing this local menu must
             // not touch the session's overlays or records either.
             menu.close();
             return MenuCommand{MenuAction::SETTINGS}.check(menu);
         },
         Why::NOT_SHOWN},
        {"play on a locked mode", on_menu,
         [](Commands& t) { return PlayModeCommand{GAME_TYPE_DAILY}.check(MainMenu(t.data(), t.logic())); },
         Why::LOCKED, std::string(MENU_LOCKED_KEY)},
        {"a yes with no question", on_menu,
         [](Commands& t) { return ConfirmYesCommand{}.check(t.session->confirm); }, Why::NOT_SHOWN},
        {"a region settled in this saga",
         [](Commands& t) {
             t.logic().modes().start_saga();
             t.logic().modes().select_difficulty(0);
             // The last argument is the region: region 2 now counts as settled and may not be
             // started again.
             t.saga().games.push_back(t.summary(GAME_WON, 10, false, 2));
             t.logic().change_screen("region");
             // Built, the screen takes up its first free region; the check must add nothing to that.
             RegionScreen shown(t.data(), t.logic());
         },
         [](Commands& t) { return StartRegionCommand{2}.check(RegionScreen(t.data(), t.logic())); },
         Why::NOT_OFFERED},
        {"the settlement's end with no settlement over", [](Commands& t) { t.running(); },
         [](Commands& t) { return EndSettlementCommand{}.check(t.session->settlement_over); },
         Why::NOT_SHOWN},
        {"the end of a saga that goes on",
         [](Commands& t) {
             // The saga has only begun, so its map does not offer the end yet.
             t.logic().modes().start_saga();
             t.logic().change_screen("saga");
         },
         [](Commands& t) { return EndSagaCommand{}.check(SagaScreen(t.data(), t.logic())); },
         Why::NOT_OFFERED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once for a test. Calling it again gives each case a fresh session, as
        // overlays, renown or saves of one case would otherwise reach the next.
        SetUp();
        c.arrange(*this);
        // Taken after the arrangement, so any difference comes from the check. That includes the
        // screens some checks construct, such as RenownScreen and MainMenu, whose constructors
        // must change nothing here.
        const Json before = snapshot();
        Check refused = c.check(*this);
        // Stops the test here if the command was allowed, since an empty optional must not be
        // dereferenced below.
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->why, c.why);
        // Compared for every case, so an entry that gives no key also checks that the refusal
        // carries none.
        EXPECT_EQ(refused->key, c.key);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(Commands, a_clan_locked_by_its_requirements_is_refused_with_its_lock_line) {
    logic().modes().start_saga();
    logic().modes().select_difficulty(0);
    ClanScreen clans(data(), logic());
    // Asks the screen for the first clan it does not make available and assumes no particular clan
    // to be locked. The loop ends at the first hit.
    int locked = -1;
    for (int c = 0; c < static_cast<int>(Config::clans.size()) && locked < 0; ++c)
        if (!clans.available(c)) locked = c;
    ASSERT_GE(locked, 0) << "a new profile has a locked clan";
    Check refused = StartClanCommand{locked}.check(clans);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->why, Why::LOCKED);
    // The command must give the very key that the screen shows as the lock line; the next check
    // rules out that both are empty.
    EXPECT_EQ(refused->key, std::string(clans.lock(locked).key));
    EXPECT_FALSE(refused->key.empty());
    EXPECT_EQ(logic().screen(), "clan");
}

TEST_F(Commands, a_winter_played_through_its_commands_saves_the_toll_and_starts_the_year) {
    running();
    // Four heart against a toll of 9, with one vegvisir to spend.
    toll(4, 9, 1);
    // Twelve turns make a year, and the division drops the turn within it. It is read with the
    // winter already open and must be the same at the end, so continuing does not advance it.
    const int year = game().turn / 12;
    EXPECT_FALSE(submit(winter(), WinterRollCommand{}));
    EXPECT_EQ(WinterContinueCommand{}.check(winter())->why, Why::UNPAID);
    // Spends the one vegvisir and lowers the loss from 9 to 4. After that the way on is open, and
    // 4 - 4 leaves no heart once the winter closes.
    EXPECT_FALSE(submit(winter(), WinterSaveCommand{}));
    EXPECT_EQ(game().winter.lost, 4);  // lowered to the heart on hand
    EXPECT_EQ(global("vegvisir"), 0);
    EXPECT_FALSE(submit(winter(), WinterContinueCommand{}));
    EXPECT_EQ(winter().step(), WinterOverlay::Step::CLOSED);
    EXPECT_TRUE(overlay_keys().empty());
    EXPECT_EQ(game().currency, 0);
    EXPECT_EQ(game().turn / 12, year);
    // The closed winter refuses a further roll as not shown, so a late press cannot reopen it.
    EXPECT_EQ(WinterRollCommand{}.check(winter())->why, Why::NOT_SHOWN);
}

TEST_F(Commands, a_button_under_a_tutorial_keeps_its_look_and_acts_once_it_is_on_top) {
    running();
    data().profile.tutorial = TUTORIAL_WINTER_ROLL;
    toll(5, 1, 1);
    ASSERT_EQ(router().top()->key, "tutorial");
    Check under = WinterRollCommand{}.check(winter());
    // Not every refusal greys a button: being covered by the tutorial does not, while having
    // rolled already does, as the last line of this test shows.
    EXPECT_FALSE(disables(under));  // refused, but not greyed
    // The press is judged by the same rule, so it is refused even though the button looks usable.
    EXPECT_EQ(submit(winter(), WinterRollCommand{})->why, Why::NOT_SHOWN);
    ASSERT_TRUE(close("tutorial"));
    EXPECT_FALSE(submit(winter(), WinterRollCommand{}));
    EXPECT_TRUE(disables(WinterRollCommand{}.check(winter())));
}

TEST_F(Commands, masteries_are_chosen_from_either_page_until_the_points_run_out) {
    home_with(2);
    ASSERT_EQ(home().page(), HomeOverlay::Page::HOME);
    // Submitted from the home page and accepted there; the command turns to the mastery page by
    // itself.
    EXPECT_FALSE(submit(home(), ChooseMasteryCommand{3}));
    EXPECT_EQ(home().page(), HomeOverlay::Page::MASTERY);
    // The first point buys rank 0 and the second rank 1, so two points are used up by two choices
    // of the same mastery.
    EXPECT_EQ(home().rank(3), 0);
    EXPECT_TRUE(home().choose_enabled());
    EXPECT_FALSE(submit(home(), ChooseMasteryCommand{3}));
    EXPECT_EQ(home().rank(3), 1);
    EXPECT_EQ(home().points(), 0);
    EXPECT_EQ(submit(home(), ChooseMasteryCommand{1})->why, Why::NO_POINTS);
    EXPECT_FALSE(home().choose_enabled());
    EXPECT_FALSE(submit(home(), HomeCloseCommand{}));
    EXPECT_TRUE(overlay_keys().empty());
}

TEST_F(Commands, renown_bought_and_given_back_is_saved_at_once) {
    int clan = -1;
    for (std::size_t c = 0; c < Config::clans.size() && clan < 0; ++c)
        if (Config::clans[c].renown_price) clan = static_cast<int>(c);
    ASSERT_GE(clan, 0);
    const int price = *Config::clans[static_cast<std::size_t>(clan)].renown_price;
    const int favour = Config::perks[1].price_per_rank;
    // Exactly enough for both purchases, so each price can be read from what is left: price +
    // favour, then favour, then 0.
    data().profile.renown = price + favour;
    RenownScreen screen(data(), logic());
    EXPECT_FALSE(submit(screen, BuyClanCommand{clan}));
    EXPECT_EQ(data().profile.renown, favour);
    EXPECT_TRUE(screen.clan_unlocked(clan));
    EXPECT_EQ(BuyClanCommand{clan}.check(screen)->why, Why::OWNED);
    EXPECT_FALSE(submit(screen, FavourMoreCommand{1}));
    EXPECT_EQ(screen.rank(1), 1);
    EXPECT_EQ(data().profile.renown, 0);
    EXPECT_FALSE(screen.can_more());  // the screen's button asks the same judgement
    // Giving a rank back returns its full price, which brings the renown from 0 to favour again.
    EXPECT_FALSE(submit(screen, FavourLessCommand{1}));
    EXPECT_EQ(data().profile.renown, favour);
    EXPECT_EQ(screen.rank(1), 0);

    // What was saved is what the next start reads.
    Data reread(*storage, session->platform(), clock);
    // This test never calls save itself, so a second Data on the same storage can only find these
    // values if the commands stored them.
    reread.boot();
    EXPECT_EQ(reread.profile.renown, favour);
    EXPECT_EQ(reread.profile.clans_unlocked, data().profile.clans_unlocked);
}

TEST_F(Commands, a_saga_is_begun_continued_and_abandoned_through_commands) {
    MainMenu menu(data(), logic());
    EXPECT_FALSE(submit(menu, StartRunCommand{GAME_TYPE_SAGA}));
    EXPECT_EQ(logic().screen(), "hagalaz");
    EXPECT_EQ(StartRunCommand{GAME_TYPE_SAGA}.check(menu)->why, Why::NOT_SHOWN);  // one press starts one run

    // Puts the saga into storage, which is what makes the menu refuse a new one and lets it be
    // continued.
    data().save();
    logic().change_screen("menu");
    EXPECT_EQ(StartRunCommand{GAME_TYPE_SAGA}.check(MainMenu(data(), logic()))->why, Why::SAVED);
    ModeScope scope = modes();
    EXPECT_FALSE(submit(scope, ContinueRunCommand{GAME_TYPE_SAGA}));
    EXPECT_NE(logic().screen(), "menu");

    logic().open_overlay("menu");
    IngameMenu in_game(data(), logic(), session->confirm, clock);
    EXPECT_FALSE(submit(in_game, MenuCommand{MenuAction::ABANDON_SAGA}));
    EXPECT_EQ(router().top()->key, "confirm");  // nothing is lost before the yes
    EXPECT_NE(data().saved_saga, nullptr);
    // Abandoning is done in two steps: the menu command only asks, and the saved saga is dropped
    // when the question is answered with yes. Hence it is looked at before and after this line.
    EXPECT_FALSE(submit(session->confirm, ConfirmYesCommand{}));
    EXPECT_EQ(data().saved_saga, nullptr);
    EXPECT_EQ(logic().screen(), "menu");
}

// A saga begun and settled from the menu, then between two settlements the saga map's continue and
// the artifacts' continue, each button taking one press, back at the choice of a clan.
TEST_F(Commands, the_next_settlement_of_a_saga_is_reached_through_the_saga_map_and_its_artifacts) {
    ASSERT_TRUE(begin_saga(data(), logic(), 0));
    EXPECT_EQ(logic().screen(), "clan");
    ASSERT_TRUE(settle(data(), logic(), 0, 0));
    EXPECT_EQ(game().region, 0);
    // The won settlement is recorded by hand and not played, which gives the saga map something to
    // continue from.
    saga().games.push_back(summary(GAME_WON, 10, false, 0));
    logic().change_screen("saga");

    SagaScreen map(data(), logic());
    EXPECT_FALSE(submit(map, SagaContinueCommand{}));
    EXPECT_EQ(logic().screen(), "fx");
    // The same object is asked again after its press: the screen has moved on, so a second press
    // cannot skip the artifacts.
    EXPECT_EQ(SagaContinueCommand{}.check(map)->why, Why::NOT_SHOWN);
    ArtifactsScreen artifacts(data(), logic());
    EXPECT_FALSE(submit(artifacts, ArtifactsContinueCommand{}));
    EXPECT_EQ(logic().screen(), "clan");
    EXPECT_EQ(ArtifactsContinueCommand{}.check(artifacts)->why, Why::NOT_SHOWN);
}

// The week's set-up is reached by the gauntlet screen's play until three attempts are used, and a run
// of this week saved between its missions goes on there whatever the attempts.
TEST_F(Commands, the_gauntlet_set_up_opens_for_a_run_of_this_week_or_an_attempt_left) {
    struct Case {
        const char* name;
        int attempts_used;
        bool run_saved;
        // Each holds the expected refusal, or nothing where the command must be accepted.
        std::optional<Why> play, resume;
    };
    // With 0 or 2 attempts used one of the three is left and play is open; with 3 it is shut.
    // Resuming depends on the saved run alone, as the last two cases differ only in that.
    const Case cases[] = {
        {"a fresh week", 0, false, std::nullopt, Why::NOT_SAVED},
        {"the third attempt", 2, false, std::nullopt, Why::NOT_SAVED},
        {"the week used up", 3, false, Why::NO_ATTEMPTS_LEFT, Why::NOT_SAVED},
        {"the week used up, a run of it saved", 3, true, Why::NO_ATTEMPTS_LEFT, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The week has to be that of the fixture's clock for the attempts to count as used in this
        // week.
        data().profile.gauntlet.week = Util::get_week_string(clock);
        // The number of entries is what counts as attempts used; each entry is simply 0.
        data().profile.gauntlet.attempts.assign(static_cast<std::size_t>(c.attempts_used), 0);
        if (c.run_saved) {
            create_gauntlet();
            // Filled in again after the run is created, so that the case's own count is what gets
            // saved, whatever starting the run did to the list.
            data().profile.gauntlet.attempts.assign(static_cast<std::size_t>(c.attempts_used), 0);
            ASSERT_TRUE(data().save());
            // Leaves the run in storage only, as between two missions. The resume below has to
            // load it again, which the check for a non-null saga confirms.
            data().unload();
        }
        logic().change_screen("gauntlet");
        GauntletScreen week(data(), logic(), clock);
        EXPECT_EQ(PlayGauntletCommand{}.check(week).has_value(), c.play.has_value());
        if (c.play) EXPECT_EQ(PlayGauntletCommand{}.check(week)->why, *c.play);
        ModeScope scope = modes();
        const Check resume = ResumeGauntletCommand{}.check(scope);
        EXPECT_EQ(resume.has_value(), c.resume.has_value());
        if (c.resume) EXPECT_EQ(resume->why, *c.resume);

        const bool opens = !c.play || !c.resume;
        // Only one of the two commands is submitted, as either one changes the screen. Resuming
        // comes first because in the last case play is refused and the saved run is the only way
        // in.
        if (!c.resume) {
            EXPECT_FALSE(submit(scope, ResumeGauntletCommand{}));
            ASSERT_NE(data().saga, nullptr);
            EXPECT_EQ(data().saga->type, GAME_TYPE_GAUNTLET);
        } else if (!c.play) {
            EXPECT_FALSE(submit(week, PlayGauntletCommand{}));
            EXPECT_EQ(PlayGauntletCommand{}.check(week)->why, Why::NOT_SHOWN) << "one press";
        }
        // When both are refused nothing is submitted, and the screen must still be the gauntlet's
        // own.
        EXPECT_EQ(logic().screen(), opens ? "gauntlet_select" : "gauntlet");
    }
}

}  // namespace
}  // namespace hx::testing_modes
