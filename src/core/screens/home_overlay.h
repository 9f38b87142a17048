#pragma once
// The homestead overlay without its drawing: the home page with the four upgrades and their rewards,
// where a completed upgrade is taken in as the page opens, and the mastery page where the points are
// spent. At the fourth upgrade of an upgrade quest the page shows the completion panel instead, whose
// end button wins the settlement. One model serves every opening of the run.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/signal.h"

namespace hx {

class Data;
class Logic;
class Router;

class HomeOverlay {
  public:
    using Json = nlohmann::ordered_json;
    enum class Page { HOME, MASTERY };

    // One row of the home page: upgrade i (1 to 4).
    struct UpgradeRow {
        double threshold = 0;
        std::string name;        // the homestead's name at that level
        std::string reward_key;  // empty for the fourth upgrade
        std::string reward_amount;
        int reward_count = 0;                // the points the row grants, for the plural form
        std::vector<std::string> buildings;  // the buildings that level brings, in table order
        bool reached = false;                // the level is reached: full opacity, filled dot
    };

    HomeOverlay(Logic& logic, Data& data, Router& router);
    HomeOverlay(const HomeOverlay&) = delete;
    HomeOverlay& operator=(const HomeOverlay&) = delete;

    // The homestead overlay is the topmost one and has not gone yet.
    bool is_open() const;

    // --- The home page ---
    Page page() const { return page_; }
    void switch_page();
    // The level when the overlay opened.
    int level() const { return level_; }
    std::vector<UpgradeRow> rows() const;
    // The label under the fourth upgrade: only an upgrade quest ends the settlement there.
    bool completion_label_visible() const;
    // What that label says at the level the page opened with: the upgrade that will complete the
    // settlement, or, at the fourth, that it is complete.
    std::string completion_label_key() const;
    // The completion panel replaces the rows; its end button has the focus.
    bool completion_panel() const { return completion_; }
    // The upgrade waiting when the page opened was taken in.
    bool took_in() const { return took_in_; }
    // The badge of unspent points on the home page; hidden (0) on the mastery page or without points.
    int badge() const;

    // --- The mastery page ---
    int selected() const { return selected_; }
    void select(int index);
    void cycle(int step);
    int points() const;
    // "T_UI_MASTERY_POINT" for exactly one point left, otherwise "T_UI_MASTERY_POINTS".
    std::string points_key() const;
    // -1 before the first tier, 2 at the last; "T_MASTERY_RANK" shows rank + 1.
    int rank(int index) const;
    bool choose_enabled() const;

    // --- Buttons --- (each false, changing nothing, when not offered)
    bool choose();
    bool choose(int index);
    // The completion panel's end button: takes the last upgrade in (the settlement is won) and closes.
    bool end();
    // The back button.
    bool close();

  private:
    void on_opened(const std::string& key);
    void on_overlay_closed();
    void go();

    Logic& logic_;
    Data& data_;
    Router& router_;
    bool open_ = false;
    Page page_ = Page::HOME;
    int level_ = 0;
    bool completion_ = false;
    bool took_in_ = false;
    int selected_ = 0;
    bool mastery_page_seen_ = false;
    Connection opened_;
    Connection closed_;
    Connection screen_;
};

}  // namespace hx
