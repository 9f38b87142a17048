#pragma once
// A board as the challenge screens show it: a status line (waiting for the service, the load failed,
// nobody on the board yet), the column of rows with the player's own row marked, and the refresh
// button after a failed load. It reads the core column every frame, so an answer that arrives while
// the screen is open shows at once.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/screens/leaderboard_rows.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"

namespace hx::game {

class LeaderboardView : public engine::VBoxContainer {
  public:
    enum class State { WAITING, FAILED, EMPTY, SHOWN };
    static constexpr const char* WAITING_KEY = "T_UI_BOARD_WAITING";
    static constexpr const char* FAILED_KEY = "T_UI_BOARD_FAILED";
    static constexpr const char* EMPTY_KEY = "T_UI_BOARD_EMPTY";

    // `own_name` is the name the player sends; `refresh` asks the column to load again (null: no
    // button, the board keeps waiting on a failure).
    LeaderboardView(const LeaderboardColumn& column, std::string own_name, std::function<bool()> refresh);

    State state() const { return state_; }
    TrLabel* status() const { return status_; }
    UiButton* refresh_button() const { return refresh_; }
    // The row that holds the player's own name, -1 when none does.
    int own_row() const { return own_row_; }
    TrLabel* player_label(int row) const { return rows_[static_cast<std::size_t>(row)].player; }
    TrLabel* score_label(int row) const { return rows_[static_cast<std::size_t>(row)].score; }
    TrLabel* attempt_label(int row) const { return rows_[static_cast<std::size_t>(row)].attempt; }
    engine::TextureRect* hagalaz_icon(int row) const { return rows_[static_cast<std::size_t>(row)].hagalaz; }
    // Runs after refresh was pressed (the screen gives the focus back to its main action).
    std::function<void()> refreshed;
    // Offers "Watch" at the end of every row whose run the service keeps (the daily and gauntlet
    // boards); the chosen row is handed over. `attempts`: the board shows each row's attempt.
    void offer_watch(std::function<void(const LeaderboardRow&)> watch, bool attempts);
    // The row's watch button, shown only while the row can be watched.
    UiButton* watch_button(int row) const { return rows_[static_cast<std::size_t>(row)].watch; }
    bool watchable(int row) const;

    void sync();
    void process(double delta) override;

  private:
    struct RowWidgets {
        engine::Control* panel = nullptr;
        TrLabel* number = nullptr;
        TrLabel* player = nullptr;
        TrLabel* attempt = nullptr;
        engine::TextureRect* hagalaz = nullptr;
        TrLabel* score = nullptr;
        UiButton* watch = nullptr;
    };
    std::function<void(const LeaderboardRow&)> watch_;
    const LeaderboardColumn& column_;
    std::function<bool()> refresh_column_;
    std::string own_name_;
    State state_ = State::WAITING;
    int own_row_ = -1;
    TrLabel* status_ = nullptr;
    UiButton* refresh_ = nullptr;
    std::array<RowWidgets, LEADERBOARD_ROWS> rows_{};
    std::vector<LeaderboardRow> shown_rows_;
    bool shown_spinner_ = false;
    bool shown_refresh_ = false;
};

// The name the client sends for this profile, as the board shows it back.
std::string own_board_name(const std::string& profile_name);
// How a row names its player: the stored default name (or none) in the shown language.
std::string shown_board_name(const std::string& player);

}  // namespace hx::game
