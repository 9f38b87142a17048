#include "core/screens/game_screen.h"

#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"

namespace hx {

GameScreen::GameScreen(Data& data, Logic& logic, ConfirmModel* confirm)
    : data_(data), logic_(logic), confirm_(confirm) {
    screen_ = logic_.screen_changed.connect_immediate([this](const std::string& key, int) { on_screen_changed(key); });
}

GameScreen::~GameScreen() {
    // Continuations still queued in the scheduler see a new generation and do nothing.
    ++*generation_;
}

void GameScreen::on_screen_changed(const std::string& key) {
    // Changing to "game" again (a new settlement straight after another) builds a fresh screen.
    leave();
    if (key == "game") enter();
}

void GameScreen::enter() {
    if (data_.game() == nullptr) return;
    state_ = std::make_unique<State>(data_, logic_, confirm_);
    State& s = *state_;
    if (data_.game()->world.empty()) s.world._spawn_world();
    s.actions.set_up_tiles();

    // The map's actions are part of the rules' steps (a tick moves them on, a fire burns a tile), so they
    // follow inside the step rather than after it.
    s.connections.push_back(logic_.tile_explored.connect_immediate([this](const Cube& v) { on_tile_explored(v); }));
    s.connections.push_back(logic_.exploration_cost_changed.connect_immediate([this] {
        if (state_) state_->actions.update_exploration_costs();
    }));
    s.connections.push_back(logic_.tick.connect_immediate([this](double seconds, double, double) {
        if (state_) state_->actions.advance(seconds);
    }));
    s.connections.push_back(logic_.building_burned.connect_immediate([this](const Cube& v) {
        if (state_) state_->actions.burn(v);
    }));
    s.connections.push_back(logic_.homestead_upgrade_triggered.connect_immediate([this] {
        if (state_) state_->actions.upgrade();
    }));
    s.connections.push_back(logic_.homestead_upgrade_finalized.connect_immediate([this] { on_upgrade_finalized(); }));

    // Headless, the starting tiles exist at once; the game is ready on the next frame, after the
    // settlement's start (which follows the change of screen) has run and is waiting for it.
    std::weak_ptr<int> alive = generation_;
    int generation = ++*generation_;
    logic_.clock().scheduler().next_frame([this, alive, generation] {
        auto g = alive.lock();
        if (!g || *g != generation || !state_ || state_->ready) return;
        state_->ready = true;
        logic_.clock().handle_game_ready();
    });
}

void GameScreen::leave() {
    if (!state_) return;
    state_->connections.clear();
    ++*generation_;
    retired_.push_back(std::move(state_));
    // Free the screens left earlier: none of their handlers can still be running by the next frame.
    std::weak_ptr<int> alive = generation_;
    logic_.clock().scheduler().next_frame([this, alive] {
        if (alive.lock()) retired_.clear();
    });
}

void GameScreen::on_tile_explored(const Cube& v) {
    if (!state_) return;
    state_->world._on_tile_explored(v);
    state_->actions.set_up_tiles();
}

void GameScreen::on_upgrade_finalized() {
    GameRecord* game = data_.game();
    if (!state_ || game == nullptr) return;
    // The homestead is drawn from its level; past the last picture the level-3 one stays.
    int level = static_cast<int>(data_.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0));
    if (level >= Config::upgrade_victory) return;
    if (TileRecord* home = game->world.find(World::HOME)) home->variation = level;
}

}  // namespace hx
