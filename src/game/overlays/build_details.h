#pragma once
// The building details panel: name, category (tinted with its colour), narrative, the terrains it may
// stand on, its effects and, for a producer standing on the given tile, the yield box with the marker
// whose tooltip breaks the yield down. Shared by the build and raze overlays and the building tooltips.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/model/cube.h"
#include "engine/widgets/button.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/artifacts/tooltip_panel.h"
#include "game/ui/translated.h"

namespace hx {
class Data;
}

namespace hx::game {

// The small mark beside the yield: its tooltip holds the breakdown lines. Reached by the pointer and
// by the focus.
class BreakdownMarker : public engine::Button, public TooltipHost {
  public:
    BreakdownMarker();
    void set_lines(const std::vector<std::string>& lines);
    void show_tooltip() override;
    void hide_tooltip() override;
    bool tooltip_shown() const override { return panel_->tooltip_shown(); }
    TooltipPanel* panel() const { return panel_; }
    void draw(engine::DrawList& list) override;

  protected:
    void on_mouse_enter() override;
    void on_focus_enter() override;
    void on_focus_exit() override;

  private:
    TooltipPanel* panel_ = nullptr;
    TrRichLabel* text_ = nullptr;
};

class BuildingDetails : public engine::VBoxContainer {
  public:
    // Bog, glacier, woodland, highland, grassland, sea: the terrain row's order.
    static const std::array<int, 6>& terrain_row();

    explicit BuildingDetails(const Data& data);

    // Fills the panel for the building; with a cube whose tile holds that very building, the yield box
    // shows too.
    void hydrate(std::optional<Cube> cube, const std::string& key);

    const std::string& key() const { return key_; }
    const std::string& category_key() const { return category_->key(); }
    engine::Color category_color() const { return category_->color(); }
    bool terrain_visible(std::size_t i) const { return terrains_[i]->is_visible(); }
    const std::string& effects_text() const { return effects_text_; }
    bool yield_shown() const { return yield_box_->is_visible(); }
    const std::string& yield_text() const { return yield_text_; }
    BreakdownMarker* marker() const { return marker_; }
    const std::vector<std::string>& breakdown() const { return breakdown_; }

  private:
    const Data& data_;
    std::string key_;
    TrLabel* name_ = nullptr;
    TrLabel* category_ = nullptr;
    TrLabel* desc_ = nullptr;
    std::array<engine::TextureRect*, 6> terrains_{};
    TrRichLabel* effects_ = nullptr;
    engine::HBoxContainer* yield_box_ = nullptr;
    TrRichLabel* yield_ = nullptr;
    BreakdownMarker* marker_ = nullptr;
    std::string effects_text_;
    std::string yield_text_;
    std::vector<std::string> breakdown_;
};

// The fixed four-line effects text of a producer (its harvest, the vacant land, the quality header and
// the quality harvest); empty for a building without a yield.
std::string producer_effects_text(const std::string& key);

}  // namespace hx::game
