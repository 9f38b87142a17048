// Watching a board row's run in the window: picked from the daily board with the keyboard (and the
// gauntlet's by mouse), fetched with its waiting, failed ("Try again") and none-kept states, played on
// the ordinary map at 1x, 4x and 16x and held, by keys and by its buttons, on the stepped frames of the
// test, to its end, which is the row's; back returns to the board; and the watcher's files and records
// are what they were.
#include <gtest/gtest.h>


#include "core/backend/backend.h"
#include "core/backend/wait.h"
#include "core/driver/driver.h"
#include "core/rng.h"
#include "core/run/run_watch.h"
#include "game/screens/daily_screen_view.h"
#include "game/screens/gauntlet_screen_view.h"
#include "game/screens/watch_view.h"
#include "game/world/world_view.h"
#include "game_ui_fixture.h"
#include "platform/curl_transport.h"
#include "support/folder_files.h"
#include "support/keeps_bodies.h"
#include "support/local_http.h"

namespace hx::game::test {
namespace {

using Json = nlohmann::ordered_json;

// Today's daily of the fixture's day, played a little in the driver and abandoned: the body sent.
Json played_daily(double now) {
    hx::test::TempDir dir;
    std::vector<std::string> bodies;
    {
        driver::Options options;
        options.data_dir = dir.path();
        options.now = now;
        options.local_seconds = 36000;
        options.leaderboard_url = "http://127.0.0.1:9";
        options.make_transport = [&bodies] { return std::make_unique<hx::testing::KeepsBodies>(bodies); };
        driver::Driver sim(options);
        auto line = [&](const Json& j) { return Json::parse(sim.handle_line(j.dump())); };
        line({{"op", "skip_tutorial"}});
        Json draw = line({{"op", "daily"}});
        line({{"op", "start_daily"}, {"clan", draw["clan"]}, {"region", draw["region"]}, {"setup", draw["setup"]}});
        line({{"op", "overlay"}, {"action", "continue"}});
        line({{"op", "pause"}, {"hard", false}});
        line({{"op", "advance"}, {"seconds", 24}});
        line({{"op", "menu"}, {"action", "abandon_daily"}});
    }
    return bodies.empty() ? Json() : Json::parse(bodies.back());
}

// The service as the watch sees it: one board row with a run (entry 7) and one without; the run's
// answer is the test's to choose.
struct WatchFixture : GameUiFixture {
    std::unique_ptr<CurlTransport> transport = std::make_unique<CurlTransport>();
    std::unique_ptr<Backend> backend;
    hx::testing::LocalHttpServer http;
    Json body;
    int run_status = 200;
    std::string run_answer;
    int run_requests = 0;

    void SetUp() override {
        GameUiFixture::SetUp();
        body = played_daily(noon);
        ASSERT_TRUE(body.contains("run"));
        run_answer = Json{{"entry", 7}, {"name", "Sigr%C3%AD%C3%B0ur"}, {"score", body["score"]},
                          {"won", body["won"]}, {"run", body["run"]}}
                         .dump();
        const std::string rows = Json::array({Json{{"name", "Sigr%C3%AD%C3%B0ur"}, {"won", 0}, {"score", body["score"]},
                                                   {"attempt", 1}, {"entry", 7}},
                                              Json{{"name", "Ulf"}, {"won", 0}, {"score", 3}, {"attempt", 1}}})
                                     .dump();
        http.server().Get(".*Leaderboard.*", [rows](const httplib::Request&, httplib::Response& res) {
            res.set_content(rows, "application/json");
        });
        http.server().Get(".*Run", [this](const httplib::Request&, httplib::Response& res) {
            ++run_requests;
            res.status = run_status;
            res.set_content(run_status == 200 ? run_answer : R"({"error":"no_run"})", "application/json");
        });
        ASSERT_TRUE(http.start());
        LeaderboardSettings settings = default_leaderboard_settings();
        settings.base_url = http.url();
        settings.timeout_seconds = 5;
        BackendHooks hooks;
        hooks.profile = [this] { return &data().profile; };
        hooks.save_profile = [this] { data().save_profile(); };
        hooks.day_string = [this] { return Util::get_day_string(clock); };
        hooks.randi_range = [](int lo, int hi) { return process_rng().randi_range(lo, hi); };
        backend = std::make_unique<Backend>(*transport, settings, std::move(hooks));
        logic().backend = backend.get();
        data().profile.saga.wins = 1;
        dismiss_title();
    }
    void TearDown() override {
        GameUiFixture::TearDown();
        if (session) session->logic.backend = nullptr;
        backend.reset();
        transport.reset();
    }
    bool frames_until(const std::function<bool()>& done, double seconds = 8.0) {
        return pump_until(
            *transport,
            [&] {
                frame();
                return done();
            },
            seconds);
    }
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(router->current_screen());
    }
    WatchView* watch_view() const {
        std::function<WatchView*(engine::Node*)> find = [&](engine::Node* n) -> WatchView* {
            if (auto* w = dynamic_cast<WatchView*>(n); w != nullptr && !w->is_queued_for_deletion()) return w;
            for (std::size_t i = 0; i < n->child_count(); ++i)
                if (WatchView* w = find(n->child(i))) return w;
            return nullptr;
        };
        return find(router->current_screen());
    }
    // A board screen opened as the player would (the menu's carousel, then play), its board shown.
    LeaderboardView* open_board(int mode) {
        MainMenuScreen* m = menu();
        if (m == nullptr) return nullptr;
        m->select(mode);
        frame();
        tap("ui_accept");
        run(Screen::PAGE_SECONDS + 0.1);
        LeaderboardView* board = mode == GAME_TYPE_DAILY ? screen<DailyScreenView>()->board()
                                                         : screen<GauntletScreenView>()->board();
        if (!frames_until([&] { return board->state() == LeaderboardView::State::SHOWN; })) return nullptr;
        return board;
    }
};

TEST_F(WatchFixture, todays_best_daily_is_watched_at_each_speed_held_to_its_end_and_left_for_the_board) {
    LeaderboardView* board = open_board(GAME_TYPE_DAILY);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->watchable(0));
    EXPECT_FALSE(board->watchable(1)) << "a row without a run offers nothing to watch";
    EXPECT_EQ(board->watch_button(1)->focus_mode(), engine::FocusMode::NONE);
    // The buttons keep to the rows' height: taller rows push the board's failed state, with its
    // "Try again", past a small window.
    for (int row : {0, 1, 2}) {
        const auto* panel = dynamic_cast<const engine::Control*>(board->watch_button(row)->parent());
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(board->player_label(row)->parent(), panel) << "the button stands in its row";
        EXPECT_LE(panel->size().y, 50.0f) << "row " << row;
    }
    const auto files_before = hx::testing::files_of(dir.path());
    const ProfileRecord profile_before = data().profile;

    // The keyboard: the row's watch button, then accept.
    board->watch_button(0)->grab_focus();
    tap("ui_accept");
    WatchView* w = watch_view();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->state(), WatchView::State::LOADING);
    EXPECT_TRUE(w->status()->is_visible());
    ASSERT_TRUE(frames_until([&] { return w->state() != WatchView::State::LOADING; }));
    ASSERT_EQ(w->state(), WatchView::State::PLAYING);
    EXPECT_EQ(w->title()->text(), tr("T_UI_WATCH_TITLE", {{"player", "Sigr\u00ed\u00f0ur"}}));
    run(0.2);
    ASSERT_NE(w->world(), nullptr) << "the replayed settlement is drawn by the map's own view";
    EXPECT_EQ(w->watch()->session().logic.screen(), "game");
    EXPECT_FALSE(w->stage()->is_ancestor_of(focused())) << "no tile of the replayed map holds the focus";

    // Speeds by their key (Tab, the controller's Y) and by their buttons; the run's time follows.
    const struct {
        std::function<void()> act;
        int speed;
    } paces[] = {
        {[&] { tap("ui_cycle_speed"); }, 4},
        {[&] { tap("ui_cycle_speed"); }, 16},
        {[&] { tap("ui_cycle_speed"); }, 1},
        {[&] { click(w->speed_button(1)); }, 4},
        {[&] { pad(SDL_CONTROLLER_BUTTON_Y); }, 16},
        {[&] { click(w->speed_button(0)); }, 1},
    };
    for (const auto& p : paces) {
        p.act();
        EXPECT_EQ(w->watch()->speed(), p.speed);
        for (std::size_t i = 0; i < std::size(WATCH_SPEEDS); ++i)
            EXPECT_EQ(w->speed_button(i)->is_toggled(), WATCH_SPEEDS[i] == p.speed) << p.speed;
        const std::int64_t before = w->watch()->frame();
        run(0.5);
        // Half a second of frames of a sixtieth plays speed times as many of the run's own.
        EXPECT_NEAR(static_cast<double>(w->watch()->frame() - before), 30.0 * p.speed, 2.0 * p.speed) << p.speed;
    }
    // Held by its key and by its button: the frames stop, the button says so.
    for (int i = 0; i < 2; ++i) {
        if (i == 0)
            key(SDL_SCANCODE_P);
        else
            click(w->pause_button());
        EXPECT_TRUE(w->watch()->paused());
        EXPECT_EQ(w->pause_button()->label()->text(), tr("T_UI_WATCH_RESUME"));
        const std::int64_t held = w->watch()->frame();
        run(1.0);
        EXPECT_EQ(w->watch()->frame(), held);
        if (i == 0)
            key(SDL_SCANCODE_P);
        else
            click(w->pause_button());
        EXPECT_FALSE(w->watch()->paused());
    }

    // To the end at 16x: the row's moons and result.
    click(w->speed_button(2));
    ASSERT_TRUE(frames_until([&] { return w->watch()->ended(); }, 30.0));
    EXPECT_TRUE(w->watch()->agrees_with_row());
    EXPECT_TRUE(w->end_line()->is_visible_in_tree());
    const std::int64_t moons = body["score"].get<std::int64_t>();
    EXPECT_EQ(w->end_line()->text(),
              tr("T_UI_WATCH_LOST", {{"moons", tr_n("T_UI_N_MOONS", moons, {{"amount", std::to_string(moons)}})}}));
    EXPECT_TRUE(w->pause_button()->is_disabled());

    // Back: the board again, the focus on the row it was watched from.
    tap("ui_cancel");
    frame();
    EXPECT_EQ(watch_view(), nullptr);
    ASSERT_NE(screen<DailyScreenView>(), nullptr) << "back leaves the watch, not the board";
    EXPECT_EQ(focused(), board->watch_button(0));
    EXPECT_EQ(hx::testing::files_of(dir.path()), files_before);
    EXPECT_EQ(data().profile, profile_before);
    EXPECT_EQ(data().saga, nullptr);
}

TEST_F(WatchFixture, a_run_none_kept_says_so_a_failed_fetch_offers_try_again_and_a_gauntlet_row_takes_only_a_gauntlet_run) {
    LeaderboardView* board = open_board(GAME_TYPE_GAUNTLET);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->watchable(0));
    EXPECT_EQ(board->attempt_label(0)->text(), "1/3") << "the gauntlet's rows keep their attempt beside the button";

    run_status = 404;
    click(board->watch_button(0));
    WatchView* w = watch_view();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(frames_until([&] { return w->state() != WatchView::State::LOADING; }));
    EXPECT_EQ(w->state(), WatchView::State::NO_RUN);
    EXPECT_EQ(w->status()->text(), tr("T_UI_WATCH_NO_RUN"));
    EXPECT_FALSE(w->retry_button()->is_visible());
    click(w->back_button());
    frame();
    EXPECT_EQ(watch_view(), nullptr);

    run_status = 500;
    click(board->watch_button(0));
    w = watch_view();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(frames_until([&] { return w->state() != WatchView::State::LOADING; }));
    EXPECT_EQ(w->state(), WatchView::State::FAILED);
    ASSERT_TRUE(w->retry_button()->is_visible());
    EXPECT_EQ(focused(), w->retry_button());
    // The service mends; "Try again" by its key fetches once more and the run plays.
    run_status = 200;
    const int asked = run_requests;
    // A daily's run behind a gauntlet row is not taken: the answer must be of the board's own mode.
    tap("ui_accept");
    ASSERT_TRUE(frames_until([&] { return w->state() != WatchView::State::LOADING; }));
    EXPECT_EQ(run_requests, asked + 1);
    EXPECT_EQ(w->state(), WatchView::State::FAILED);
    EXPECT_EQ(w->watch(), nullptr);
}

}  // namespace
}  // namespace hx::game::test
