#pragma once
// A booted session on the main menu, as a player finds it, with a leaderboard client over a fake
// transport, sound and music recorders and every signal and overlay request logged. Helpers start a
// settlement of each mode the way the screens do and run frames until its map is ready.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/fake_transport.h"
#include "core/audio.h"
#include "core/backend/backend.h"
#include "core/clock.h"
#include "core/config/achievements.h"
#include "core/io/storage.h"
#include "core/session.h"
#include "core/util.h"

namespace hx::testing_modes {

using Json = Logic::Json;

class RecordingMusic final : public Music {
  public:
    std::vector<std::string> calls;
    void fade_to_summer() override { calls.push_back("summer"); }
    void fade_to_winter() override { calls.push_back("winter"); }
    void fade_to_toll() override { calls.push_back("toll"); }
    void fade_to_noise() override { calls.push_back("noise"); }
    void set_muted(bool muted) override { calls.push_back(muted ? "mute" : "unmute"); }
};

struct ModesFixture : ::testing::Test {
    FixedClock clock;
    MemoryStorage* storage = nullptr;  // owned by the session
    std::unique_ptr<Session> session;
    testing::FakeTransport transport;
    std::unique_ptr<Backend> backend;
    RecordingSfx sfx;
    RecordingMusic music;
    std::vector<Json> log;     // [signal, args...]
    std::vector<Json> opened;  // [key, params...]
    Connection tap, opened_tap;

    // 30 December 2026, noon UTC; 01:00:00 local time.
    static constexpr double noon = 1767096000.0;

    // Also run again inside a test, for a fresh session per row of a table.
    void SetUp() override {
        log.clear();
        opened.clear();
        sfx.played.clear();
        music.calls.clear();
        logic_backend_reset();
        clock.unix = noon;
        clock.local_seconds = 3600;
        auto owned = std::make_unique<MemoryStorage>();
        storage = owned.get();
        session = std::make_unique<Session>(std::move(owned), clock);
        session->boot();
        session->dismiss_title();
        BackendHooks hooks;
        hooks.profile = [this] { return &session->data.profile; };
        hooks.save_profile = [this] { session->data.save_profile(); };
        hooks.saga = [this]() -> const SagaRecord* { return session->data.saga.get(); };
        hooks.day_string = [this] { return Util::get_day_string(clock); };
        hooks.randi_range = [](int lo, int) { return lo; };
        hooks.confirm_retry = [](const std::string&) {};
        hooks.log = [](const std::string&) {};
        LeaderboardSettings ls;
        ls.base_url = "http://127.0.0.1:1";
        ls.check_text = "abcdefghijklmn";
        backend = std::make_unique<Backend>(transport, ls, hooks);
        logic().backend = backend.get();
        logic().sfx = &sfx;
        logic().music = &music;
        // The tutorial stays out of the way unless a test asks for it.
        data().profile.tutorial = TUTORIAL_STEP_COUNT;
        tap = logic().signal_emitted.connect([this](std::string_view name, const Json& args) {
            if (name == "tick") return;
            Json entry = Json::array({std::string(name)});
            for (const auto& a : args) entry.push_back(a);
            log.push_back(entry);
        });
        opened_tap = logic().overlay_opened.connect([this](const std::string& key, const Json& params) {
            opened.push_back(Router::describe({key, params}));
        });
    }

    void logic_backend_reset() {
        backend.reset();
        transport = testing::FakeTransport{};
    }
    Logic& logic() { return session->logic; }
    Data& data() { return session->data; }
    Router& router() { return session->router; }
    GameRecord& game() { return *data().game(); }
    SagaRecord& saga() { return *data().saga; }

    double global(const std::string& key) { return data().get_global_key(key).value_or(-9999); }
    void set_global(const std::string& key, double v) { game().globals[key] = v; }

    // Every achievement held, so that settlement awards can be read from the renown alone.
    void hold_all_achievements() {
        for (const auto& [key, a] : Config::achievements) data().profile.achievements.push_back(a.key);
    }

    // The region screen's continue, then the frame in which the map is declared ready.
    void start(int clan = 0, int region = 0) {
        game().clan = clan;
        game().region = region;
        logic().modes().start_game();
        logic().frame(0);
    }
    void start_single(int level = 0, int clan = 0, int region = 0) {
        logic().modes().start_expedition();
        logic().modes().select_difficulty(level);
        start(clan, region);
    }
    void start_saga(int level = 0, int clan = 0, int region = 0) {
        logic().modes().start_saga();
        logic().modes().select_difficulty(level);
        start(clan, region);
    }
    // A gauntlet run of this week, as the set-up screen creates it.
    void create_gauntlet() {
        data().create_saga(GAME_TYPE_GAUNTLET);
        saga().time_string = Util::get_week_string(clock);
        saga().game.reset();
        data().profile.gauntlet.week = *saga().time_string;
    }
    // The toll is due: the overlay opens on a toll already rolled.
    void toll(int heart, double lost, double vegvisir) {
        game().currency = heart;
        game().winter.lost = lost;
        set_global("vegvisir", vegvisir);
        logic().winter().calculate_interest();
        logic().open_overlay("winter");
    }
    // Closes the topmost overlay if it has the key (the arrival event, a notice).
    bool close(const std::string& key) {
        const Router::Overlay* top = router().top();
        if (top == nullptr || top->key != key) return false;
        return router().close_top();
    }
    std::vector<std::string> overlay_keys() const {
        std::vector<std::string> out;
        for (const auto& o : session->router.overlays()) out.push_back(o.key);
        return out;
    }
    std::vector<Json> opened_with(const std::string& key) const {
        std::vector<Json> out;
        for (const auto& o : opened)
            if (o[0] == key) out.push_back(o);
        return out;
    }
    int count(const std::string& signal) const {
        int n = 0;
        for (const auto& e : log) n += e[0] == signal ? 1 : 0;
        return n;
    }
    SettlementSummary summary(int result, int turn = 10, bool landmark = false, int region = 0,
                              int clan = 0) {
        SettlementSummary s;
        s.result = result;
        s.turn = turn;
        s.landmark = landmark;
        s.region = region;
        s.clan = clan;
        return s;
    }
};

}  // namespace hx::testing_modes
