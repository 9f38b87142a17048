#pragma once
// The overlays that tell what an explored tile held: an event (its name, story, icon and sound by its
// trigger, and its effects when it has any), a curiosity (the effects of its artifact) and the
// region's landmark (its name, story and saga effects). Each has one continue button, focused when it
// appears, that closes it.
#include <string>

#include "core/model/effects.h"
#include "game/overlays/event_flourish.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class ExplorationOverlay : public PanelOverlay {
  public:
    ExplorationOverlay(ScreenRouter& router, std::string key, Json params, std::string title_key);

    UiButton* continue_button() const { return continue_; }
    TrLabel* description() const { return desc_; }
    TrRichLabel* effects_text() const { return effects_; }
    engine::TextureRect* icon() const { return icon_; }

  protected:
    void opened() override;
    // Only continue closes these panels.
    void back_action() override {}
    void set_icon(const std::string& path);
    void set_description(const std::string& key);
    void set_effects(const EffectRecord* fx);
    // The overlay's sound as it appears.
    std::string sound;

  private:
    void go_on();
    engine::TextureRect* icon_ = nullptr;
    engine::TextureRect* backdrop_icon_ = nullptr;
    TrLabel* desc_ = nullptr;
    TrRichLabel* effects_ = nullptr;
    UiButton* continue_ = nullptr;
};

class EventOverlayView : public ExplorationOverlay {
  public:
    EventOverlayView(ScreenRouter& router, Json params);
    const std::string& event_key() const { return event_; }
    // The event has a trigger: a flourish plays before the panel shows.
    static bool has_flourish(const Json& params);
    // The flourish that still plays; nullptr once the panel shows.
    EventFlourish* flourish() const { return flourish_.get(); }

  protected:
    void opened() override;

  private:
    std::string event_;
    engine::Ref<EventFlourish> flourish_;
};

}  // namespace hx::game
