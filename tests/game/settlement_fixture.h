#pragma once
// A saga settlement started through the core's own calls on the windowed root screen, with its
// arrival notices closed, so the bars and the settlement's overlays can be driven by input events.
#include <fstream>
#include <sstream>
#include <string>

#include "core/config/enums.h"
#include "game/bars/bottom_bar.h"
#include "game/bars/top_bar.h"
#include "game/world/game_screen_view.h"
#include "game/world/world_view.h"
#include "game_ui_fixture.h"

namespace hx::game::test {

struct SettlementFixture : GameUiFixture {
    GameScreenView* screen = nullptr;
    TopBar* top_bar = nullptr;
    BottomBar* bottom_bar = nullptr;
    bool title_dismissed = false;
    bool expect_all_closed = true;  // false where a chain of tutorial steps may still be running

    void start_settlement(int clan = 0) {
        if (!title_dismissed) dismiss_title();
        title_dismissed = true;
        logic().modes().start_saga();
        run(0.6);
        logic().modes().select_difficulty(0);
        run(0.6);
        data().game()->clan = clan;
        data().game()->region = 0;
        logic().modes().start_game();
        run(0.1);
        screen = dynamic_cast<GameScreenView*>(router->current_screen());
        ASSERT_NE(screen, nullptr);
        close_notices();
        screen->world()->appear_now();
        engine::Control* bars = screen->bars_layer();
        for (std::size_t i = 0; i < bars->child_count(); ++i) {
            if (auto* t = dynamic_cast<TopBar*>(bars->child(i))) top_bar = t;
            if (auto* b = dynamic_cast<BottomBar*>(bars->child(i))) bottom_bar = b;
        }
        ASSERT_NE(top_bar, nullptr);
        ASSERT_NE(bottom_bar, nullptr);
        frame();
    }
    // The arrival event and whatever else the start opened, closed as a player would.
    void close_notices() {
        for (int i = 0; i < 20; ++i) {
            // A chain of tutorial steps pauses while the camera flies to the next tile.
            if (session->router.top() == nullptr && !expect_all_closed) run(1.5);
            if (session->router.top() == nullptr) break;
            if (session->router.top()->key == "tutorial") {
                // Read, then dismissed with accept, as a player does.
                run(0.4);
                tap("ui_accept");
                run(0.4);
                continue;
            }
            session->router.close_top();
            frame();
        }
        if (expect_all_closed) {
            ASSERT_EQ(logic().modal_layers(), 0);
        }
    }
    GameRecord& game() { return *data().game(); }
    void set_global(const std::string& key, double value) { game().globals.set(key, value); }
    std::string config_file() const {
        std::ifstream in(dir.file("config.cfg"));
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    template <class T>
    T* top_settlement_overlay() const {
        auto all = screen->overlays();
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }
};

}  // namespace hx::game::test
