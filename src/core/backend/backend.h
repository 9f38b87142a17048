#pragma once
// The leaderboard client: loads the three boards, submits scores, keeps the last list of each board
// for the rest of the run and offers a retry when a submission fails. Everything happens on the main
// thread; the transport delivers answers from its poll().
//
// Data and Logic are reached through hooks so that this module stands on its own:
//   profile        -> &Data.profile (none: nothing can be submitted)
//   save_profile   -> Data.save_profile
//   saga           -> Data.saga (for the difficulty sent with a monthly total)
//   day_string     -> Util.get_day_string
//   randi_range    -> the process-wide random source (never RNG)
//   confirm_retry  -> ConfirmModel.request(the label's keyed text, "backend", "send_data")
//   log            -> the console
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/backend/boards.h"
#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "core/backend/transport.h"
#include "core/backend/watched_run.h"
#include "core/model/records.h"
#include "core/signal.h"

namespace hx {

inline constexpr const char* SCORE_RETRY_LABEL = "T_UI_SCORE_RETRY";
// The retry confirmation names its caller and operation so: the confirmation overlay tells it by them.
inline constexpr const char* SCORE_RETRY_CALLER = "backend";
inline constexpr const char* SCORE_RETRY_METHOD = "send_data";
inline constexpr const char* SCORE_REFUSED_NOTICE = "T_UI_SCORE_REFUSED";
inline constexpr const char* SCORE_UNCHECKED_NOTICE = "T_UI_SCORE_UNCHECKED";

// What the player is told of a refused score: a run the service could not play at all (none sent,
// damaged, out of its time) is not called a run that played to another result.
const char* refusal_notice(std::string_view error_key);

struct BackendHooks {
    std::function<ProfileRecord*()> profile;
    std::function<void()> save_profile;
    std::function<const SagaRecord*()> saga;
    std::function<std::string()> day_string;
    std::function<int(int lo, int hi)> randi_range;
    // Asks the player whether to send the unsent submission again; on yes the caller runs send_data.
    std::function<void(const std::string& label_key)> confirm_retry;
    std::function<void(const std::string& line)> log;
    // The recorded run of the board's mode, sent with its result (null: none recorded).
    std::function<nlohmann::ordered_json(Board)> run;
    // The service refused a score for good (its run does not give it, or could not be played): the
    // player is told (refusal_notice), with the
    // service's error key; nothing is retried.
    std::function<void(const std::string& error_key)> refused;
};

class Backend {
  public:
    Backend(Transport& transport, LeaderboardSettings settings, BackendHooks hooks);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    void get_daily() { get(Board::DAILY); }
    void get_monthly() { get(Board::MONTHLY); }
    void get_gauntlet() { get(Board::GAUNTLET); }
    void get(Board board);

    void submit_daily(int score, bool won);
    void submit_monthly(int score);
    void submit_gauntlet();
    void send_data();

    Signal<const BoardList&> data_loaded;
    Signal<> data_failed;

    // Fetches the run of a board row that names an entry, off the frame like a load; its answer comes
    // through run_loaded, or run_failed with RUN_NOT_KEPT (the service keeps no run for that row) or
    // RUN_FETCH_FAILED (no answer, or not a run). Runs are not cached: each watch asks again.
    void get_run(Board board, std::int64_t entry);
    Signal<const WatchedRun&> run_loaded;
    Signal<Board, std::int64_t, const std::string&> run_failed;
    static constexpr const char* RUN_NOT_KEPT = "no_run";
    static constexpr const char* RUN_FETCH_FAILED = "failed";

    const LeaderboardSettings& settings() const { return settings_; }
    void set_base_url(std::string url) { settings_.base_url = std::move(url); }

    std::optional<Board> wait_marker() const { return wait_marker_; }
    const std::optional<Submission>& unsent() const { return unsent_; }
    // The error key of the last score the service refused for good, or empty.
    const std::string& last_refusal() const { return last_refusal_; }
    const std::optional<BoardList>& cached(Board board) const;

  private:
    void store_submission(Board board, const SubmissionFields& fields);
    void send_request(Board board, HttpRequest request, std::uint64_t serial);
    void on_answer(Board board, std::uint64_t serial, const HttpAnswer& answer);
    void on_run_answer(Board board, std::int64_t entry, const HttpAnswer& answer);
    void fail(const std::string& why);
    int draw_salt();
    std::string today() const;
    std::string url_for(const char* path) const;
    void log(const std::string& line) const;

    Transport& transport_;
    LeaderboardSettings settings_;
    BackendHooks hooks_;
    std::array<std::optional<BoardList>, 3> cache_;
    std::string cache_day_;  // the day the daily list in the cache was received
    std::optional<Board> wait_marker_;
    std::optional<Submission> unsent_;
    std::string last_refusal_;
    std::uint64_t next_serial_ = 1;
    // Answers that arrive after this client is gone find the token expired and are dropped.
    std::shared_ptr<Backend*> alive_;
};

// Records the first outcome of a load for callers that wait on it (the driver's leaderboard
// command): subscribe, call Backend::get, then poll the transport until done().
class BoardWatch {
  public:
    explicit BoardWatch(Backend& backend);
    bool done() const { return list_.has_value() || failed_; }
    bool failed() const { return failed_; }
    const std::optional<BoardList>& list() const { return list_; }

  private:
    std::optional<BoardList> list_;
    bool failed_ = false;
    Connection loaded_;
    Connection failed_conn_;
};

}  // namespace hx
