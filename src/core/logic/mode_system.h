#pragma once
// The four modes: starting and resuming settlements, their end with renown and achievements, the end
// of a saga, abandoning a run and saving to quit. A settlement ends once: the first win or loss opens
// the settlement-over overlay and later requests are absorbed until the next start of play.
#include "core/logic/rule_system.h"
#include "core/signal.h"

namespace hx {

struct SagaRecord;

class ModeSystem final : public RuleSystem {
  public:
    using RuleSystem::RuleSystem;

    void start_saga();
    void start_expedition();
    void select_difficulty(int level);
    void start_daily(int clan, int region, int setup);
    void start_gauntlet(int quest, int region, int clan);
    void start_game();
    void continue_game(int type);
    void complete_settlement();
    void end_game(int result);
    void end_saga();
    void abandon(int type);
    // False when the save failed: nothing is left then, the settlement goes on.
    bool save_and_quit();

    // False when the settlement already ended (or there is none): the caller's end is absorbed.
    bool _begin_settlement_end();
    bool is_settlement_over() const { return is_settlement_over_; }
    // A saga run is over at six won settlements or three failed ones (lost or abandoned).
    static bool saga_is_over(const SagaRecord& saga);
    // The renown a win of the current settlement of the run earns: the level's (or the daily's) base
    // times the multiplier of the wins already in the run.
    struct RenownAward {
        int base = 0;
        double multiplier = 1;
        int amount = 0;
    };
    static RenownAward settlement_renown(const SagaRecord& saga);
    void _unlock_settlement_achievements();

  private:
    void _apply_favors();
    void _add_clan_artifact();

    bool is_settlement_over_ = false;
    // Waits for the map of a starting settlement to be ready, then shows the region's arrival.
    Connection arrival_watch_;
};

}  // namespace hx
