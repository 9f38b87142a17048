#pragma once
// The tooltip of an artifact icon: for a category icon (saga or settlement) a titled list of the game
// record's artifacts of that type, in the order held; for a single artifact (the blessings, the curses)
// its name and effect text. Filled once when made.
#include <optional>
#include <string>
#include <vector>

#include "game/artifacts/artifact_panel.h"
#include "game/artifacts/tooltip_panel.h"
#include "game/ui/translated.h"

namespace hx {
class Data;
}

namespace hx::game {

class ArtifactTooltip : public TooltipPanel {
  public:
    // A category (FX_TYPE_SAGA, FX_TYPE_SETTLEMENT) or else the name of one artifact of the game record.
    ArtifactTooltip(const Data& data, std::optional<int> category, const std::string& key);

    const std::string& title_key() const { return title_key_; }
    const std::vector<ArtifactPanel*>& panels() const { return panels_; }
    bool effects_shown() const { return effects_->is_visible(); }
    const std::string& effects_text() const { return effects_text_; }

  private:
    std::string title_key_;
    std::string effects_text_;
    std::vector<ArtifactPanel*> panels_;
    TrRichLabel* effects_ = nullptr;
};

}  // namespace hx::game
