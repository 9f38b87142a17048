#pragma once
// Where and how lasting state is kept: the save files' names and the pass phrase that seals them.
#include <string_view>

namespace hx::Config {

// The same for every save file. It ships inside every copy of the game, so it keeps casual edits out
// and lets a damaged file be told apart; it is no secret.
inline constexpr std::string_view save_pass_phrase = "q7vx2rk9";

inline constexpr std::string_view profile_file = "v2_profile.bin";
inline constexpr std::string_view saga_file = "v2_saga.bin";
inline constexpr std::string_view single_file = "v2_single.bin";
inline constexpr std::string_view daily_file = "v2_daily.bin";
inline constexpr std::string_view gauntlet_file = "gauntlet.bin";
inline constexpr std::string_view settings_file = "config.cfg";

}  // namespace hx::Config
