/*
 * Runs the homestead overlay's state from opening to closing. The overlay_opened signal resets the
 * page and, if an upgrade is waiting, either takes it in or raises the completion panel, whose end
 * button does so later. The mastery page reads ranks and points from the current game on each call
 * and spends points through the homestead logic. open_ records that this overlay was opened and
 * has not gone; is_open also asks the router whether it is on top, and the buttons that act on the
 * game depend on that.
 */
#include "core/screens/home_overlay.h"

#include <cmath>

#include "core/commands/home_commands.h"
#include "core/config/buildings.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/enums.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/run/run_tap.h"
#include "core/screens/router.h"
#include "core/text/numbers.h"
#include "core/util.h"

namespace hx {

namespace {

constexpr const char* overlay_key = "home";

}  // namespace

HomeOverlay::HomeOverlay(Logic& logic, Data& data, Router& router)
    : logic_(logic), data_(data), router_(router) {
    opened_ = logic_.overlay_opened.connect_immediate([this](const std::string& key, const Json&) { on_opened(key); });
    // A change of screen ends the overlay's state without a press of its own buttons.
    screen_ = logic_.screen_changed.connect_immediate([this](const std::string&, int) { go(); });
}

// Called before router_.close_top, so that a close signal raised from there no longer reaches
// on_overlay_closed and cannot carry the tutorial on.
void HomeOverlay::go() {
    open_ = false;
    closed_.disconnect();
}

bool HomeOverlay::is_open() const {
    const Router::Overlay* top = router_.top();
    // Another overlay on top makes this false while open_ stays true, so the buttons pause and
    // work again once that overlay is gone.
    return open_ && top != nullptr && top->key == overlay_key && data_.game() != nullptr;
}

void HomeOverlay::on_opened(const std::string& key) {
    GameRecord* game = data_.game();
    if (key != overlay_key || game == nullptr) return;
    open_ = true;
    page_ = Page::HOME;
    mastery_page_seen_ = false;
    // Read before upgrade_homestead runs below, so the rows keep showing the level from before an
    // upgrade taken in during this opening.
    level_ = static_cast<int>(data_.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0));
    completion_ = false;
    took_in_ = false;
    if (game->upgrade_progress != 1) return;

    // The upgrade is left waiting here, because taking it in wins the settlement; end does that
    // once the player confirms.
    if (level_ >= Config::upgrade_victory && game->quest == QUEST_UPGRADE) {
        completion_ = true;
        return;
    }
    took_in_ = true;
    logic_.homestead().upgrade_homestead();
    if (data_.profile.tutorial == TUTORIAL_UPGRADE_COMPLETE) {
        // The tutorial goes on from the page: the page button, then the tree.
        closed_ = logic_.overlay_closed.connect_immediate([this] { on_overlay_closed(); });
        logic_.open_overlay("tutorial", Json::array({"home_upgrade_row"}));
    }
}

// Each closed tutorial overlay leads to the next one according to the step now in the profile. A
// step outside this part of the tutorial ends the chain by disconnecting.
void HomeOverlay::on_overlay_closed() {
    if (!open_) return;
    int step = data_.profile.tutorial;
    if (step == TUTORIAL_MASTERY_PAGE) {
        logic_.open_overlay("tutorial", Json::array({"home_page_button"}));
    } else if (step == TUTORIAL_MASTERIES) {
        // switch_page toggles, so calling it while the mastery page is already shown would lead
        // back to the home page.
        if (page_ != Page::MASTERY) switch_page();
        logic_.open_overlay("tutorial", Json::array({"mastery_tree"}));
    } else {
        closed_.disconnect();
    }
}

void HomeOverlay::switch_page() {
    const nlohmann::ordered_json op{{"op", "home_page"}};
    run_tap::Request request(&op);
    if (page_ == Page::MASTERY) {
        page_ = Page::HOME;
        return;
    }
    page_ = Page::MASTERY;
    // Later visits during the same opening keep the player's selection; on_opened clears the flag
    // again.
    if (mastery_page_seen_) return;
    mastery_page_seen_ = true;
    // First shown on the furthest mastery: the first of those with the highest rank.
    selected_ = 0;
    // The strict comparison keeps the earlier index on a tie: ranks 0, 2, 2 select index 1.
    for (int i = 1; i < Config::mastery_count; ++i)
        if (rank(i) > rank(selected_)) selected_ = i;
}

std::vector<HomeOverlay::UpgradeRow> HomeOverlay::rows() const {
    std::vector<UpgradeRow> out;
    for (int i = 1; i <= Config::upgrade_victory; ++i) {
        UpgradeRow row;
        // Thresholds are asked for by the level the upgrade starts from, so row 1 asks for 0.
        row.threshold = logic_.homestead().upgrade_get_threshold(i - 1);
        row.name = std::string(Config::homestead_labels[static_cast<std::size_t>(i)]);
        // Row i grants i points, so row 2 grants 2 and uses the plural key. The last row leaves
        // the reward fields empty.
        if (i < Config::upgrade_victory) {
            row.reward_key = i == 1 ? "T_UI_MASTERY_POINT" : "T_UI_MASTERY_POINTS";
            row.reward_amount = number_text(i, true);
            row.reward_count = i;
        }
        for (const auto& building : Config::buildings)
            if (building.requirements.homestead_upgrade == i) row.buildings.emplace_back(building.key);
        row.reached = level_ >= i;
        out.push_back(std::move(row));
    }
    return out;
}

bool HomeOverlay::completion_label_visible() const {
    const GameRecord* game = data_.game();
    return game != nullptr && game->quest == QUEST_UPGRADE;
}

// With four upgrades, levels 0 to 2 give the "later" text, level 3 the "next" text and level 4 the
// completed one.
std::string HomeOverlay::completion_label_key() const {
    if (level_ >= Config::upgrade_victory) return "T_UI_COMPLETE_SETTLEMENT";
    if (level_ == Config::upgrade_victory - 1) return "T_UI_COMPLETE_SETTLEMENT_NEXT";
    return "T_UI_COMPLETE_SETTLEMENT_LATER";
}

int HomeOverlay::badge() const {
    return page_ == Page::HOME ? std::max(points(), 0) : 0;
}

void HomeOverlay::select(int index) {
    if (index >= 0 && index < Config::mastery_count) selected_ = index;
}

void HomeOverlay::cycle(int step) {
    selected_ = Util::cycle_index(selected_, step, Config::mastery_count);
}

int HomeOverlay::points() const {
    const GameRecord* game = data_.game();
    return game ? game->mastery_points : 0;
}

std::string HomeOverlay::points_key() const {
    return points() == 1 ? "T_UI_MASTERY_POINT" : "T_UI_MASTERY_POINTS";
}

// A missing game or an index out of range also gives -1, so callers cannot tell these from a
// mastery without a rank.
int HomeOverlay::rank(int index) const {
    const GameRecord* game = data_.game();
    if (game == nullptr || index < 0 || static_cast<std::size_t>(index) >= game->masteries.size()) return -1;
    return game->masteries[static_cast<std::size_t>(index)];
}

bool HomeOverlay::choose_enabled() const {
    // Worked out on each call for the selected mastery, so moving the selection can change the
    // answer.
    return !disables(ChooseMasteryCommand{selected_}.check(*this));
}

bool HomeOverlay::choose() {
    if (!is_open() || page_ != Page::MASTERY || !choose_enabled()) return false;
    logic_.homestead().choose_mastery(selected_);
    // The rank is read after choose_mastery, so the sound follows the rank that call leaves: rank
    // 1 plays "mastery_1".
    logic_.sfx->play("mastery_" + std::to_string(rank(selected_)));
    return true;
}

bool HomeOverlay::choose(int index) {
    if (!is_open() || index < 0 || index >= Config::mastery_count) return false;
    // The page is switched before the selection is set, since the first visit to the mastery page
    // picks a mastery of its own and would overwrite the index.
    if (page_ != Page::MASTERY) switch_page();
    select(index);
    return choose();
}

bool HomeOverlay::end() {
    if (!is_open() || !completion_) return false;
    // Cleared first, so a second press is refused while the win is being handled.
    completion_ = false;
    // Gone before the win, so that the settlement-over overlay is never beneath it.
    go();
    router_.close_top();
    logic_.homestead().upgrade_homestead();
    return true;
}

bool HomeOverlay::close() {
    // Leaving the completion panel unanswered keeps the upgrade waiting for the next opening.
    if (!is_open()) return false;
    go();
    router_.close_top();
    return true;
}

}  // namespace hx
