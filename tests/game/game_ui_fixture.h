#pragma once
// The windowed game's root screen in a headless tree: a session over a data folder of its own, the
// game's input bindings, a sound recorder and the router, booted as at start. Frames are run by hand.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/clock.h"
#include "core/io/storage.h"
#include "core/session.h"
#include "core/temp_dir.h"
#include "core/text/translation.h"
#include "core/util.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "game/controls.h"
#include "game/overlays/title_overlay.h"
#include "game/router.h"
#include "game/screens/main_menu_screen.h"

namespace hx::game::test {

// Applies the language to the translation layer as the window does; the rest goes nowhere.
class TranslatingApplier final : public SettingsApplier {
  public:
    void set_locale(const std::string& locale) override { translation().set_locale(locale); }
};

struct GameUiFixture : ::testing::Test {
    static constexpr double noon = 1767096000.0;  // 30 December 2025, 12:00 UTC

    hx::test::TempDir dir;
    FixedClock clock;
    std::unique_ptr<Session> session;
    RecordingSfx sfx;
    engine::SceneTree tree;
    engine::DrawList list;
    std::unique_ptr<Controls> controls;
    ScreenRouter* router = nullptr;
    std::vector<bool> suspends;
    std::vector<std::string> urls;
    int quits = 0;
    bool fresh_profile = false;

    void SetUp() override {
        clock.unix = noon;
        clock.local_seconds = 3600;
        prepare();
        session = std::make_unique<Session>(std::make_unique<DirStorage>(dir.path()), clock, nullptr,
                                            std::make_unique<TranslatingApplier>());
        session->logic.sfx = &sfx;
        controls = std::make_unique<Controls>(&session->logic);
        Controls::install_bindings(tree.input_map());
        RouterHooks hooks;
        hooks.suspend = [this](bool on) { suspends.push_back(on); };
        hooks.quit = [this] { ++quits; };
        hooks.open_url = [this](const std::string& url) { urls.push_back(url); };
        router = tree.root()->make_child<ScreenRouter>(*session, controls.get(), std::move(hooks));
        router->boot();
        // Past the tutorial unless a test is about the first start.
        if (!fresh_profile) data().profile.tutorial = 23;
        frame();
    }
    // Runs before the session is made: files a test wants in the data folder.
    virtual void prepare() {}

    void TearDown() override {
        // The views read the session: they go first.
        tree.root()->remove_child(router);
        router = nullptr;
        translation().set_locale("en");
    }

    Logic& logic() { return session->logic; }
    Data& data() { return session->data; }

    void frame(double dt = 1.0 / 60) {
        tree.input_map().next_frame();
        list.clear();
        tree.frame(dt, list);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) frame();
    }
    bool send(engine::InputEvent e) { return tree.input(std::move(e)); }
    void press(const std::string& action) { send(engine::InputEvent::action(action, true)); }
    void release(const std::string& action) { send(engine::InputEvent::action(action, false)); }
    void tap(const std::string& action) {
        press(action);
        release(action);
    }
    // A key, or a controller's button, pressed and let go.
    void key(SDL_Scancode code) {
        send(engine::InputEvent::key(0, code, true));
        send(engine::InputEvent::key(0, code, false));
    }
    void pad(SDL_GameControllerButton button) {
        send(engine::InputEvent::joy_button_event(0, button, true));
        send(engine::InputEvent::joy_button_event(0, button, false));
    }
    void click(engine::Control* c) {
        engine::Vec2 p = c->global_rect().center();
        send(engine::InputEvent::mouse_motion(p, {}));
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, p));
        send(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, p));
    }

    // Both steps of the title, each after its animation, and the fade-out.
    void dismiss_title() {
        ASSERT_NE(dynamic_cast<TitleOverlay*>(router->top_overlay()), nullptr);
        run(1.5);
        tap("ui_accept");
        run(0.8);
        tap("ui_accept");
        run(0.8);
    }

    MainMenuScreen* menu() const { return dynamic_cast<MainMenuScreen*>(router->current_screen()); }
    template <class T>
    T* top() const {
        return dynamic_cast<T*>(router->top_overlay());
    }
    std::vector<std::string> view_keys() const {
        std::vector<std::string> out;
        for (auto* o : router->overlays()) out.push_back(o->key());
        return out;
    }
    std::vector<std::string> core_keys() const {
        std::vector<std::string> out;
        for (const auto& o : session->router.overlays()) out.push_back(o.key);
        return out;
    }
    engine::Control* focused() const { return tree.focus_owner(); }
    std::string focused_name() const { return focused() ? focused()->name() : std::string("(none)"); }

    // A saved run of the mode, as one left from an earlier start.
    void saved_run(int type) {
        data().create_saga(type);
        if (type == GAME_TYPE_DAILY) data().saga->time_string = Util::get_day_string(clock);
        if (type == GAME_TYPE_GAUNTLET) data().saga->time_string = Util::get_week_string(clock);
        data().game()->turn = 17;
        ASSERT_TRUE(data().save());
    }
};

}  // namespace hx::game::test
