#pragma once
// The bottom bar of the settlement: the explorers and builders at work, the explored tiles and the
// buildings, and the pause, menu, tile-overlay, speed and tooltip buttons, in that focus order. Every
// button is also reachable by its own input action ("ui_pause", "ui_cycle_speed"). It changes nothing
// itself: it asks Logic and Settings.
#include <array>
#include <vector>

#include "core/signal.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/ui/input_icon.h"
#include "game/ui/ui_button.h"

namespace hx {
class Data;
class Logic;
class Settings;
}  // namespace hx

namespace hx::game {

// One worker: shown while the settlement has that many, faded while at work.
class WorkerIcon : public engine::TextureRect {
  public:
    explicit WorkerIcon(bool builder);
    void draw(engine::DrawList& list) override;

  private:
    bool builder_;
};

// A bar button: a picture instead of a text. Until its picture exists it draws a plain glyph of its
// own, so the bar is readable with any art.
class IconButton : public UiButton {
  public:
    enum class Glyph { NONE, PAUSE, RESUME, MENU, TOOLTIPS };
    IconButton();
    void set_icon(const std::string& path, Glyph fallback = Glyph::NONE);
    const std::string& icon() const { return icon_path_; }
    void draw(engine::DrawList& list) override;

  private:
    engine::TextureRect* picture_ = nullptr;
    std::string icon_path_;
    Glyph glyph_ = Glyph::NONE;
};

class BottomBar : public engine::Control {
  public:
    static constexpr float HEIGHT = 110;
    static constexpr int SHOWN_WORKERS = 5;
    static constexpr const char* EXPLORER_ICON = "assets/icons/icon_explorer.png";
    static constexpr const char* BUILDER_ICON = "assets/icons/icon_builder.png";
    static constexpr const char* PAUSE_ICON = "assets/icons/icon_pause.png";
    static constexpr const char* RESUME_ICON = "assets/icons/icon_play.png";
    static constexpr const char* MENU_ICON = "assets/icons/icon_menu.png";
    static constexpr const char* OVERLAY_ON_ICON = "assets/icons/icon_toggle_on.png";
    static constexpr const char* OVERLAY_OFF_ICON = "assets/icons/icon_toggle_off.png";
    static constexpr const char* TOOLTIPS_ICON = "assets/icons/icon_tooltips.png";

    BottomBar(Data& data, Logic& logic, Settings& settings);

    IconButton* pause_button() const { return pause_; }
    IconButton* menu_button() const { return menu_; }
    IconButton* overlay_button() const { return overlay_; }
    IconButton* speed_button() const { return speed_; }
    IconButton* tooltips_button() const { return tooltips_; }
    engine::Control* workers_panel() const { return workers_; }
    // The keys or buttons shown on the buttons that have one: pause, menu, speed, tooltips.
    const std::vector<InputIcon*>& input_icons() const { return input_icons_; }
    // Icon i of the explorers or the builders: shown, and its opacity.
    const WorkerIcon* explorer(int i) const { return explorers_[static_cast<std::size_t>(i)]; }
    const WorkerIcon* builder(int i) const { return builders_[static_cast<std::size_t>(i)]; }
    const std::string& explored_text() const { return explored_->text(); }
    const std::string& buildings_text() const { return buildings_->text(); }
    // "pause" or "resume", as the pause button last played.
    const std::string& pause_look() const { return pause_look_; }

    void toggle_pause();
    void open_menu();
    void toggle_tile_overlays();
    void cycle_speed();
    void cycle_tooltips();

    void unhandled_input(engine::InputEvent& event) override;
    void draw(engine::DrawList& list) override;
    void layout_children() override;

  private:
    void refresh_workers();
    void refresh_counts();
    void refresh_speed_icon();
    void refresh_pause_icon();
    void maybe_tutorial();

    Data& data_;
    Logic& logic_;
    Settings& settings_;
    engine::HBoxContainer* row_ = nullptr;
    engine::HBoxContainer* workers_ = nullptr;
    std::array<WorkerIcon*, SHOWN_WORKERS> explorers_{};
    std::array<WorkerIcon*, SHOWN_WORKERS> builders_{};
    engine::Label* explored_ = nullptr;
    engine::Label* buildings_ = nullptr;
    IconButton* pause_ = nullptr;
    IconButton* menu_ = nullptr;
    IconButton* overlay_ = nullptr;
    IconButton* speed_ = nullptr;
    IconButton* tooltips_ = nullptr;
    std::vector<InputIcon*> input_icons_;
    std::string pause_look_;
    bool tutorial_ = false;
    std::vector<Connection> connections_;
};

}  // namespace hx::game
