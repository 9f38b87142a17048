#pragma once
// The tutorial's steps that explain something, each with its text; the three steps missing here are
// pointing steps, in which the player presses the highlighted control itself.
#include <array>
#include <string_view>
#include <utility>

#include "core/config/enums.h"

namespace hx::Config {

inline constexpr std::array<std::pair<int, std::string_view>, 20> tutorials{{
    {TUTORIAL_SAGA, "T_TUTORIAL_NEW_SAGA"},
    {TUTORIAL_SAGA_REGION, "T_TUTORIAL_SAGA_REGION"},
    {TUTORIAL_SAGA_LANDMARK, "T_TUTORIAL_SAGA_LANDMARK"},
    {TUTORIAL_HEART, "T_TUTORIAL_HEART"},
    {TUTORIAL_TIME, "T_TUTORIAL_TIME"},
    {TUTORIAL_GAIN, "T_TUTORIAL_GAIN"},
    {TUTORIAL_HOMESTEAD, "T_TUTORIAL_HOMESTEAD"},
    {TUTORIAL_UPGRADE, "T_TUTORIAL_UPGRADE"},
    {TUTORIAL_CONSTRUCTION, "T_TUTORIAL_CONSTRUCTION"},
    {TUTORIAL_CONSTRUCTION_MENU, "T_TUTORIAL_CONSTRUCTION_MENU"},
    {TUTORIAL_EXPLORATION, "T_TUTORIAL_EXPLORATION"},
    {TUTORIAL_EXPLORATION_UNIQUE, "T_TUTORIAL_UNIQUE"},
    {TUTORIAL_PAUSE, "T_TUTORIAL_PAUSE"},
    {TUTORIAL_EXPLORATION_FINISHED, "T_TUTORIAL_EXPLORATION_FINISHED"},
    {TUTORIAL_WINTER, "T_TUTORIAL_WINTER"},
    {TUTORIAL_WORKERS, "T_TUTORIAL_WORKERS"},
    {TUTORIAL_WINTER_REMINDER, "T_TUTORIAL_WINTER_REMINDER"},
    {TUTORIAL_WINTER_ROLL, "T_TUTORIAL_WINTER_ROLL"},
    {TUTORIAL_UPGRADE_COMPLETE, "T_TUTORIAL_UPGRADE_COMPLETE"},
    {TUTORIAL_MASTERIES, "T_TUTORIAL_MASTERIES"},
}};

// The text key of a step; empty for a pointing step or a step past the end.
constexpr std::string_view tutorial_text(int step) {
    for (const auto& [s, key] : tutorials)
        if (s == step) return key;
    return {};
}

}  // namespace hx::Config
