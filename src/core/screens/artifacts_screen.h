#pragma once
// The artifacts screen ("fx") between the saga map and the next clan choice: the artifacts the saga
// carries, read from the saga record since no settlement is running.
#include <vector>

#include "core/model/effects.h"

namespace hx {

class Data;
class Logic;

class ArtifactsScreen {
  public:
    ArtifactsScreen(Data& data, Logic& logic);

    // The saga's artifacts in the order they were gained.
    const std::vector<Artifact>& artifacts() const { return artifacts_; }

    bool on_continue();  // to the clan screen
    bool on_back();      // to the saga screen
    bool buttons_enabled() const { return enabled_; }

  private:
    Logic& logic_;
    std::vector<Artifact> artifacts_;
    bool enabled_ = true;
};

}  // namespace hx
