/*
 * Each check answers why a purchase or a return would be refused, or nullopt when it may go ahead.
 * Its tests run in a fixed order: first that the item exists, then what is already held, then the
 * price where there is one. The applies repeat none of these tests. They move the screen's
 * selection to the item first, because unlock(), more() and less() take no argument.
 */
#include "core/commands/profile_commands.h"

#include <algorithm>

#include "core/config/clans.h"
#include "core/screens/renown_screen.h"

namespace hx {

namespace {

using Why = Refusal::Why;

}  // namespace

Check BuyClanCommand::check(const RenownScreen& screen) const {
    const auto& items = screen.clan_items();
    // This test must stay first, as the table index and the dereferenced renown_price below rely
    // on `clan` being a listed item.
    if (std::find(items.begin(), items.end(), clan) == items.end()) return refusal(Why::UNKNOWN_ITEM);
    if (screen.clan_unlocked(clan)) return refusal(Why::OWNED);
    if (*Config::clans[static_cast<std::size_t>(clan)].renown_price > screen.renown())
        return refusal(Why::TOO_DEAR);
    return std::nullopt;
}

void BuyClanCommand::apply(RenownScreen& screen) const {
    screen.select_clan(clan);
    screen.unlock();
}

Check FavourMoreCommand::check(const RenownScreen& screen) const {
    const Perk* p = Config::perks.at(perk);
    if (p == nullptr) return refusal(Why::UNKNOWN_ITEM);
    if (screen.rank(perk) >= p->ranks) return refusal(Why::LAST_RANK);
    // A price equal to the renown on hand passes.
    if (p->price_per_rank > screen.renown()) return refusal(Why::TOO_DEAR);
    return std::nullopt;
}

void FavourMoreCommand::apply(RenownScreen& screen) const {
    screen.select_favour(perk);
    screen.more();
}

Check FavourLessCommand::check(const RenownScreen& screen) const {
    if (Config::perks.at(perk) == nullptr) return refusal(Why::UNKNOWN_ITEM);
    if (screen.rank(perk) <= 0) return refusal(Why::NO_RANK);
    return std::nullopt;
}

void FavourLessCommand::apply(RenownScreen& screen) const {
    screen.select_favour(perk);
    screen.less();
}

}  // namespace hx
