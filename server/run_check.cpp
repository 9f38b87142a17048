#include "run_check.h"

#include <sodium.h>

#include "core/run/replay.h"
#include "periods.h"

namespace hx::service {

namespace {

void keep(CheckedSubmission& s, const RunRecord& record) {
    s.run_text = write_run(record);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(s.run_text.data()), s.run_text.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    s.run_digest = hex;
}

CheckResult refuse(int status, const char* key, std::string detail = {}) {
    return {status, key, std::nullopt, std::move(detail)};
}

}  // namespace

CheckResult check_run(const CheckedSubmission& submission, const nlohmann::json& run, double now,
                      const RunCheckOptions& options) {
    if (run.is_null()) return refuse(400, "run_missing");
    std::string error;
    std::optional<RunRecord> record = read_run_json(nlohmann::ordered_json(run), error);
    if (!record) return refuse(400, "run_malformed", error);
    const char* mode = submission.board == Board::DAILY ? "daily" : "gauntlet";
    if (record->mode != mode) return refuse(422, "run_mismatch");
    // A run of another day draws another settlement: it counts for its own day only.
    if (options.check_period &&
        period_for(submission.board, record->now) != period_for(submission.board, now))
        return refuse(422, "run_wrong_period");
    ReplayResult replayed = replay_run(*record, ReplayBudget{options.replay_seconds});
    switch (replayed.outcome) {
        case ReplayResult::Outcome::OVER_BUDGET:
            return refuse(422, "run_over_budget", replayed.error);
        case ReplayResult::Outcome::REFUSED:
            return refuse(422, "run_refused", replayed.error);
        case ReplayResult::Outcome::UNFINISHED:
            return refuse(422, "run_unfinished", replayed.error);
        case ReplayResult::Outcome::SUBMITTED:
            break;
    }
    if (replayed.board != submission.board) return refuse(422, "run_mismatch");
    // Each claim of the body against what the replayed game sent. The score is the count of moons
    // played (the attempt's three settlements together), so it is the run's turn count too.
    if (replayed.score != submission.score) return refuse(422, "run_score_mismatch");
    if (replayed.won != submission.won) return refuse(422, "run_result_mismatch");
    if (replayed.attempt != submission.attempt) return refuse(422, "run_attempt_mismatch");
    // The run begins with its player's profile: someone else's run does not count for this player.
    if (replayed.uuid != submission.uuid) return refuse(422, "run_player_mismatch");
    CheckResult accepted{200, {}, submission};
    keep(*accepted.submission, *record);
    return accepted;
}

void keep_run(CheckedSubmission& submission) {
    submission.run_text.clear();
    submission.run_digest.clear();
    if (submission.run.is_null()) return;
    std::string error;
    if (auto record = read_run_json(nlohmann::ordered_json(submission.run), error)) keep(submission, *record);
}

}  // namespace hx::service
