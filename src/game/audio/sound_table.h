#pragma once
// Which file each sound key plays: one name, or several variants drawn at random. Names are files of
// assets/sfx/ without their .wav. Shared with the tone generator, so every key has a file to play.
#include <string_view>
#include <vector>

namespace hx::game {

struct SoundEntry {
    std::string_view key;
    std::vector<std::string_view> files;  // one sound, or the variants
};

inline const std::vector<SoundEntry>& sound_table() {
    static const std::vector<SoundEntry> table{
        {"TERRAIN_HOMESTEAD", {"homestead"}},
        {"TERRAIN_GRASSLAND", {"grassland_1", "grassland_2"}},
        {"TERRAIN_WOODLAND", {"woodland_1", "woodland_2"}},
        {"TERRAIN_HIGHLAND", {"highland_1", "highland_2"}},
        {"TERRAIN_SEA", {"sea_1", "sea_2"}},
        {"TERRAIN_BOG", {"bog_1", "bog_2"}},
        {"TERRAIN_GLACIER", {"glacier_1", "glacier_2"}},
        {"click", {"click_1", "click_2", "click_3", "click_4"}},
        {"page_turn", {"page_turn"}},
        {"page_turn_back", {"page_turn_back"}},
        {"title_transition", {"title_transition"}},
        {"event", {"event"}},
        {"blessing", {"blessing"}},
        {"curse", {"curse"}},
        {"landmark", {"landmark"}},
        {"construction", {"begin_construction"}},
        {"explore", {"begin_exploration"}},
        {"upgrade_started", {"upgrade_started"}},
        {"upgrade_completed_1", {"upgrade_completed_1"}},
        {"upgrade_completed_2", {"upgrade_completed_2"}},
        {"upgrade_completed_3", {"upgrade_completed_3"}},
        {"upgrade_completed_4", {"upgrade_completed_4"}},
        {"disabled", {"disabled"}},
        {"raze", {"raze"}},
        {"yield", {"yield"}},
        {"artifact_gained", {"artifact_gained"}},
        {"artifact_lost", {"artifact_lost"}},
        {"unlock_various", {"artifact_gained"}},
        {"winter_bell", {"winter_bell"}},
        {"winter_roll", {"winter_roll"}},
        {"winter_won", {"winter_won"}},
        {"winter_lost", {"winter_lost"}},
        {"settlement_successful", {"settlement_successful"}},
        {"settlement_failed", {"settlement_failed"}},
        {"saga_successful", {"saga_successful"}},
        {"mastery_0", {"mastery_0"}},
        {"mastery_1", {"mastery_1"}},
        {"mastery_2", {"mastery_2"}},
        {"renown_spend", {"renown_spend"}},
        {"clan_0", {"clan_shield_1"}},
        {"clan_1", {"clan_shield_2"}},
        {"clan_2", {"clan_shield_3"}},
        {"clan_3", {"clan_shield_4"}},
        {"clan_4", {"clan_shield_5"}},
        {"clan_5", {"clan_shield_6"}},
        {"clan_6", {"clan_shield_7"}},
        {"clan_7", {"clan_shield_8"}},
        {"tile_appear", {"tile_appear"}},
    };
    return table;
}

// The music that is not a region's: asset paths as the content names them. A region's summer track is
// its `music` field of the region table.
inline constexpr std::string_view MUSIC_TITLE = "assets/music/title.mp3";
inline constexpr std::string_view MUSIC_SAGA = "assets/music/saga.mp3";
inline constexpr std::string_view MUSIC_WINTER = "assets/music/winter.mp3";
inline constexpr std::string_view MUSIC_BRIDGE = "assets/music/bridge.mp3";
inline constexpr std::string_view MUSIC_TOLL = "assets/music/bridge_winter.mp3";
inline constexpr std::string_view MUSIC_NOISE = "assets/music/bridge_winter_noise.mp3";

}  // namespace hx::game
