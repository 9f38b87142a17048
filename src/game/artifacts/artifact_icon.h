#pragma once
// An artifact icon of the top bar: a category icon (saga or settlement effects) or the icon of one
// artifact (the blessings, the curses) on a plate tinted by its kind. It bounces in when made, grows
// for a moment when another artifact of its category arrives, shrinks away when removed, and opens its
// tooltip on the pointer or the focus, so the keyboard and the controller reach it too.
#include <optional>
#include <string>

#include "engine/animation.h"
#include "engine/geometry.h"
#include "engine/texture.h"
#include "engine/widgets/button.h"
#include "game/artifacts/artifact_tooltip.h"
#include "game/artifacts/tooltip_panel.h"

namespace hx {
class Data;
}

namespace hx::game {

class ArtifactIcon : public engine::Button, public TooltipHost {
  public:
    static constexpr float SIZE = 72;
    static constexpr double ENTER_SECONDS = 1.0;
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double REMOVE_SECONDS = 1.0;
    static constexpr const char* SAGA_ICON = "assets/icons/icon_saga_fx.png";
    static constexpr const char* SETTLEMENT_ICON = "assets/icons/icon_settlement_fx.png";

    // A category icon (FX_TYPE_SAGA or FX_TYPE_SETTLEMENT).
    static std::unique_ptr<ArtifactIcon> category(const Data& data, int type);
    // The icon of one artifact of the game record, by its name.
    static std::unique_ptr<ArtifactIcon> single(const Data& data, const std::string& key);

    std::optional<int> category_type() const { return category_; }
    const std::string& key() const { return key_; }
    engine::Color plate_color() const { return plate_; }
    engine::Color icon_tint() const { return tint_; }
    const std::string& icon_path() const { return icon_path_; }

    void bounce_enter();
    void bounce_grow();
    // Shrinks away, then frees itself.
    void remove();
    bool removing() const { return removing_; }
    engine::AnimationPlayer& animations() { return *animations_; }

    void show_tooltip() override;
    void hide_tooltip() override;
    bool tooltip_shown() const override { return tooltip_ && tooltip_->tooltip_shown(); }
    ArtifactTooltip* tooltip() const { return tooltip_.get(); }

    void draw(engine::DrawList& list) override;

  protected:
    void on_ready() override;
    void on_mouse_enter() override;
    void on_focus_enter() override;
    void on_focus_exit() override;

  private:
    ArtifactIcon(const Data& data, std::optional<int> category, std::string key);

    const Data& data_;
    std::optional<int> category_;
    std::string key_;
    std::string icon_path_;
    std::shared_ptr<engine::Texture> texture_;
    engine::Color plate_;
    engine::Color tint_ = engine::Color::white();
    engine::AnimationPlayer* animations_ = nullptr;
    engine::Ref<ArtifactTooltip> tooltip_;
    bool removing_ = false;
};

}  // namespace hx::game
