#pragma once
// The modifiers a player chooses or earns around a settlement: clans, difficulty levels (hagalaz),
// mastery lines and perks (favours). Positions in these tables are stored in saves (clan index, mastery
// line, perk rank list, saga level), so rows are only ever appended, never reordered.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/table.h"
#include "core/model/effects.h"

namespace hx {

struct Clan {
    std::string name;  // also its identity in clans_unlocked and the name of its artifact
    std::string nick;
    std::string desc;
    std::string banner;  // flag animation on the settlement's banner props
    std::string icon;
    std::optional<Requirements> requirements;
    std::optional<int> renown_price;  // exactly the clans unlocked by purchase
    // One FX_UPDATE_GLOBAL with two rule values: the starting bonus first, the ability second.
    EffectRecord effects;

    friend bool operator==(const Clan&, const Clan&) = default;
    template <class V>
    void fields(V&& v) {
        v("name", name);
        v("nick", nick);
        v("desc", desc);
        v("banner", banner);
        v("icon", icon);
        v("requirements", requirements);
        v("renown_price", renown_price);
        v("effects", effects);
    }
};

struct Difficulty {
    int renown_per_settlement = 0;
    std::string icon;
    EffectRecord effects;
    // The name its saga artifact carries (level 0 is shown as "normal", the others as hagalaz).
    std::string name;

    friend bool operator==(const Difficulty&, const Difficulty&) = default;
    template <class V>
    void fields(V&& v) {
        v("renown_per_settlement", renown_per_settlement);
        v("icon", icon);
        v("effects", effects);
        v("name", name);
    }
};

struct MasteryTier {
    EffectRecord effects;
    friend bool operator==(const MasteryTier&, const MasteryTier&) = default;
    template <class V>
    void fields(V&& v) {
        v("effects", effects);
    }
};

struct Mastery {
    std::string name;  // also the name of the artifact that collects the tiers taken
    std::string icon;
    std::vector<MasteryTier> tiers;  // exactly three, taken in order

    friend bool operator==(const Mastery&, const Mastery&) = default;
    template <class V>
    void fields(V&& v) {
        v("name", name);
        v("icon", icon);
        v("tiers", tiers);
    }
};

struct Perk {
    int ranks = 0;
    int price_per_rank = 0;
    std::string name;
    std::string icon;
    EffectRecord effects;  // one rule value: the amount added per rank

    friend bool operator==(const Perk&, const Perk&) = default;
    template <class V>
    void fields(V&& v) {
        v("ranks", ranks);
        v("price_per_rank", price_per_rank);
        v("name", name);
        v("icon", icon);
        v("effects", effects);
    }
};

namespace Config {

inline constexpr int clan_count = 11;
inline constexpr int difficulty_count = 5;
inline constexpr int mastery_count = 5;
inline constexpr int mastery_tier_count = 3;
// The profile pads its perk ranks to this length on load.
inline constexpr int perk_count = 12;

// The winter overlay words the vegvisir save differently for this clan.
inline constexpr int clan_iceborn = 8;

// The saga record stores the level artifact under this key whatever its name.
inline constexpr std::string_view difficulty_artifact_key = "T_UI_HAGALAZ";
// A level's artifact shows the level's own picture; sagas saved before that name this rune, which
// stays packaged so they still show one.
inline constexpr std::string_view difficulty_artifact_icon = "assets/icons_artifact/hagalaz.png";

inline constexpr std::string_view label_starting_bonus = "T_STARTING_BONUS";
inline constexpr std::string_view label_clan_ability = "T_CLAN_ABILITY";

const std::vector<Clan>& clan_table();
const std::vector<Difficulty>& difficulty_table();
const std::vector<Mastery>& mastery_table();
const std::vector<Perk>& perk_table();

// Looked up by index (`at` gives nullptr outside the table, for damaged saved indices).
inline constexpr TableView<Clan, &clan_table> clans{};
inline constexpr TableView<Difficulty, &difficulty_table> difficulty{};  // by level 0 to 4
inline constexpr TableView<Mastery, &mastery_table> masteries{};
inline constexpr TableView<Perk, &perk_table> perks{};

// The settlement artifact a clan becomes at the start of a settlement; none for a bad index.
std::optional<Artifact> clan_artifact(int index);
// The saga artifact a chosen level becomes; none for a bad level.
std::optional<Artifact> difficulty_artifact(int level);

// The perk's effects at a rank: every amount times the rank (rank 0 gives zero amounts).
EffectRecord perk_effects(const Perk& perk, int rank);

// Why a clan cannot be chosen, in the order the clan screen checks: settled in this saga, then the
// won settlements it needs, then a purchase. `number` fills {number} of the settlement-wins line.
struct ClanLockLine {
    std::string_view key;  // empty when nothing in the clan's record locks it
    std::optional<int> number;
    friend bool operator==(const ClanLockLine&, const ClanLockLine&) = default;
};
ClanLockLine clan_lock_line(const Clan& clan, bool settled);

}  // namespace Config
}  // namespace hx
