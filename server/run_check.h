#pragma once
// A daily or gauntlet score is real only when the run it carries, played again by the game's own
// rules, gives it: the same board, score (moons), result, attempt number and player, in the period
// the score is sent for.
#include <nlohmann/json.hpp>
#include <string>

#include "submission_check.h"

namespace hx::service {

struct RunCheckOptions {
    double replay_seconds = 2.0;  // a run that takes longer to play again is refused
    bool check_period = true;
};

// 200 when the run gives the submission's result; otherwise the status and its error key:
// 400 run_missing / run_malformed; 422 run_mismatch (a run of the other board), run_wrong_period,
// run_refused, run_unfinished, run_over_budget, and for a claim the replay does not give
// run_score_mismatch / run_result_mismatch / run_attempt_mismatch / run_player_mismatch.
// On success the submission comes back with its run to keep (run_text, run_digest).
CheckResult check_run(const CheckedSubmission& submission, const nlohmann::json& run, double now,
                      const RunCheckOptions& options = {});

// Fills run_text and run_digest from the submission's run when it reads as one; leaves them empty
// otherwise. For a service that takes scores without playing them again.
void keep_run(CheckedSubmission& submission);

}  // namespace hx::service
