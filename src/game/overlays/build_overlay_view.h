#pragma once
// The build overlay as the player sees it: the tile's terrain as its title, one toggle per building the
// tile offers (tinted with its category colour, faded when it cannot be built now, marked when its count
// limit is reached), the details of the selected one, its cost, the hint that says why it cannot be
// built, and the build button. Everything it shows and does is decided by the core BuildOverlay model.
#include <memory>
#include <vector>

#include "core/screens/build_overlay.h"
#include "core/signal.h"
#include "engine/widgets/button.h"
#include "engine/widgets/rich_text_label.h"
#include "game/overlays/build_cost.h"
#include "game/overlays/build_details.h"
#include "game/overlays/ui_overlay.h"
#include "game/view_table.h"

namespace hx::game {

// One building of the offer: its icon, tinted with the category colour, and the limit marker.
class BuildingButton : public UiButtonToggle {
  public:
    static constexpr float SIZE = 104;
    // How much of the amber board shows round a chosen plate, and how far inside the button the
    // focus ring is drawn (so that it stays clear of its neighbours).
    static constexpr float CHOSEN_RIM = 7;
    static constexpr float RING_INSET = 4;
    static constexpr const char* LIMIT_MARKER = "assets/icons_tile/build.png";
    explicit BuildingButton(const BuildButton& model);
    bool limit_marker_shown() const { return marker_ != nullptr; }
    engine::Color tint() const { return tint_; }
    void draw(engine::DrawList& list) override;

  private:
    engine::Color tint_;
    engine::TextureRect* icon_ = nullptr;
    engine::TextureRect* marker_ = nullptr;
};

// The title row the build and raze overlays share: terrain icon in its colour, high-quality mark.
void add_tile_header(engine::Control* parent, const TileHeader& header);

class BuildOverlayView : public UiOverlay {
  public:
    // params: [cube] as the request carries it.
    BuildOverlayView(ScreenRouter& router, Json params);

    const BuildOverlay& model() const { return *model_; }
    const std::vector<BuildingButton*>& buttons() const { return buttons_; }
    // The keys or buttons of "ui_cycle_left" and "ui_cycle_right", either side of the offer.
    const std::vector<InputIcon*>& cycle_icons() const { return cycle_icons_; }
    BuildingDetails* details() const { return details_; }
    CostWidget* cost() const { return cost_; }
    const std::string& hint_text() const { return hint_->text(); }
    UiButton* build_button() const { return build_; }

    void build();
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void opened() override;

  private:
    void select(std::size_t index);
    void refresh();
    // The construction steps of the tutorial: the details, then the build button, which the overlay
    // presses itself once the pointing step has closed.
    void ask_tutorial();

    std::unique_ptr<BuildOverlay> model_;
    std::shared_ptr<engine::ButtonGroup> group_ = std::make_shared<engine::ButtonGroup>();
    std::vector<BuildingButton*> buttons_;
    std::vector<InputIcon*> cycle_icons_;
    BuildingDetails* details_ = nullptr;
    CostWidget* cost_ = nullptr;
    engine::RichTextLabel* hint_ = nullptr;
    UiButton* build_ = nullptr;
    bool pointing_at_build_ = false;
    Connection tutorial_;
};

// The cube of an overlay request's parameter list [cube] (a cube as [x, y, z]); the origin when absent.
Cube cube_param(const nlohmann::ordered_json& params);

}  // namespace hx::game

namespace hx::game {
// The views of the "build" and "raze" requests, with how each is staged, for the view table.
std::vector<OverlayEntry> construction_overlay_views();
}  // namespace hx::game
