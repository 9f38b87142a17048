#pragma once
// The renown screen: clans sold for renown and the ranks of favours (perks). Every purchase and rank
// change is saved to the profile at once; an action the renown or the rank does not allow is refused,
// and each action disables itself before it changes the profile, so a double press spends once.
#include <string_view>
#include <vector>

#include "core/model/effects.h"

namespace hx {

class Data;
class Logic;

enum class RenownPage { CLANS = 0, FAVOURS = 1 };

class RenownScreen {
  public:
    RenownScreen(Data& data, Logic& logic);

    // Opens on the clans page with its first clan selected.
    RenownPage page() const { return page_; }
    std::string_view page_title() const;
    void show_page(RenownPage page);
    void previous_page();
    void next_page();

    // --- Clans page: the clans that have a renown price, in table order ---
    const std::vector<int>& clan_items() const { return clan_items_; }
    int selected_clan() const { return selected_clan_; }  // an index of the clans table
    // False for a clan that is not for sale.
    bool select_clan(int clan);
    bool clan_unlocked(int clan) const;
    bool can_unlock() const;
    bool unlock();

    // --- Favours page: every perk, in table order ---
    int selected_favour() const { return selected_favour_; }
    bool select_favour(int perk);
    int rank(int perk) const;
    bool can_more() const;
    bool can_less() const;
    bool more();
    bool less();
    // The selected favour's globals times its rank (once when no rank or one rank is bought).
    EffectRecord favour_effects() const;
    // Dots under the details: how many are shown and how many of them are filled.
    int dots_shown() const;
    int dots_filled() const;

    int renown() const;
    bool back();

  private:
    void set_rank(int perk, int rank);

    Data& data_;
    Logic& logic_;
    RenownPage page_ = RenownPage::CLANS;
    std::vector<int> clan_items_;
    int selected_clan_ = -1;
    int selected_favour_ = 0;
    // Re-enabled by the refreshed details when the new state allows the action again.
    bool acting_ = false;
    bool enabled_ = true;
};

}  // namespace hx
