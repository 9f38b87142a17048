/*
 * Spends the profile's renown on clans and on ranks of favours, and gives it back when a rank is
 * returned. Each page has its own selection, which the can_ methods test through a command's
 * check(), called with this screen as its argument. A purchase sets acting_, changes the profile,
 * selects the same item again to clear acting_, and then saves. The buttons are therefore refused
 * while a change is under way.
 */
#include "core/screens/renown_screen.h"

#include <algorithm>

#include "core/commands/profile_commands.h"
#include "core/config/clans.h"
#include "core/data.h"
#include "core/logic/logic.h"

namespace hx {

RenownScreen::RenownScreen(Data& data, Logic& logic) : data_(data), logic_(logic) {
    // Holds indices into Config::clans, not positions in the list. Clans without a renown_price
    // are left out and select_clan() refuses them, which matters because unlock() dereferences the
    // price.
    for (std::size_t c = 0; c < Config::clans.size(); ++c)
        if (Config::clans[c].renown_price) clan_items_.push_back(static_cast<int>(c));
    show_page(RenownPage::CLANS);
}

std::string_view RenownScreen::page_title() const {
    return page_ == RenownPage::CLANS ? "T_UI_CLANS" : "T_FAVORS";
}

// Turning the page forgets the earlier choice: coming back to the clans selects the first one
// again.
void RenownScreen::show_page(RenownPage page) {
    page_ = page;
    // Showing a page presses its first button.
    if (page_ == RenownPage::CLANS) {
        if (!clan_items_.empty()) select_clan(clan_items_.front());
    } else {
        select_favour(0);
    }
}

void RenownScreen::previous_page() {
    next_page();  // two pages: either way is the other one
}

void RenownScreen::next_page() {
    show_page(page_ == RenownPage::CLANS ? RenownPage::FAVOURS : RenownPage::CLANS);
}

int RenownScreen::renown() const {
    return data_.profile.renown;
}

bool RenownScreen::select_clan(int clan) {
    if (std::find(clan_items_.begin(), clan_items_.end(), clan) == clan_items_.end()) return false;
    selected_clan_ = clan;
    acting_ = false;
    return true;
}

bool RenownScreen::clan_unlocked(int clan) const {
    const Clan* c = Config::clans.at(clan);
    if (c == nullptr) return false;
    // Unlocks are stored by name, so the index is translated through the table first.
    const auto& list = data_.profile.clans_unlocked;
    return std::find(list.begin(), list.end(), c->name) != list.end();
}

bool RenownScreen::can_unlock() const {
    // check() gives a true value when it refuses, hence the negation.
    return !acting_ && !BuyClanCommand{selected_clan_}.check(*this);
}

bool RenownScreen::unlock() {
    if (!can_unlock()) return false;
    acting_ = true;
    const Clan& c = Config::clans[static_cast<std::size_t>(selected_clan_)];
    logic_.sfx->play("renown_spend");
    data_.profile.clans_unlocked.push_back(c.name);
    data_.profile.renown -= *c.renown_price;
    // Clears acting_; without this can_unlock() would stay false until another selection.
    select_clan(selected_clan_);
    // Comes after both changes, so the clan and its payment are saved together.
    data_.save_profile();
    return true;
}

bool RenownScreen::select_favour(int perk) {
    if (Config::perks.at(perk) == nullptr) return false;
    selected_favour_ = perk;
    acting_ = false;
    return true;
}

int RenownScreen::rank(int perk) const {
    const auto& ranks = data_.profile.perks;
    // A profile may hold fewer ranks than there are perks; a missing one counts as 0.
    if (perk < 0 || static_cast<std::size_t>(perk) >= ranks.size()) return 0;
    return ranks[static_cast<std::size_t>(perk)];
}

void RenownScreen::set_rank(int perk, int value) {
    auto& ranks = data_.profile.perks;
    // Lengthens a short list with zeros before the write, so that the index exists. The perk
    // itself is not checked here and must be a valid index into Config::perks.
    if (ranks.size() < Config::perks.size()) ranks.resize(Config::perks.size(), 0);
    ranks[static_cast<std::size_t>(perk)] = value;
}

bool RenownScreen::can_more() const {
    return !acting_ && !FavourMoreCommand{selected_favour_}.check(*this);
}

bool RenownScreen::can_less() const {
    return !acting_ && !FavourLessCommand{selected_favour_}.check(*this);
}

bool RenownScreen::more() {
    if (!can_more()) return false;
    acting_ = true;
    const Perk& p = Config::perks[static_cast<std::size_t>(selected_favour_)];
    logic_.sfx->play("renown_spend");
    set_rank(selected_favour_, rank(selected_favour_) + 1);
    // The price does not grow with the rank: three ranks at 5 each cost 15, and less() returns the
    // same 5 for each.
    data_.profile.renown -= p.price_per_rank;
    select_favour(selected_favour_);
    data_.save_profile();
    return true;
}

bool RenownScreen::less() {
    if (!can_less()) return false;
    acting_ = true;
    const Perk& p = Config::perks[static_cast<std::size_t>(selected_favour_)];
    // The full price comes back: ranks move between favours at no loss.
    set_rank(selected_favour_, rank(selected_favour_) - 1);
    data_.profile.renown += p.price_per_rank;
    select_favour(selected_favour_);
    data_.save_profile();
    return true;
}

EffectRecord RenownScreen::favour_effects() const {
    const Perk& p = Config::perks[static_cast<std::size_t>(selected_favour_)];
    int r = rank(selected_favour_);
    // A favour not yet bought shows what its first rank would give: ranks 0 and 1 both ask for 1,
    // rank 3 asks for 3.
    return Config::perk_effects(p, r <= 1 ? 1 : r);
}

int RenownScreen::dots_shown() const {
    return Config::perks[static_cast<std::size_t>(selected_favour_)].ranks;
}

int RenownScreen::dots_filled() const {
    return rank(selected_favour_);
}

bool RenownScreen::back() {
    // Only leaving is limited by enabled_; the purchases depend on acting_ and their checks.
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
