#pragma once
// Renown spent on the renown screen, as commands on its model: a clan bought, a favour's rank bought
// and a rank given back (for its full price). Each is saved to the profile at once.
#include "core/commands/command.h"

namespace hx {

class RenownScreen;

// `clan` is an index of the clans table; only clans with a renown price are for sale.
struct BuyClanCommand {
    int clan = 0;
    Check check(const RenownScreen& screen) const;
    void apply(RenownScreen& screen) const;
};

// `perk` is an index of the perks table.
struct FavourMoreCommand {
    int perk = 0;
    Check check(const RenownScreen& screen) const;
    void apply(RenownScreen& screen) const;
};

struct FavourLessCommand {
    int perk = 0;
    Check check(const RenownScreen& screen) const;
    void apply(RenownScreen& screen) const;
};

}  // namespace hx
