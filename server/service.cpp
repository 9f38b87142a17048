/*
 * Turns HTTP requests into leaderboard operations and their outcomes into status codes and JSON.
 * For each board install_routes registers a load route, a submit route and, where the board has a
 * run path, a run route. A submission passes the body check, the player's hourly limit, the replay
 * or the plain keeping of its run, and then the store; the first step that refuses it ends the
 * request with its own error. The handlers share one options object and one ReplayGate through
 * shared pointers, while the store is held by reference and has to outlive them.
 */
#include "service.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "core/backend/boards.h"
#include "leaderboard_store.h"
#include "replay_gate.h"
#include "run_check.h"
#include "submission_check.h"

namespace hx::service {

namespace {

void answer_json(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

void answer_error(httplib::Response& res, int status, const std::string& why) {
    nlohmann::json j = {{"error", why}};
    answer_json(res, status, j.dump());
}

// Decimal digits only, no sign and no leading zero, within what an id can be.
std::optional<std::int64_t> entry_id(const std::string& text) {
    // Fifteen digits stay far below the 64-bit limit, so v * 10 in the loop can't overflow. "0"
    // and "007" both give nothing.
    if (text.empty() || text.size() > 15 || text[0] == '0') return std::nullopt;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

double system_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void install_routes(httplib::Server& server, LeaderboardStore& store, ServiceOptions options) {
    if (!options.now) options.now = system_now;
    auto shared = std::make_shared<ServiceOptions>(std::move(options));
    // Created once, outside the loop, so daily and gauntlet submissions compete for the same
    // slots.
    auto gate = std::make_shared<ReplayGate>(shared->replay_slots, shared->replay_queue, shared->replay_wait);
    for (const BoardInfo& info : BOARDS) {
        Board board = info.board;
        server.Get(info.load_path, [&store, shared, board](const httplib::Request&, httplib::Response& res) {
            auto list = store.board_json(board, shared->now());
            if (!list) return answer_error(res, 500, "database failure");
            answer_json(res, 200, *list);
        });
        server.Post(info.submit_path, [&store, shared, gate, board](const httplib::Request& req,
                                                                    httplib::Response& res) {
            CheckResult checked = check_submission(board, req.body, shared->check_text);
            if (!checked.submission) {
                if (shared->log)
                    shared->log(std::to_string(checked.status) + " " + req.path + ": " + checked.error);
                return answer_error(res, checked.status, checked.error);
            }
            // One reading of the clock serves the limit, the period check, the stored time and the
            // board in the answer, so a request that crosses midnight can't be judged by two
            // periods.
            double now = shared->now();
            // The player's limit comes before the run is played again, so a flood costs no replays.
            if (shared->per_player_per_hour > 0) {
                auto recent = store.recent_submissions(checked.submission->uuid, now - 3600);
                if (!recent) return answer_error(res, 500, "database failure");
                if (recent->count >= shared->per_player_per_hour) {
                    // The oldest counted submission leaves the window 3600 s after it arrived:
                    // received 3000 s ago, it gives a wait of 600. The floor of 1 covers one that
                    // is just about to leave.
                    double wait = std::max(1.0, std::ceil(recent->oldest + 3600 - now));
                    res.set_header("Retry-After", std::to_string(static_cast<long long>(wait)));
                    return answer_error(res, 429, "too many submissions from this player");
                }
            }
            if (shared->verify_runs && board != Board::MONTHLY) {
                // The pass lives to the end of this block, so the slot is held during check_run,
                // given back on an early return too, and no longer held while the store writes.
                ReplayGate::Pass pass = gate->enter();
                if (!pass) {
                    res.set_header("Retry-After", std::to_string(gate->retry_after()));
                    if (shared->log) shared->log("503 " + req.path + ": replay_busy");
                    return answer_error(res, 503, "replay_busy");
                }
                CheckResult verified =
                    check_run(*checked.submission, checked.submission->run, now,
                              RunCheckOptions{shared->replay_seconds, shared->check_periods});
                if (!verified.submission) {
                    if (shared->log)
                        shared->log(std::to_string(verified.status) + " " + req.path + ": " + verified.error +
                                    (verified.detail.empty() ? "" : " (" + verified.detail + ")"));
                    return answer_error(res, verified.status, verified.error);
                }
                // The verified copy also carries run_text and run_digest, which the store needs to
                // keep the run and to recognise a copy.
                checked.submission = std::move(verified.submission);
            } else if (board != Board::MONTHLY) {
                keep_run(*checked.submission);
            }
            switch (store.submit(*checked.submission, now)) {
                case LeaderboardStore::Stored::FAILED:
                    return answer_error(res, 500, "database failure");
                case LeaderboardStore::Stored::COPIED:
                    if (shared->log) shared->log("422 " + req.path + ": run_copied");
                    return answer_error(res, 422, "run_copied");
                // A retry is answered like a new submission, so a client that lost the first
                // answer still gets its board.
                case LeaderboardStore::Stored::NEW:
                case LeaderboardStore::Stored::RETRY:
                    break;
            }
            auto list = store.board_json(board, now);
            if (!list) return answer_error(res, 500, "database failure");
            answer_json(res, 200, *list);
        });
        if (*info.run_path == '\0') continue;
        // One row's run, by the entry its board row names: ?entry=ID.
        server.Get(info.run_path, [&store, board](const httplib::Request& req, httplib::Response& res) {
            std::optional<std::int64_t> entry = entry_id(req.get_param_value("entry"));
            // A missing parameter reads as an empty string, which entry_id turns away; the size
            // test also refuses ?entry=5&entry=6 and unrelated extras.
            if (!entry || req.params.size() != 1) return answer_error(res, 400, "entry must be one row's id");
            LeaderboardStore::StoredRun run;
            switch (store.run_of(board, *entry, run)) {
                case LeaderboardStore::Found::FAILED:
                    return answer_error(res, 500, "database failure");
                case LeaderboardStore::Found::NO:
                    return answer_error(res, 404, "no_run");
                case LeaderboardStore::Found::YES:
                    break;
            }
            answer_json(res, 200, stored_run_json(board, run));
        });
    }
}

}  // namespace hx::service
