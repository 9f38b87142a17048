#pragma once
// The main menu: the carousel of the four modes with its dots, the play button that continues or
// starts the selected mode (locked modes disabled, with the locked text), the meta screens, the
// settings, credits and change log, the community page, quit and the version. Its decisions are the
// core main-menu model's; this view draws them and forwards input.
#include <array>
#include <memory>

#include "core/screens/main_menu.h"
#include "game/screen.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"

namespace hx::game {

inline constexpr const char* COMMUNITY_URL = "https://hexstead.invalid/community";

class MainMenuScreen : public Screen {
  public:
    static constexpr const char* DOT = "assets/ui/dot.png";
    static constexpr const char* DOT_FILLED = "assets/ui/dot_filled.png";
    // The column of the title and the menu's page, from the left edge.
    static constexpr float SIDE_LEFT = 90;
    static constexpr float SIDE_WIDTH = 880;

    explicit MainMenuScreen(ScreenRouter& router);

    MainMenu& model() { return *model_; }
    UiButton* play_button() const { return play_; }
    engine::Control* default_focus() const override;
    UiButton* previous_button() const { return previous_; }
    UiButton* next_button() const { return next_; }
    TrLabel* description() const { return description_; }
    // A button by its name ("settings", "credits", "changelog", "achievements", "monthly", "renown",
    // "community", "quit", "version"); nullptr for none.
    UiButton* button(const std::string& name) const;
    bool dot_filled(int mode) const { return dots_filled_[static_cast<std::size_t>(mode)]; }

    void select(int mode);
    // Previous (-1) or next (+1) mode, wrapping; nothing once a change was asked for.
    void cycle(int step);
    void input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;

  protected:
    void on_ready() override;
    void entering(bool on) override;

  private:
    void refresh();
    // Only the title is open over the menu (or nothing): the scene may move.
    bool title_open() const;
    void after_navigation(bool requested);
    UiButton* add_button(engine::Control* parent, const char* name, const char* key, engine::Vec2 size);

    std::unique_ptr<MainMenu> model_;
    UiButton* play_ = nullptr;
    UiButton* previous_ = nullptr;
    UiButton* next_ = nullptr;
    TrLabel* description_ = nullptr;
    std::vector<UiButton*> buttons_;
    std::array<bool, MENU_MODE_COUNT> dots_filled_{};
    bool entering_ = false;
};

}  // namespace hx::game
