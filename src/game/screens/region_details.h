#pragma once
// The region details panel: a region's name and story, its main terrain (the tinted biome icon and
// the terrain's name), its six skulls of difficulty, and what its landmark grants the saga. Used by
// the region screen and the region tooltip.
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/ui/translated.h"

namespace hx::game {

class RegionDetails : public engine::VBoxContainer {
  public:
    static constexpr const char* SKULL = "assets/icons/icon_skull.png";
    static constexpr int SKULLS = 6;

    RegionDetails();
    void set_region(int region);
    int region() const { return region_; }

    TrLabel* name() const { return name_; }
    TrLabel* terrain_name() const { return terrain_; }
    TrRichLabel* landmark_line() const { return landmark_; }
    // Skulls at full opacity: the region's difficulty.
    int full_skulls() const;

    // The paper behind the details, on by default; a tooltip's own panel is the paper there.
    void set_backdrop(bool on) { backdrop_ = on; }
    bool backdrop() const { return backdrop_; }
    void draw(engine::DrawList& list) override;

  private:
    int region_ = -1;
    bool backdrop_ = true;
    TrLabel* name_ = nullptr;
    TrLabel* desc_ = nullptr;
    engine::TextureRect* biome_ = nullptr;
    TrLabel* terrain_ = nullptr;
    engine::HBoxContainer* skulls_ = nullptr;
    TrRichLabel* landmark_ = nullptr;
};

}  // namespace hx::game
