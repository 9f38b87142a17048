// The daily, gauntlet and monthly screens in the window, driven by input events: a daily started
// from its screen and played to its end, its result sent to the local leaderboard service and found
// on the daily board with the player's row marked; a gauntlet started from the choice of missions;
// the boards' waiting, failed, empty and garbage states; the monthly screen and overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/backend/backend.h"
#include "core/backend/wait.h"
#include "core/config/enums.h"
#include "core/config/quests.h"
#include "core/rng.h"
#include "game/overlays/settlement_over_view.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/daily_screen_view.h"
#include "game/screens/difficulty_screen_view.h"
#include "game/screens/gauntlet_screen_view.h"
#include "game/screens/monthly_screen_view.h"
#include "game/screens/region_screen_view.h"
#include "game/screens/saga_screen_view.h"
#include "game/world/game_screen_view.h"
#include "game_ui_fixture.h"
#include "platform/curl_transport.h"
#include "support/local_http.h"
#include "support/service_process.h"

namespace hx::game::test {
namespace {

// The window's session with a leaderboard client over libcurl to `url`, polled every frame as the
// game's loop does.
struct ChallengeFixture : GameUiFixture {
    // The client is built on a reference to this transport, so the transport is declared first and
    // outlives it: members are destroyed in reverse order.
    std::unique_ptr<CurlTransport> transport = std::make_unique<CurlTransport>();
    // Owned here, while the session's logic holds a bare pointer to it. Whoever replaces or drops
    // the client has to update that pointer too.
    std::unique_ptr<Backend> backend;

    // A fresh client (the last lists it kept are gone) to `url`.
    void connect(const std::string& url, double timeout = 5.0) {
        LeaderboardSettings settings = default_leaderboard_settings();
        settings.base_url = url;
        settings.timeout_seconds = timeout;
        BackendHooks hooks;
        // The hooks capture the fixture and look the data up when called, so a name or saga
        // changed by a test after connect() is what the client sees. The saga hook gives null
        // while there is no saga.
        hooks.profile = [this] { return &data().profile; };
        hooks.save_profile = [this] { data().save_profile(); };
        hooks.saga = [this]() -> const SagaRecord* { return data().saga.get(); };
        // The day comes from the fixture's clock and not the machine's, so the client and the
        // screens agree on which day it is.
        hooks.day_string = [this] { return Util::get_day_string(clock); };
        hooks.randi_range = [](int lo, int hi) { return process_rng().randi_range(lo, hi); };
        hooks.confirm_retry = [](const std::string&) {};
        // Assigning destroys an earlier client, which the logic still points to until the next
        // line, so no frame may run between the two.
        backend = std::make_unique<Backend>(*transport, settings, std::move(hooks));
        logic().backend = backend.get();
    }
    void TearDown() override {
        // The base fixture is taken down while the client still exists. The logic's pointer is
        // cleared next, if there is still a session, and then the client and its transport go, in
        // that order.
        GameUiFixture::TearDown();
        if (session) session->logic.backend = nullptr;
        // The client lets go of its connections before the service is stopped.
        backend.reset();
        transport.reset();
    }
    // The tests call this before they leave the title, so the win is already in the profile when
    // the menu or a challenge screen comes up.
    void unlock_modes() { data().profile.saga.wins = 1; }
    // Frames with the transport polled in between, until `done` or `seconds` of wall time.
    bool frames_until(const std::function<bool()>& done, double seconds = 8.0) {
        // The frame is run inside the condition, so done() judges the screen after it has had a
        // chance to take in what the poll delivered. The result is false when the time runs out
        // first.
        return pump_until(
            *transport,
            [&] {
                frame();
                return done();
            },
            seconds);
    }
    // Null when the current screen is of another type. Look it up again after each page change,
    // since an earlier pointer belongs to the screen that was left.
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(router->current_screen());
    }
    // Today's daily opened from the menu, once its board has answered (or failed to).
    DailyScreenView* open_daily_board() {
        play_mode(GAME_TYPE_DAILY);
        auto* daily = screen<DailyScreenView>();
        // An ASSERT in play_mode() leaves that method alone, so a failed start shows up here as a
        // missing screen. Null is also returned when the board is still waiting after the default
        // eight seconds; a failed board counts as answered.
        if (daily == nullptr) return nullptr;
        if (!frames_until([&] { return daily->board()->state() != LeaderboardView::State::WAITING; }))
            return nullptr;
        return daily;
    }
    // The main menu's carousel turned to a mode, then play.
    void play_mode(int mode) {
        MainMenuScreen* m = menu();
        ASSERT_NE(m, nullptr);
        m->select(mode);
        frame();
        // Accept goes to whatever has the focus, so this makes sure that the press below plays the
        // chosen mode.
        ASSERT_EQ(focused(), m->play_button());
        tap("ui_accept");
        run(Screen::PAGE_SECONDS + 0.1);
    }
};

struct ServiceChallenge : ChallengeFixture {
    std::unique_ptr<hx::testing::ServiceProcess> service;
    void SetUp() override {
        ChallengeFixture::SetUp();
        // The screens are what these tests are about: their settlements are ended by setting the moons.
        service = std::make_unique<hx::testing::ServiceProcess>(
            hx::testing::fresh_temp_dir("views") / "boards.db", std::vector<std::string>{"--trust-scores"});
        // A fatal failure here ends SetUp before connect() and the test body is skipped, but
        // TearDown still runs.
        ASSERT_TRUE(service->running());
        connect(service->url());
    }
    void TearDown() override {
        ChallengeFixture::TearDown();
        // Null when SetUp stopped early or when a test has stopped the service itself. Otherwise
        // the service is stopped after the client is gone and must exit with 0.
        if (service) {
            EXPECT_EQ(service->stop(), 0);
        }
    }
};

TEST_F(ServiceChallenge, a_daily_started_from_its_screen_is_played_to_its_end_and_found_on_its_board) {
    unlock_modes();
    data().profile.name = "Astrid Sigurdsdottir";
    dismiss_title();
    play_mode(GAME_TYPE_DAILY);
    auto* daily = screen<DailyScreenView>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(focused(), daily->main_button()) << "the focus is on play";
    EXPECT_EQ(daily->board()->state(), LeaderboardView::State::WAITING) << "waiting from the first frame";
    ASSERT_TRUE(frames_until([&] { return daily->board()->state() != LeaderboardView::State::WAITING; }));
    EXPECT_EQ(daily->board()->state(), LeaderboardView::State::EMPTY);
    EXPECT_FALSE(daily->result()->is_visible()) << "no result before today's run";
    // Copied, because the screen is left when the daily starts and the draw is still compared with
    // the running game below.
    const DailyDraw draw = daily->model().draw();
    EXPECT_EQ(daily->clan_button()->clan(), draw.clan);
    EXPECT_FALSE(daily->trial_button()->text_label()->text().empty());

    tap("ui_accept");
    // Checked before any more frames run: the button has to close at the press itself, while the
    // page is still on screen.
    EXPECT_TRUE(daily->main_button()->is_disabled()) << "no second start";
    run(0.2);
    ASSERT_NE(screen<GameScreenView>(), nullptr);
    ASSERT_EQ(data().saga->type, GAME_TYPE_DAILY);
    EXPECT_EQ(data().game()->clan, draw.clan);
    EXPECT_EQ(data().game()->region, draw.region);
    // The turn becomes the result in moons. Setting it to 7 and completing the settlement is what
    // should appear as "7" on the board and in the profile.
    data().game()->turn = 7;
    logic().modes().complete_settlement();
    // The renown count is given its full time and half a second more, so that the accept below
    // closes the overlay.
    run(SettlementOverView::RENOWN_SECONDS + 0.5);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);

    daily = screen<DailyScreenView>();
    ASSERT_NE(daily, nullptr) << "a finished daily returns to its screen";
    // Waits for SHOWN and not just for the end of WAITING, so a board that is empty or failed runs
    // into the timeout here and fails the test.
    ASSERT_TRUE(frames_until([&] { return daily->board()->state() == LeaderboardView::State::SHOWN; }));
    // The database is new for this test and holds this one result, so the player's row can be
    // expected at the very top.
    EXPECT_EQ(daily->board()->own_row(), 0) << "the player's own row is marked";
    EXPECT_EQ(daily->board()->player_label(0)->text(), "Astrid Sigurdsdottir");
    EXPECT_EQ(daily->board()->score_label(0)->text(), "7");
    EXPECT_EQ(data().profile.daily.score, "7");
    EXPECT_TRUE(daily->result()->is_visible());
    EXPECT_NE(daily->result()->text().find('7'), std::string::npos) << daily->result()->text();

    // Back by Escape leads to the main menu, once.
    tap("ui_cancel");
    EXPECT_TRUE(daily->back_button()->is_disabled());
    run(Screen::PAGE_SECONDS + 0.2);
    EXPECT_NE(menu(), nullptr);
}

// The saga's last region is played in the window, by keys; five regions were settled before it as
// the saga's own record holds them, the quick way.
TEST_F(ServiceChallenge, a_finished_saga_leads_to_the_monthly_board_with_the_players_total_marked) {
    data().profile.name = "Astrid Sigurdsdottir";
    dismiss_title();
    tap("ui_accept");  // play: a new saga
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<DifficultyScreenView>(), nullptr);
    tap("ui_accept");
    frame();
    ASSERT_NE(screen<ClanScreenView>(), nullptr);
    int moons = 0;
    // Regions 0 to 4 are entered as won in 30, 31, 32, 33 and 34 turns, 160 moons together. They
    // must be in the record before the clan is accepted, because the region screen that follows
    // offers what is left.
    for (int region = 0; region < 5; ++region) {
        SettlementSummary g;
        g.result = GAME_WON;
        g.region = region;
        g.clan = 0;
        g.turn = 30 + region;
        moons += g.turn;
        data().saga->games.push_back(g);
    }
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(screen<RegionScreenView>(), nullptr);
    tap("ui_accept");
    run(3.0);
    ASSERT_NE(screen<GameScreenView>(), nullptr);
    EXPECT_EQ(data().game()->region, 5) << "the one region left";
    // Accepts whatever overlays open over the new settlement, eight at most, with 0.6 seconds for
    // each to close. The loop ends as soon as the router has nothing on top.
    for (int i = 0; i < 8 && session->router.top() != nullptr; ++i) {
        tap("ui_accept");
        run(0.6);
    }
    data().game()->turn = 41;
    // The total becomes 160 + 41 = 201, which is the score the monthly board has to show.
    moons += 41;
    logic().modes().complete_settlement();
    run(SettlementOverView::RENOWN_SECONDS + 0.5);
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);

    auto* saga = screen<SagaScreenView>();
    ASSERT_NE(saga, nullptr);
    run(SagaScreenView::FIRST_BEAT + 8 * SagaScreenView::BEAT);
    // The saga's medals and its new clan are announced first.
    for (int i = 0; i < 24; ++i) {
        run(0.6);
        if (session->router.top() == nullptr && view_keys().empty()) break;
        tap("ui_accept");
    }
    // The loop may also have used up its rounds, so the views are checked again before the end
    // button is judged; the next line makes sure that `saga` is still the current screen.
    ASSERT_TRUE(view_keys().empty());
    ASSERT_NE(screen<SagaScreenView>(), nullptr);
    ASSERT_TRUE(saga->end_button()->is_visible());
    ASSERT_EQ(focused(), saga->end_button())
        << "the notices give the focus back to the end, not to " << focused_name();
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);

    auto* monthly = screen<MonthlyScreenView>();
    ASSERT_NE(monthly, nullptr) << "the end of a saga shows the monthly board";
    EXPECT_TRUE(monthly->main_button()->is_visible()) << "continue, after a saga";
    EXPECT_FALSE(monthly->back_button()->is_visible());
    EXPECT_EQ(focused(), monthly->main_button());
    ASSERT_TRUE(frames_until([&] { return monthly->board()->state() == LeaderboardView::State::SHOWN; }));
    // The row is looked up instead of assumed, as a player without one gives a negative index,
    // which must not reach the labels below.
    const int own = monthly->board()->own_row();
    ASSERT_GE(own, 0) << "the player's own row is marked";
    EXPECT_EQ(monthly->board()->player_label(own)->text(), "Astrid Sigurdsdottir");
    EXPECT_EQ(monthly->board()->score_label(own)->text(), std::to_string(moons));

    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(data().saga, nullptr) << "the finished saga is gone";
}

TEST_F(ServiceChallenge, a_gauntlet_is_started_from_the_choice_of_the_weeks_missions_by_mouse) {
    unlock_modes();
    dismiss_title();
    play_mode(GAME_TYPE_GAUNTLET);
    auto* gauntlet = screen<GauntletScreenView>();
    ASSERT_NE(gauntlet, nullptr);
    EXPECT_EQ(focused(), gauntlet->main_button());
    // No attempt has been made in this fresh profile, so the three places show the blank mark and
    // not a zero.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gauntlet->attempt_label(i)->text(), LEADERBOARD_BLANK);
    click(gauntlet->main_button());
    run(Screen::PAGE_SECONDS + 0.1);

    auto* select = screen<GauntletSelectView>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(focused(), select->main_button()) << "the focus is on start";
    EXPECT_TRUE(select->mission_button(0)->is_toggled());
    EXPECT_EQ(select->progress()->text(),
              tr("T_WEEKLY_GAUNTLET_PROGRESS", {{"amount", "0/3"}, {"moons", "0"}}));
    EXPECT_FALSE(select->modifiers()->text_label()->text().empty());
    // The shoulder keys and a click choose a mission; the panels follow.
    tap("ui_cycle_left");
    EXPECT_EQ(select->model().selected(), 2);
    EXPECT_TRUE(select->mission_button(2)->is_toggled());
    EXPECT_FALSE(select->mission_button(0)->is_toggled());
    click(select->mission_button(1));
    ASSERT_EQ(select->model().selected(), 1);
    // Copied by value, since the mission is compared with the new game after the choice screen has
    // been left.
    const GauntletMission m = select->model().missions()[1];
    EXPECT_EQ(select->clan_button()->clan(), m.clan);
    EXPECT_EQ(select->quest_name()->text(), tr(Config::quests[static_cast<std::size_t>(m.quest)].name));
    EXPECT_FALSE(select->objective()->text().empty());
    // A leftover "{amount}" would mean that the quest's number was not put into the translated
    // text.
    EXPECT_EQ(select->objective()->text().find("{amount}"), std::string::npos) << "the objective is filled";

    click(select->main_button());
    run(0.2);
    ASSERT_NE(screen<GameScreenView>(), nullptr);
    ASSERT_EQ(data().saga->type, GAME_TYPE_GAUNTLET);
    EXPECT_EQ(data().game()->quest, m.quest);
    EXPECT_EQ(data().game()->region, m.region);
    EXPECT_EQ(data().game()->clan, m.clan);
}

TEST_F(ChallengeFixture, the_gauntlet_screen_shows_the_weeks_attempts_and_closes_play_after_three) {
    unlock_modes();
    // The attempts are filed under the week of the fixture's clock, the one the screen is to show
    // them for.
    data().profile.gauntlet.week = Util::get_week_string(clock);
    // Three entries use up the week's attempts. A zero stands for a lost one, so the middle place
    // shows the skull while 31 and 44 appear as numbers.
    data().profile.gauntlet.attempts = {31, 0, 44};
    dismiss_title();
    logic().change_screen("gauntlet", PAGE_NONE);
    frame();
    auto* gauntlet = screen<GauntletScreenView>();
    ASSERT_NE(gauntlet, nullptr);
    EXPECT_EQ(gauntlet->attempt_label(0)->text(), "31");
    EXPECT_TRUE(gauntlet->attempt_skull(1)) << "a lost attempt shows the skull";
    EXPECT_FALSE(gauntlet->attempt_skull(0));
    EXPECT_EQ(gauntlet->attempt_label(2)->text(), "44");
    EXPECT_TRUE(gauntlet->main_button()->is_disabled());
    EXPECT_EQ(focused(), gauntlet->back_button()) << "play is closed: the focus is on back";
    // Play is closed, so accept falls on back and leads to the menu instead of starting a run.
    tap("ui_accept");
    run(Screen::PAGE_SECONDS + 0.2);
    EXPECT_NE(menu(), nullptr);
}

// A won mission shows its mark and cannot be started again.
TEST_F(ChallengeFixture, a_won_mission_is_marked_and_closed_and_the_progress_counts_it) {
    unlock_modes();
    dismiss_title();
    // The first visit supplies the week's missions and the saga record that the won game is added
    // to below.
    logic().change_screen("gauntlet_select", PAGE_NONE);
    frame();
    auto* select = screen<GauntletSelectView>();
    ASSERT_NE(select, nullptr);
    SettlementSummary won;
    won.result = GAME_WON;
    // The win is tied to its mission by the quest, so the summary takes over the quest of mission
    // 0; with 40 turns the progress must then read 1/3 and 40 moons.
    won.quest = select->model().missions()[0].quest;
    won.turn = 40;
    data().saga->games.push_back(won);
    // Opened anew so that the screen is built from the record with the win in it. The old pointer
    // is not used again after this.
    logic().change_screen("gauntlet_select", PAGE_NONE);
    frame();
    select = screen<GauntletSelectView>();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->main_button()->is_disabled()) << "mission 1 is won";
    EXPECT_EQ(select->progress()->text(),
              tr("T_WEEKLY_GAUNTLET_PROGRESS", {{"amount", "1/3"}, {"moons", "40"}}));
    // Right moves from the won mission 0 to mission 1, which is still open, so start is enabled
    // again.
    tap("ui_cycle_right");
    EXPECT_FALSE(select->main_button()->is_disabled());
    EXPECT_EQ(select->mission_button(0)->child_count() > select->mission_button(1)->child_count(), true)
        << "the won mission carries its mark";
}

// Answers a board request as the test asks: a status and a body.
struct OddService : ChallengeFixture {
    hx::testing::LocalHttpServer http;
    // The handler reads status and body when a request comes in, not when it is registered, so a
    // test can change the answer between two requests.
    int status = 200;
    std::string body;
    void SetUp() override {
        ChallengeFixture::SetUp();
        // The pattern matches any path, so the daily, gauntlet and monthly boards get the same
        // answer. The handler is in place before the server starts and before the client knows its
        // address.
        http.server().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
        ASSERT_TRUE(http.start());
        connect(http.url());
        unlock_modes();
        dismiss_title();
    }
};

TEST_F(OddService, a_refused_broken_or_hostile_answer_shows_the_failed_state_and_refresh_brings_the_board) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"refused", 503, "{}"},
        {"not json", 200, "<html>oops"},
        {"wrong shape", 200, "{\"entries\": 42}"},
        {"an object, not a list", 200, "{\"name\": \"Evil\", \"score\": 1}"},
    };
    for (const auto& c : cases) {
        for (const char* key : {"daily", "gauntlet"}) {
            SCOPED_TRACE(std::string(c.what) + " " + key);
            // The bad answer is set before the screen opens, because opening it is what sends the
            // first request.
            status = c.status;
            body = c.body;
            // Away from the boards, so a fresh client asks again rather than show what it kept.
            logic().change_screen("menu", PAGE_NONE);
            run(0.1);
            connect(http.url());
            logic().change_screen(key, PAGE_NONE);
            frame();
            // The base class gives both screens' main button in one way; the board still has to be
            // fetched from the concrete screen.
            auto* page = dynamic_cast<SagaFlowPage*>(router->current_screen());
            ASSERT_NE(page, nullptr);
            // The key is compared as a std::string, since == on two char pointers would compare
            // addresses and not the words.
            LeaderboardView* board = key == std::string("daily") ? screen<DailyScreenView>()->board()
                                                                 : screen<GauntletScreenView>()->board();
            // A failed board ends the wait as well, so all four bad answers, the refused one and
            // the three with status 200, come to the same check below.
            ASSERT_TRUE(frames_until([&] { return board->state() != LeaderboardView::State::WAITING; }));
            EXPECT_EQ(board->state(), LeaderboardView::State::FAILED);
            EXPECT_TRUE(board->status()->is_visible());
            ASSERT_TRUE(board->refresh_button()->is_visible());
            // The service mends; refresh by mouse waits again, then shows the board.
            status = 200;
            // A name with line breaks and a bell: decoded and cleaned before it is shown.
            body = "[{\"name\": \"Bj%C3%B6rn%0D%0A%07\", \"score\": 12, \"won\": true, \"attempt\": 2}]";
            click(board->refresh_button());
            // No frame is awaited by the test here: the click itself must put the board back to
            // waiting. The refresh button disappears with that, so the focus needs a new place.
            EXPECT_EQ(board->state(), LeaderboardView::State::WAITING);
            EXPECT_FALSE(board->refresh_button()->is_visible());
            EXPECT_EQ(focused(), page->main_button()) << "the focus goes back to play";
            ASSERT_TRUE(frames_until([&] { return board->state() != LeaderboardView::State::WAITING; }));
            EXPECT_EQ(board->state(), LeaderboardView::State::SHOWN);
            // %C3%B6 are the two UTF-8 bytes of one letter, and the three control characters after
            // it must leave no trace in the label.
            EXPECT_EQ(board->player_label(0)->text(), "Bj\u00f6rn");
            EXPECT_EQ(board->score_label(0)->text(), "12");
            // The row is not the player's, so no row is marked and the index is -1. The list has
            // one entry, which leaves the second row blank.
            EXPECT_EQ(board->own_row(), -1);
            EXPECT_EQ(board->player_label(1)->text(), LEADERBOARD_BLANK);
        }
    }
}

TEST_F(ChallengeFixture, with_the_service_down_the_daily_board_fails_and_play_still_starts_the_daily) {
    // A port nothing listens on.
    std::string url;
    {
        // Started just to be given a port. The server is destroyed at the end of this block, so
        // its address is copied out and connections to it fail afterwards.
        hx::testing::LocalHttpServer gone;
        ASSERT_TRUE(gone.start());
        url = gone.url();
    }
    connect(url);
    unlock_modes();
    dismiss_title();
    auto* daily = open_daily_board();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->board()->state(), LeaderboardView::State::FAILED);
    // The failed board must not take the focus from play, or the accept below would not start the
    // daily.
    EXPECT_EQ(focused(), daily->main_button());
    tap("ui_accept");
    run(0.2);
    EXPECT_NE(screen<GameScreenView>(), nullptr);
}

// A board loaded once is kept for the rest of the run and shown again without asking the service,
// so a service that went down since shows the kept list, not the failed state; only a board never
// loaded in this run asks and can fail.
TEST_F(ServiceChallenge, a_board_loaded_once_is_shown_again_from_what_was_kept_when_the_service_is_gone) {
    unlock_modes();
    dismiss_title();
    auto* daily = open_daily_board();
    ASSERT_NE(daily, nullptr);
    // An empty list is an answer too: it is kept like a filled one, and the rest of the test rests
    // on that.
    ASSERT_EQ(daily->board()->state(), LeaderboardView::State::EMPTY);
    ASSERT_EQ(service->stop(), 0);
    // Dropped here so that TearDown does not stop the same service a second time. The client
    // stays, because it holds the kept list.
    service.reset();
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.1);
    // play_mode() is used and not open_daily_board(), which would wait for an answer and so hide a
    // board that did not show its list at once.
    play_mode(GAME_TYPE_DAILY);
    daily = screen<DailyScreenView>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->board()->state(), LeaderboardView::State::EMPTY) << "from the first frame";
    EXPECT_FALSE(daily->board()->refresh_button()->is_visible());
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.1);
    // The gauntlet's board has not been loaded by this client, so nothing is kept for it and it
    // has to ask the stopped service.
    logic().change_screen("gauntlet", PAGE_NEXT);
    run(Screen::PAGE_SECONDS + 0.1);
    auto* gauntlet = screen<GauntletScreenView>();
    ASSERT_NE(gauntlet, nullptr);
    ASSERT_TRUE(frames_until([&] { return gauntlet->board()->state() != LeaderboardView::State::WAITING; }));
    EXPECT_EQ(gauntlet->board()->state(), LeaderboardView::State::FAILED);
    EXPECT_TRUE(gauntlet->board()->refresh_button()->is_visible());
}

TEST_F(ChallengeFixture,
       a_silent_service_leaves_the_board_waiting_without_holding_the_screen_then_times_out) {
    hx::testing::SilentListener silent;
    // One second instead of the usual five keeps the test short and still leaves room to see the
    // board waiting at half that time.
    connect(silent.url(), 1.0);
    unlock_modes();
    dismiss_title();
    logic().change_screen("daily", PAGE_NONE);
    frame();
    auto* daily = screen<DailyScreenView>();
    ASSERT_NE(daily, nullptr);
    run(0.5);
    EXPECT_EQ(daily->board()->state(), LeaderboardView::State::WAITING);
    // Six seconds of wall time are far more than the client's one second, so a slow machine does
    // not fail the test.
    ASSERT_TRUE(
        frames_until([&] { return daily->board()->state() != LeaderboardView::State::WAITING; }, 6.0));
    EXPECT_EQ(daily->board()->state(), LeaderboardView::State::FAILED);
}

// A row with an attempt or a level and a row without keep their scores in one column.
TEST_F(OddService, every_rows_score_stands_in_one_column_with_or_without_an_attempt_or_a_level) {
    // One answer serves both screens. The gauntlet has a use for the attempt and ignores nothing
    // the test depends on; the level is there for the monthly board.
    body = "[{\"name\": \"Ulf\", \"score\": 90, \"attempt\": 2, \"hagalaz\": 3}]";
    for (const char* key : {"gauntlet", "monthly"}) {
        SCOPED_TRACE(key);
        logic().change_screen(key, PAGE_NEXT);
        run(Screen::PAGE_SECONDS + 0.1);
        // Just one screen is current, so one of the two casts below gives a board and the other
        // gives null.
        LeaderboardView* board = nullptr;
        if (auto* g = screen<GauntletScreenView>()) board = g->board();
        if (auto* m = screen<MonthlyScreenView>()) board = m->board();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(frames_until([&] { return board->state() == LeaderboardView::State::SHOWN; }));
        frame();
        EXPECT_EQ(board->player_label(0)->text(), "Ulf");
        EXPECT_EQ(board->score_label(0)->text(), "90");
        for (int row = 1; row < 3; ++row) {
            EXPECT_EQ(board->score_label(row)->text(), LEADERBOARD_BLANK);
            // Row 0 has extra text beside its score and rows 1 and 2 have none, yet the left edges
            // must be equal, or the column would shift from row to row.
            EXPECT_EQ(board->score_label(row)->global_rect().x, board->score_label(0)->global_rect().x)
                << "row " << row << "'s score stands elsewhere";
            EXPECT_TRUE(board->attempt_label(row)->text().empty());
        }
        if (std::string(key) == "gauntlet") {
            // The attempt is shown out of the week's three, so attempt 2 becomes "2/3".
            EXPECT_EQ(board->attempt_label(0)->text(), "2/3");
        }
        logic().change_screen("menu", PAGE_BACK);
        run(Screen::PAGE_SECONDS + 0.1);
    }
}

TEST_F(OddService, the_monthly_screen_offers_back_from_the_menu_and_keeps_waiting_on_a_failure) {
    status = 500;
    body = "{}";
    menu()->button("monthly")->press();
    run(Screen::PAGE_SECONDS + 0.1);
    auto* monthly = screen<MonthlyScreenView>();
    ASSERT_NE(monthly, nullptr);
    EXPECT_TRUE(monthly->back_button()->is_visible());
    // Opened from the menu there is no saga to continue from, so back takes the place and the
    // focus that the main button has after a saga.
    EXPECT_FALSE(monthly->main_button()->is_visible());
    EXPECT_EQ(focused(), monthly->back_button());
    run(1.0);
    // frames_until() would have no change to wait for, so a fixed number of polls and frames gives
    // the refusal time to arrive before the state is checked.
    for (int i = 0; i < 20; ++i) {
        transport->poll();
        frame();
    }
    EXPECT_EQ(monthly->board()->state(), LeaderboardView::State::WAITING) << "no failed state here";
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.2);
    EXPECT_NE(menu(), nullptr);
}

TEST_F(OddService, the_monthly_overlay_above_the_clan_screen_shows_the_board_with_difficulty_and_closes) {
    body = "[{\"name\": \"Ulf\", \"score\": 90, \"hagalaz\": 3}]";
    // The saga is started through the logic and not by keys, with 0.6 seconds after each step for
    // the page to change, since the clan screen is just the place to open the overlay from.
    logic().modes().start_saga();
    run(0.6);
    logic().modes().select_difficulty(0);
    run(0.6);
    auto* clan = screen<ClanScreenView>();
    ASSERT_NE(clan, nullptr);
    click(clan->leaderboard_button());
    frame();
    auto* overlay = top<MonthlyOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(focused(), overlay->back_button());
    ASSERT_TRUE(frames_until([&] { return overlay->board()->state() == LeaderboardView::State::SHOWN; }));
    EXPECT_EQ(overlay->board()->player_label(0)->text(), "Ulf");
    run(0.5);  // the panel's arrival
    tap("ui_cancel");
    run(0.6);
    // Cancel must close the overlay alone: the clan screen beneath it is still the current one.
    EXPECT_EQ(top<MonthlyOverlay>(), nullptr);
    EXPECT_NE(screen<ClanScreenView>(), nullptr);
}

}  // namespace
}  // namespace hx::game::test
