#pragma once
// A clan's effects as the clan and renown screens show them: the starting bonus, then the ability,
// in the language on screen.
#include <string>

namespace hx {

struct ClanEffectLines {
    std::string starting_bonus;
    std::string ability;  // "" for a clan with one effect line
};

ClanEffectLines clan_effect_lines(int clan);

}  // namespace hx
