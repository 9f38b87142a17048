#pragma once
// Effect text: turns effect records, unmet requirements and single rule values into the rich text the
// player reads, so the same effect reads the same on every screen. Holds no state: it reads Config,
// the game record it is given and the current language.
#include <string>
#include <string_view>

#include "core/model/cube.h"
#include "core/model/effects.h"
#include "core/model/records.h"

namespace hx::Stringify {

// Each icon is an inline image inside a font whose only job is to shift it onto the text line.
inline constexpr std::string_view ICON_QUALITY =
    "[font=assets/font/icon_offset][img=17x17]assets/font/icon_quality.png[/img][/font]";
inline constexpr std::string_view ICON_HEART =
    "[font=assets/font/icon_offset][img=17x17]assets/font/icon_heart.png[/img][/font]";
inline constexpr std::string_view ICON_HOME =
    "[font=assets/font/icon_offset][img=17x17]assets/font/icon_homestead.png[/img][/font]";
inline constexpr std::string_view ICON_TIME =
    "[font=assets/font/icon_offset][img=17x17]assets/font/icon_turn.png[/img][/font]";
inline constexpr std::string_view ICON_LANDMARK =
    "[font=assets/font/icon_offset][img=17x17]assets/font/icon_landmark.png[/img][/font]";
inline constexpr std::string_view ICON_WINTER =
    "[font=assets/font/icon_offset][img=17x17]assets/font/icon_heart_lost.png[/img][/font]";
inline constexpr std::string_view ICON_SAGA_FX =
    "[font=assets/font/icon_offset_big][img=22x22]assets/font/icon_saga_fx.png[/img][/font]";
inline constexpr std::string_view ICON_SETTLEMENT_FX =
    "[font=assets/font/icon_offset_big][img=22x22]assets/font/icon_settlement_fx.png[/img][/font]";

// Number forms, written as the language on display writes numbers (core/text/numbers.h); English
// forms below. Fractions are taken toward zero for whole numbers; percentages are floored after a
// tiny nudge so that -0.2 reads -20% and not -21% from binary rounding. Non-finite values read as 0.
std::string signed_number(double value);    // +1, -3, +0
std::string unsigned_number(double value);  // 3 (no plus sign)
std::string percent(double value);          // -0.2 -> -20%, 0.1 -> +10%
std::string ratio(double value);            // 0.25 -> 25%, 0 -> 0%

std::string bb_wrap(std::string_view text);

// The requirements not met at the tile, as "Requires ..." (empty when all are met or there are none).
std::string requirements(const Requirements* requirements, const GameRecord& game, const Cube& cube);
inline std::string requirements(const std::optional<Requirements>& r, const GameRecord& game,
                                const Cube& cube) {
    return requirements(r ? &*r : nullptr, game, cube);
}

// The type line of an effect record: saga, settlement or immediate effect.
std::string fx_type(const EffectRecord& fx);

// The effect text of an object's effects; nullptr or an empty record gives the empty text.
std::string effects(const EffectRecord* fx, bool wrap = false, bool type = false);
inline std::string effects(const EffectRecord& fx, bool wrap = false, bool type = false) {
    return effects(&fx, wrap, type);
}
inline std::string effects(const std::optional<EffectRecord>& fx, bool wrap = false, bool type = false) {
    return effects(fx ? &*fx : nullptr, wrap, type);
}

// Gain for a positive number, loss otherwise (so 0 reads as a loss).
std::string _get_changeword(double number);
std::string currency_change(double amount);

// One line for a rule value (and "vacant_sum" of the building details); empty for a key without one.
std::string global(std::string_view key, double value);

// The translated name of a building kind; the key itself for an unknown kind.
std::string building_name(std::string_view key);

}  // namespace hx::Stringify
