#pragma once
// Every artifact in force: the running settlement's while one is played, otherwise the saga's (the
// artifacts screen between two settlements). Filled once when made; a label says when there is none.
#include <vector>

#include "engine/widgets/containers.h"
#include "game/artifacts/artifact_panel.h"
#include "game/ui/translated.h"

namespace hx {
class Data;
class Logic;
}  // namespace hx

namespace hx::game {

class ArtifactList : public engine::VBoxContainer {
  public:
    ArtifactList(const Data& data, const Logic& logic);

    const std::vector<ArtifactPanel*>& panels() const { return panels_; }
    bool no_effects_shown() const { return empty_->is_visible(); }

  private:
    std::vector<ArtifactPanel*> panels_;
    TrLabel* empty_ = nullptr;
};

}  // namespace hx::game
