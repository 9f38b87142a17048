#pragma once
// The game screen without its drawing: while the screen is "game" it owns the settlement's world and
// its tile actions, wires them to the clock and the rules' signals, and declares the game ready once
// the map exists. The windowed world view draws what this holds; the headless build needs nothing else.
#include <memory>
#include <string>
#include <vector>

#include "core/signal.h"
#include "core/world/tile_actions.h"
#include "core/world/world_generation.h"

namespace hx {

class Data;
class Logic;
class ConfirmModel;

class GameScreen {
  public:
    GameScreen(Data& data, Logic& logic, ConfirmModel* confirm);
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;
    ~GameScreen();

    // Null while no settlement is on screen.
    World* world() { return state_ ? &state_->world : nullptr; }
    TileActions* tile_actions() { return state_ ? &state_->actions : nullptr; }
    bool active() const { return state_ != nullptr; }
    // The starting tiles exist and handle_game_ready was called for this screen.
    bool ready() const { return state_ != nullptr && state_->ready; }

  private:
    struct State {
        State(Data& data, Logic& logic, ConfirmModel* confirm) : world(data), actions(data, logic, confirm) {}
        World world;
        TileActions actions;
        bool ready = false;
        std::vector<Connection> connections;
    };

    void on_screen_changed(const std::string& key);
    void enter();
    void leave();
    void on_tile_explored(const Cube& v);
    void on_upgrade_finalized();

    Data& data_;
    Logic& logic_;
    ConfirmModel* confirm_;
    std::unique_ptr<State> state_;
    // A screen left while one of its own handlers runs lives on until that handler has returned.
    std::vector<std::unique_ptr<State>> retired_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
    Connection screen_;
};

}  // namespace hx
