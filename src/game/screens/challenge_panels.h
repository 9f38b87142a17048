#pragma once
// Pieces the challenge screens share: a framed column, and the buttons that name what a challenge is
// played with (its region, its clan, its effects). Each shows its picture and name and explains
// itself in a tooltip when it has the focus or the pointer, so the arrows, a pad and the mouse all
// reach every explanation.
#include <string>

#include "core/model/effects.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/artifacts/tooltip_button.h"
#include "game/ui/translated.h"

namespace hx::game {

// A column on a dark paper-edged frame.
class FramedColumn : public engine::MarginContainer {
  public:
    FramedColumn();
    engine::VBoxContainer* column() const { return column_; }
    void draw(engine::DrawList& list) override;

  private:
    engine::VBoxContainer* column_ = nullptr;
};

// The face the challenge buttons share: a picture on the left, the name beside it.
class ChallengeFace {
  public:
    static constexpr float WIDTH = 760;
    static constexpr float HEIGHT = 96;
    static constexpr float ICON = 72;

    void attach(UiButton& button);
    void set_icon(const std::string& path);
    engine::TextureRect* icon() const { return icon_; }

  private:
    engine::TextureRect* icon_ = nullptr;
};

// The drawn clan: its shield and "name – nick"; the tooltip repeats the name and gives its effects.
class ClanButton : public UiButtonTooltip {
  public:
    ClanButton();
    void set_clan(int clan);
    int clan() const { return clan_; }
    const ChallengeFace& face() const { return face_; }

  private:
    int clan_ = -1;
    ChallengeFace face_;
};

// A heading (the daily trial, the gauntlet's modifiers) whose tooltip holds the effects it adds.
class EffectsButton : public UiButtonTooltip {
  public:
    EffectsButton(std::string heading_key, std::string icon, const EffectRecord* effects);
    void set_effects(const EffectRecord* effects);

  private:
    ChallengeFace face_;
};

// Where the challenge is played: the region's name, its details panel in the tooltip.
class RegionButton : public UiButtonTooltipRegion {
  public:
    explicit RegionButton(int region);
    void set_region(int region);

  private:
    ChallengeFace face_;
};

}  // namespace hx::game
