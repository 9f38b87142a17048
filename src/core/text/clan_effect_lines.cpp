#include "core/text/clan_effect_lines.h"

#include "core/config/clans.h"
#include "core/text/stringify.h"

namespace hx {

ClanEffectLines clan_effect_lines(int clan) {
    const Clan* c = Config::clans.at(clan);
    if (c == nullptr) return {};
    // The effect text puts one effect on a line, the starting bonus first.
    const std::string text = Stringify::effects(c->effects);
    ClanEffectLines lines;
    const std::size_t br = text.find('\n');
    lines.starting_bonus = text.substr(0, br);
    if (br != std::string::npos) {
        const std::size_t end = text.find('\n', br + 1);
        lines.ability = text.substr(br + 1, end == std::string::npos ? std::string::npos : end - br - 1);
    }
    return lines;
}

}  // namespace hx
