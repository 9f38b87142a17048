#pragma once
// The clan screen: which clans the next settlement may take (requirements met and not yet settled in
// this saga), the first selection, the five-icon carousel around the selection, the lock line that
// says why a clan is closed, and where start and back lead.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/screens/saga_tally.h"

namespace hx {

class Data;
class Logic;

struct ClanCarouselItem {
    int clan = 0;
    bool settled = false;
    bool available = true;  // half opacity when false
    friend bool operator==(const ClanCarouselItem&, const ClanCarouselItem&) = default;
};

struct ClanLock {
    std::string_view key;       // empty: the clan can be started
    std::optional<int> number;  // {number} of "T_UI_UNLOCKED_SETTLEMENT"
    friend bool operator==(const ClanLock&, const ClanLock&) = default;
};

class ClanScreen {
  public:
    // Makes the first selection, which writes the current game's clan.
    ClanScreen(Data& data, Logic& logic);

    bool settled(int clan) const { return tally_.clan_settled(clan); }
    bool available(int clan) const;
    ClanLock lock(int clan) const;

    int selected() const { return selected_; }
    // Stores the clan in the current game. False for an index outside the table.
    bool select(int clan);
    void previous();
    void next();
    std::array<ClanCarouselItem, 5> carousel() const;

    // Shown only in a saga.
    bool leaderboard_shown() const;

    // Start goes to the region screen; refused for an unavailable clan.
    bool start();
    // To the artifacts screen once the saga has games, else to the main menu.
    bool back();
    bool buttons_enabled() const { return enabled_; }

  private:
    Data& data_;
    Logic& logic_;
    SagaTally tally_;
    int selected_ = 0;
    bool enabled_ = true;
};

}  // namespace hx
