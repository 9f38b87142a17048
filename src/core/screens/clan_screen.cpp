/*
 * Keeps one selected clan, moves it round the clan table and writes it into the current game. The
 * constructor tallies the saga, which tells the settled clans, then selects the game's own clan or
 * the first unsettled one. Whether a clan is available is worked out at each call, so the lock
 * line, the carousel and start agree. Start and back share one flag: whichever succeeds first
 * disables both.
 */
#include "core/screens/clan_screen.h"

#include "core/config/clans.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/text/stringify.h"
#include "core/util.h"

namespace hx {

namespace {
int clan_count() {
    return static_cast<int>(Config::clans.size());
}
}  // namespace

ClanScreen::ClanScreen(Data& data, Logic& logic)
    : data_(data), logic_(logic), tally_(tally_saga(data.saga.get())) {
    const GameRecord* game = data_.game();
    if (game != nullptr && Config::clans.at(game->clan) != nullptr) {
        selected_ = game->clan;
    } else {
        // The first clan not settled in this saga, even if its requirements are not met.
        selected_ = 0;
        // When every clan is settled the loop finds none and clan 0 stays selected, though start
        // refuses it.
        for (int c = 0; c < clan_count(); ++c) {
            if (!settled(c)) {
                selected_ = c;
                break;
            }
        }
    }
    select(selected_);
}

bool ClanScreen::available(int clan) const {
    const Clan* record = Config::clans.at(clan);
    if (record == nullptr || settled(clan)) return false;
    return !record->requirements || logic_.effects().meets_requirements(*record->requirements);
}

// An index outside the table also gives an empty lock, so an empty key alone does not prove that
// the clan can be started.
ClanLock ClanScreen::lock(int clan) const {
    const Clan* record = Config::clans.at(clan);
    if (record == nullptr || available(clan)) return {};
    Config::ClanLockLine line = Config::clan_lock_line(*record, settled(clan));
    return {line.key, line.number};
}

bool ClanScreen::select(int clan) {
    if (Config::clans.at(clan) == nullptr) return false;
    selected_ = clan;
    // Without a current game only the screen's own selection changes.
    if (GameRecord* game = data_.game()) game->clan = clan;
    return true;
}

void ClanScreen::previous() {
    select(Util::cycle_index(selected_, -1, clan_count()));
}

void ClanScreen::next() {
    select(Util::cycle_index(selected_, 1, clan_count()));
}

std::array<ClanCarouselItem, 5> ClanScreen::carousel() const {
    std::array<ClanCarouselItem, 5> items;
    for (int i = 0; i < 5; ++i) {
        // The selection sits in the middle, at i = 2: with 8 clans and clan 0 selected the items
        // are 6, 7, 0, 1 and 2.
        int c = Util::cycle_index(selected_, i - 2, clan_count());
        items[static_cast<std::size_t>(i)] = {c, settled(c), available(c)};
    }
    return items;
}

bool ClanScreen::leaderboard_shown() const {
    return data_.saga && data_.saga->type == GAME_TYPE_SAGA;
}

bool ClanScreen::start() {
    if (!enabled_ || !available(selected_)) return false;
    enabled_ = false;
    logic_.change_screen("region", PAGE_NEXT);
    return true;
}

bool ClanScreen::back() {
    if (!enabled_) return false;
    enabled_ = false;
    bool has_games = data_.saga && !data_.saga->games.empty();
    logic_.change_screen(has_games ? "fx" : "menu", PAGE_BACK);
    return true;
}

}  // namespace hx
