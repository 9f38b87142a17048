#pragma once
// Pieces the challenge screens share: the framed panel for the drawn clan (its icon, "name – nick"
// and its effects), a framed effects panel under a heading (the daily trial, the gauntlet's
// modifiers), and a framed column that holds them.
#include <string>

#include "core/model/effects.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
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

class ClanPanel : public FramedColumn {
  public:
    ClanPanel();
    void set_clan(int clan);
    int clan() const { return clan_; }
    TrLabel* headline() const { return headline_; }
    TrRichLabel* effects() const { return effects_; }

  private:
    int clan_ = -1;
    engine::TextureRect* icon_ = nullptr;
    TrLabel* headline_ = nullptr;
    TrRichLabel* effects_ = nullptr;
};

class EffectsPanel : public FramedColumn {
  public:
    EffectsPanel(std::string heading_key, const EffectRecord* effects);
    void set_effects(const EffectRecord* effects);
    TrLabel* heading() const { return heading_; }
    TrRichLabel* text() const { return text_; }

  private:
    TrLabel* heading_ = nullptr;
    TrRichLabel* text_ = nullptr;
};

// A region's name on its own line, for the panels that name where a challenge is played.
TrLabel* add_region_line(engine::Control* parent, int region);

}  // namespace hx::game
