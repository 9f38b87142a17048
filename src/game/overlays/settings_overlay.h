#pragma once
// The settings: language, the player's name, the three volumes, full screen and the six automatic
// pauses. Every change goes through Settings.save at once (so config.cfg always holds it); the name
// goes into the profile when the overlay has closed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text_field.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class SettingsOverlay : public PanelOverlay {
  public:
    struct Volume {
        const char* key;    // of the "audio" section
        const char* label;  // translation key
        engine::Slider* slider = nullptr;
        engine::Label* value = nullptr;
    };
    struct PauseToggle {
        const char* key;  // of the "gameplay" section
        const char* label;
        UiButton* button = nullptr;
    };

    explicit SettingsOverlay(ScreenRouter& router);

    // One entry per language of the list, in its order (entry 0 is the system's or the store's).
    const std::vector<UiButtonToggle*>& languages() const { return languages_; }
    std::array<Volume, 3>& volumes() { return volumes_; }
    std::array<PauseToggle, 6>& pauses() { return pauses_; }
    UiButton* fullscreen() const { return fullscreen_; }
    engine::TextField* name_field() const { return name_; }
    bool name_changed() const { return name_changed_; }

    // The name field's rule: letters A to Z, a to z and digits only.
    static std::string filter_name(const std::string& text);
    // A level as a whole percentage (rounded down), written as the language on display writes it.
    static std::string percent(double level);
    // Whether a profile's name is the one every new profile has (or none at all).
    static bool is_default_name(const std::string& name);

    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void backdrop_released() override { close(); }
    void closed() override;

  private:
    engine::Control* build_language_list(engine::Control* parent);
    void build_volumes(engine::Control* parent);
    void build_toggles(engine::Control* window_column, engine::Control* parent);
    void on_name_edited(const std::string& text);
    // The texts that are no translation key: the name's hint and the volume figures.
    void retranslate();

    std::vector<UiButtonToggle*> languages_;
    std::shared_ptr<engine::ButtonGroup> language_group_;
    std::array<Volume, 3> volumes_{{{"volume_master", "T_UI_VOLUME_MASTER"},
                                    {"volume_music", "T_UI_VOLUME_MUSIC"},
                                    {"volume_sound", "T_UI_VOLUME_SOUND"}}};
    std::array<PauseToggle, 6> pauses_{{{"pause_winter", "T_UI_PAUSE_WINTER"},
                                        {"pause_event", "T_UI_PAUSE_EVENT"},
                                        {"pause_harvest", "T_UI_PAUSE_HARVEST"},
                                        {"pause_exploration", "T_UI_PAUSE_EXPLORATION"},
                                        {"pause_construction", "T_UI_PAUSE_CONSTRUCTION"},
                                        {"pause_upgrade", "T_UI_PAUSE_UPGRADE"}}};
    UiButton* fullscreen_ = nullptr;
    Connection settings_changed_;
    void sync_toggles();
    engine::TextField* name_ = nullptr;
    Connection language_switched_;
    bool name_changed_ = false;
    bool filtering_ = false;
};

}  // namespace hx::game
