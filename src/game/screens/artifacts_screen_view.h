#pragma once
// The artifacts screen ("fx") between the saga map and the next clan choice: every artifact the saga
// carries, with its icon, name and effects, then continue (to the clan) and back (to the map). The
// core artifacts model decides; this draws it and forwards input.
#include <memory>
#include <vector>

#include "core/screens/artifacts_screen.h"
#include "game/screens/saga_flow_page.h"

namespace hx::game {

class ArtifactsScreenView : public SagaFlowPage {
  public:
    explicit ArtifactsScreenView(ScreenRouter& router);

    ArtifactsScreen& model() { return *model_; }
    // One row per artifact, in the saga's order.
    const std::vector<engine::Control*>& rows() const { return rows_; }

  protected:
    void on_back() override;
    void on_main() override;

  private:
    std::unique_ptr<ArtifactsScreen> model_;
    std::vector<engine::Control*> rows_;
};

}  // namespace hx::game
