#pragma once
// A booted session standing on the main menu with the title dismissed, as a player finds it, with a
// leaderboard client over a fake transport and a sound recorder. For the screen model tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/fake_transport.h"
#include "core/audio.h"
#include "core/backend/backend.h"
#include "core/clock.h"
#include "core/io/storage.h"
#include "core/screens/confirm.h"
#include "core/session.h"
#include "core/util.h"

namespace hx::testing_menus {

using Json = Logic::Json;

struct MenusFixture : ::testing::Test {
    FixedClock clock;
    std::unique_ptr<Session> session;
    testing::FakeTransport transport;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<ConfirmModel> confirm;
    RecordingSfx sfx;
    std::vector<std::string> opened;
    std::vector<std::string> screens;
    Connection opened_tap, screen_tap;

    // 30 December 2025, noon UTC.
    static constexpr double noon = 1767096000.0;

    void SetUp() override {
        clock.unix = noon;
        clock.local_seconds = 3600;
        session = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock);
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
        session->logic.backend = backend.get();
        session->logic.sfx = &sfx;
        confirm = std::make_unique<ConfirmModel>(session->logic, session->router);
        opened_tap = logic().overlay_opened.connect(
            [this](const std::string& k, const Json&) { opened.push_back(k); });
        screen_tap =
            logic().screen_changed.connect([this](const std::string& k, int) { screens.push_back(k); });
    }
    void TearDown() override {
        // The logic must not reach a client that goes before it.
        session->logic.backend = nullptr;
    }

    Data& data() { return session->data; }
    Logic& logic() { return session->logic; }
    ProfileRecord& profile() { return session->data.profile; }

    // A saga record of the mode with finished settlements, current and loaded.
    SagaRecord& saga_with(int type, const std::vector<SettlementSummary>& games) {
        data().create_saga(type);
        data().saga->games = games;
        return *data().saga;
    }
    static SettlementSummary won(int region, int clan, int turn = 60, bool landmark = false) {
        return {.result = GAME_WON, .region = region, .clan = clan, .turn = turn, .landmark = landmark};
    }
    static SettlementSummary lost(int region, int clan, int turn = 30, int result = GAME_LOST) {
        return {.result = result, .region = region, .clan = clan, .turn = turn};
    }
    // Requests of the leaderboard client with the given path in their address.
    int sent_to(const std::string& path) const {
        int n = 0;
        for (const auto& s : transport.sent) n += s.request.url.find(path) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace hx::testing_menus
