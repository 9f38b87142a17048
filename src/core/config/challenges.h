#pragma once
// The set-ups of the two challenge modes: the daily trials (one drawn by index each day) and the
// fixed modifiers shown for every mission of the weekly gauntlet.
#include <string_view>
#include <vector>

#include "core/config/table.h"
#include "core/model/effects.h"

namespace hx {

struct GauntletSetup {
    EffectRecord effects;

    friend bool operator==(const GauntletSetup&, const GauntletSetup&) = default;
    template <class V>
    void fields(V&& v) {
        v("effects", effects);
    }
};

namespace Config {

inline constexpr int daily_count = 11;
inline constexpr std::string_view daily_artifact_name = "T_UI_DAILY_TRIAL";
inline constexpr std::string_view daily_artifact_icon = "assets/icons_artifact/daily_trial.png";

// Each element is the settlement artifact a daily challenge adds at its start.
const std::vector<Artifact>& daily_table();
inline constexpr TableView<Artifact, &daily_table> daily{};

const GauntletSetup& gauntlet();

}  // namespace Config
}  // namespace hx
