#pragma once
// Fixed rules of the game: timing and scoring constants, the globals table (the default of every rule
// value that effects can change) and the small lookup tables. Nothing writes to these.
#include <array>
#include <string_view>

#include "core/config/enums.h"
#include "core/config/rule_values.h"

namespace hx::Config {

inline constexpr std::string_view version = HEXSTEAD_VERSION;
inline constexpr int tile_width = 256;
inline constexpr int tile_height = 208;
inline constexpr double time_per_turn = 5.0;
inline constexpr int upgrade_time = 5;
inline constexpr int upgrade_victory = 4;
inline constexpr std::array<double, 6> saga_renown_multiplier{1, 1.5, 2, 2.5, 3, 3.5};
// A saga is over once six regions are settled (won) or three settlements failed (lost or abandoned).
inline constexpr int saga_regions_to_win = 6;
inline constexpr int saga_failures_to_lose = 3;
constexpr bool saga_over(int won, int failed) {
    return won >= saga_regions_to_win || failed >= saga_failures_to_lose;
}
// The missions of one gauntlet attempt.
inline constexpr int gauntlet_missions = 3;
inline constexpr double winter_min_percentage_of_max = 0.75;
inline constexpr double winter_multiple_of_production = 0.5;

struct Speed {
    double speed;
    std::string_view icon;
};
inline constexpr std::array<Speed, 3> speeds{{
    {0.5, "assets/icons/icon_game_speed_slow.png"},
    {1.0, "assets/icons/icon_game_speed_normal.png"},
    {2.0, "assets/icons/icon_game_speed_fast.png"},
}};

// Row 0 stands for the platform's or the system's language.
struct Locale {
    std::string_view key;
    std::string_view api;
    std::string_view name;
};
inline constexpr std::array<Locale, 13> locales{{
    {"", "", ""},
    {"en", "english", "English"},
    {"de", "german", "Deutsch"},
    {"fr", "french", "Français"},
    {"zh", "schinese", "简体中文"},
    {"zh_HK", "tchinese", "繁體中文（香港）"},
    {"ru", "russian", "Русский"},
    {"ja", "japanese", "日本語"},
    {"pt", "brazilian", "Português (Brasil)"},
    {"es", "spanish", "Español"},
    {"tr", "turkish", "Türkçe"},
    {"is", "", "Íslenska"},
    {"it", "italian", "Italiano"},
}};

// The translation key of each cancellable or shown action, by status type.
struct ActionLabel {
    int status;
    std::string_view key;
};
inline constexpr std::array<ActionLabel, 4> labels{{
    {STATUS_EXPLORING, "T_ACTION_EXPLORATION"},
    {STATUS_BUILDING, "T_ACTION_CONSTRUCTION"},
    {STATUS_UPGRADING, "T_ACTION_UPGRADE"},
    {STATUS_RAZING, "T_ACTION_RAZE"},
}};
// "" when the status has no label.
constexpr std::string_view label_of(int status) {
    for (const auto& l : labels)
        if (l.status == status) return l.key;
    return {};
}

inline constexpr std::array<std::string_view, 5> homestead_labels{
    "T_BUILDING_HOMESTEAD", "T_BUILDING_FARMSTEAD", "T_BUILDING_MEAD_HALL", "T_BUILDING_LONGHOUSE",
    "T_BUILDING_GREAT_HALL"};

// Production threshold of the upgrade from level i to level i + 1, in heart per harvest.
struct Upgrade {
    double threshold;
};
inline constexpr std::array<Upgrade, 4> upgrades{{{5}, {15}, {25}, {30}}};

struct BuildingCategory {
    int tag;
    std::string_view label;
    std::string_view color;
};
inline constexpr std::array<BuildingCategory, 3> building_categories{{
    {TAG_PRODUCTION, "T_UI_PRODUCTION", "#a7653a"},
    {TAG_UTILITY, "T_UI_UTILITY", "#556f7d"},
    {TAG_SACRED, "T_UI_SACRED", "#824164"},
}};

struct Colors {
    std::string_view primary = "#cb8118";
    std::string_view heart = "#a7423a";
    std::string_view brown = "#38130e";
    std::string_view renown = "#b9542b";
};
inline constexpr Colors colors{};

}  // namespace hx::Config
