#pragma once
// A board row's run, watched over the board it was picked from: fetched from the service (waiting,
// failed with "Try again", or kept by none), then played in a headless core of its own and drawn by
// the ordinary map views and bars. The watcher chooses the pace (1x, 4x, 16x) and holds it; nothing
// the watcher does reaches the replayed rules, and the watcher's own session is never asked to do
// anything, so their profile, saves and records stay as they were.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/backend/boards.h"
#include "core/backend/watched_run.h"
#include "core/screens/leaderboard_rows.h"
#include "core/signal.h"
#include "engine/control.h"
#include "engine/widgets/containers.h"
#include "game/ui/translated.h"
#include "game/ui/ui_button.h"

namespace hx {
class Backend;
class RunWatch;
}  // namespace hx

namespace hx::engine {
class TextureCache;
}

namespace hx::game {

class WorldView;

class WatchView : public engine::Control {
  public:
    enum class State { LOADING, FAILED, NO_RUN, PLAYING };

    // `player`: the name the row shows, for the title until the run's own answer names it.
    WatchView(Backend* backend, Board board, std::int64_t entry, std::string player);
    ~WatchView() override;

    State state() const { return state_; }
    // Null until the run has arrived.
    RunWatch* watch() const { return watch_.get(); }
    // The map of the replayed settlement while one is on its screen, else null.
    WorldView* world() const { return world_; }
    engine::Control* stage() const { return stage_; }

    UiButton* back_button() const { return back_; }
    UiButton* retry_button() const { return retry_; }
    UiButton* pause_button() const { return pause_; }
    UiButton* speed_button(std::size_t i) const { return speeds_[i]; }
    TrLabel* status() const { return status_; }
    TrLabel* title() const { return title_; }
    TrLabel* progress_line() const { return progress_; }
    TrLabel* end_line() const { return end_; }

    // Runs when back was asked for; the owner removes the view.
    std::function<void()> closed;

    void set_speed(int speed);
    void toggle_pause();
    void retry();
    void close();

    // The watcher's time passes here and only here: a test steps it frame by frame.
    void process(double delta) override;
    void input(engine::InputEvent& event) override;

  protected:
    void on_ready() override;

  private:
    void fetch();
    void on_loaded(const WatchedRun& run);
    void on_failed(const std::string& why);
    void follow_screen(const std::string& key);
    void build_map();
    void drop_map();
    void sync();

    Backend* backend_;
    Board board_;
    std::int64_t entry_;
    std::string player_;
    State state_ = State::LOADING;
    std::unique_ptr<RunWatch> watch_;

    engine::Control* stage_ = nullptr;
    WorldView* world_ = nullptr;
    engine::Control* bars_ = nullptr;
    engine::Control* strip_ = nullptr;
    TrLabel* title_ = nullptr;
    TrLabel* progress_ = nullptr;
    TrLabel* status_ = nullptr;
    TrLabel* end_ = nullptr;
    engine::Control* end_box_ = nullptr;
    UiButton* retry_ = nullptr;
    UiButton* pause_ = nullptr;
    std::vector<UiButton*> speeds_;
    UiButton* back_ = nullptr;
    int shown_moon_ = -1;
    int shown_year_ = -1;
    std::vector<Connection> connections_;
    Connection screen_;
};

class LeaderboardView;

// Opens the watch of a board's row over the page that shows the board; back removes it and gives the
// focus to that row's watch button again. The page's backend is the watcher's own leaderboard client.
WatchView* watch_row(engine::Control& page, LeaderboardView& board, Backend* backend, Board which,
                     const LeaderboardRow& row);

}  // namespace hx::game
