#pragma once
// The settlement-over overlay without its drawing: the result, the moons played and, for a win, the
// renown with its multiplier. It is never closed: accepting it ends the settlement (ModeSystem::end_game),
// which changes the screen. The music is muted while it is shown. Headless, its animations are over as
// soon as it opens.
#include <nlohmann/json.hpp>
#include <string>

#include "core/logic/logic.h"
#include "core/signal.h"

namespace hx {

class Data;
class Router;

class SettlementOverOverlay {
  public:
    using Json = nlohmann::ordered_json;

    SettlementOverOverlay(Logic& logic, Data& data, Router& router);
    SettlementOverOverlay(const SettlementOverOverlay&) = delete;
    SettlementOverOverlay& operator=(const SettlementOverOverlay&) = delete;

    // The overlay is the topmost one and was not accepted yet.
    bool is_open() const;

    int result() const { return result_; }
    bool won() const { return result_ == GAME_WON; }
    // The score figure: the moons the settlement lasted.
    int score() const { return score_; }
    // "T_QUEST_COMPLETED" or "T_QUEST_FAILED".
    std::string title_key() const;
    // For a win: the renown figure's base, the multiplier ("T_SAGA_MULTIPLIER") and the amount awarded.
    const ModeSystem::RenownAward& renown() const { return renown_; }
    // The multiplier as the line writes it: one decimal ("1.5", "1.0"; "1,5" in German).
    std::string multiplier_text() const;
    // This win settled the saga's sixth region.
    bool saga_completed() const { return saga_completed_; }

    // Releasing the accept action: the settlement ends. False when it is not the overlay on top.
    bool accept();

  private:
    void on_opened(const std::string& key, const Json& params);

    Logic& logic_;
    Data& data_;
    Router& router_;
    bool open_ = false;
    int result_ = GAME_LOST;
    int score_ = 0;
    bool saga_completed_ = false;
    ModeSystem::RenownAward renown_;
    Connection opened_;
    Connection screen_;
};

}  // namespace hx
