/*
 * Moves scores, board lists and recorded runs between the game and the leaderboard service over an
 * asynchronous transport. A submit call builds one submission, parks it in a single unsent slot
 * and posts it; the answer to a post is itself a board list, so it shares its handler with loads
 * and refreshes both cache and subscribers. An accepted answer or a final refusal empties the
 * slot, while any other failure leaves it filled, which is what lets send_data run again as the
 * retry. Run downloads take a separate path and touch neither the slot nor the cache.
 */
#include "core/backend/backend.h"

#include <algorithm>
#include <random>

namespace hx {

namespace {
// Indexes the three-element cache by enumerator value, so Board must keep counting from zero
// without gaps.
std::size_t slot(Board board) {
    return static_cast<std::size_t>(board);
}
const char* EN_DASH = "\u2013";
}  // namespace

Backend::Backend(Transport& transport, LeaderboardSettings settings, BackendHooks hooks)
    : transport_(transport),
      settings_(std::move(settings)),
      hooks_(std::move(hooks)),
      alive_(std::make_shared<Backend*>(this)) {
    if (settings_.check_text.size() != LEADERBOARD_CHECK_LENGTH)
        log("leaderboard check text has the wrong length; the service will refuse submissions");
}

// An answer handler further up the stack may still hold a locked token, which keeps the weak
// pointers alive; the null stops answers delivered in that time.
Backend::~Backend() {
    *alive_ = nullptr;
}

// Hands out the stored list as it is, without the day check that get() makes for the daily board.
const std::optional<BoardList>& Backend::cached(Board board) const {
    return cache_[slot(board)];
}

void Backend::get(Board board) {
    // A submission to this board is under way; its answer brings the new list.
    if (wait_marker_ == board) return;
    // The daily board is the day's: yesterday's list is not shown for today's.
    if (board == Board::DAILY && cache_day_ != today()) cache_[slot(board)].reset();
    // A cached list is emitted before get() returns, so subscribers must be connected before the
    // call.
    if (const auto& list = cache_[slot(board)]) {
        data_loaded.emit(*list);
        return;
    }
    HttpRequest request;
    request.method = HttpMethod::GET;
    request.url = url_for(board_info(board).load_path);
    // Serial 0 marks a load; submissions count from 1, so this answer can never end one.
    send_request(board, std::move(request), 0);
}

void Backend::get_run(Board board, std::int64_t entry) {
    const char* path = board_info(board).run_path;
    // A board without runs has an empty path, and usable entry ids start at 1; both cases fail
    // inside the call, without a request.
    if (*path == '\0' || entry <= 0) {
        run_failed.emit(board, entry, RUN_NOT_KEPT);
        return;
    }
    HttpRequest request;
    request.method = HttpMethod::GET;
    request.url = url_for(path) + "?entry=" + std::to_string(entry);
    request.timeout_seconds = settings_.timeout_seconds;
    request.max_answer_bytes = RunLimits{}.max_bytes + 4096;
    std::weak_ptr<Backend*> alive = alive_;
    transport_.send(std::move(request), [alive, board, entry](const HttpAnswer& answer) {
        auto token = alive.lock();
        if (token && *token) (*token)->on_run_answer(board, entry, answer);
    });
}

// Only a completed 404 reports RUN_NOT_KEPT; every other failure, an unreadable run included,
// reports RUN_FETCH_FAILED and leaves the cause to the log.
void Backend::on_run_answer(Board board, std::int64_t entry, const HttpAnswer& answer) {
    if (answer.completed && answer.status == 404) {
        run_failed.emit(board, entry, RUN_NOT_KEPT);
        return;
    }
    if (!answer.completed || answer.status != 200) {
        log("leaderboard run request failed: " +
            (answer.completed ? "status " + std::to_string(answer.status) : answer.error));
        run_failed.emit(board, entry, RUN_FETCH_FAILED);
        return;
    }
    std::string error;
    std::optional<WatchedRun> run = parse_watched_run(board, answer.body, error);
    // The answer has to name the entry that was asked for, otherwise the viewer would watch
    // another row's run.
    if (!run || run->entry != entry) {
        log("leaderboard run answer refused: " + (run ? std::string("another entry") : error));
        run_failed.emit(board, entry, RUN_FETCH_FAILED);
        return;
    }
    run_loaded.emit(*run);
}

// Writes the day and result into the profile and saves it before any network work, so the local
// record stands even if the submission never arrives. A lost day is recorded as a dash, while the
// submission still carries the score together with GAME_LOST.
void Backend::submit_daily(int score, bool won) {
    ProfileRecord* profile = hooks_.profile ? hooks_.profile() : nullptr;
    if (!profile) {
        log("leaderboard: no profile, daily result not submitted");
        return;
    }
    profile->daily.time = today();
    profile->daily.score = won ? std::to_string(score) : EN_DASH;
    if (hooks_.save_profile) hooks_.save_profile();
    SubmissionFields f;
    f.score = score;
    f.won = won ? GAME_WON : GAME_LOST;
    store_submission(Board::DAILY, f);
    send_data();
}

void Backend::submit_monthly(int score) {
    const SagaRecord* saga = hooks_.saga ? hooks_.saga() : nullptr;
    SubmissionFields f;
    f.score = score;
    f.hagalaz = saga ? saga->hagalaz : 0;
    if (!saga) log("leaderboard: no saga loaded, monthly total sent with difficulty 0");
    store_submission(Board::MONTHLY, f);
    send_data();
}

void Backend::submit_gauntlet() {
    ProfileRecord* profile = hooks_.profile ? hooks_.profile() : nullptr;
    if (!profile || profile->gauntlet.attempts.empty()) {
        log("leaderboard: no gauntlet attempt recorded, nothing submitted");
        return;
    }
    SubmissionFields f;
    // The newest attempt is sent and its number is the count so far: attempts of 120 and 0 give
    // score 0, attempt 2 and GAME_LOST.
    f.score = profile->gauntlet.attempts.back();
    f.won = f.score > 0 ? GAME_WON : GAME_LOST;
    f.attempt = static_cast<int>(profile->gauntlet.attempts.size());
    store_submission(Board::GAUNTLET, f);
    send_data();
}

// Replaces whatever was still unsent, so only the newest result can be retried. Salt, run and body
// are fixed here rather than at sending, so a retry repeats the same bytes under the same serial.
void Backend::store_submission(Board board, const SubmissionFields& fields) {
    ProfileRecord* profile = hooks_.profile ? hooks_.profile() : nullptr;
    if (!profile) {
        log("leaderboard: no profile, submission dropped");
        return;
    }
    SubmissionFields f = fields;
    f.uuid = profile->uuid;
    f.name = profile->name;
    f.salt = draw_salt();
    if (hooks_.run && board != Board::MONTHLY) f.run = hooks_.run(board);
    Submission s;
    s.board = board;
    s.path = board_info(board).submit_path;
    s.body = submission_body(board, f, settings_.check_text);
    s.serial = next_serial_++;
    unsent_ = std::move(s);
}

// Posts a copy of the stored body, so the slot survives until the answer is known. The marker is
// set first, which keeps get() from loading this board while its submission is under way.
void Backend::send_data() {
    if (!unsent_) return;
    wait_marker_ = unsent_->board;
    HttpRequest request;
    request.method = HttpMethod::POST;
    request.url = url_for(unsent_->path.c_str());
    request.headers.emplace_back("Content-Type", "text/plain");
    request.body = unsent_->body;
    send_request(unsent_->board, std::move(request), unsent_->serial);
}

void Backend::send_request(Board board, HttpRequest request, std::uint64_t serial) {
    request.timeout_seconds = settings_.timeout_seconds;
    std::weak_ptr<Backend*> alive = alive_;
    transport_.send(std::move(request), [alive, board, serial](const HttpAnswer& answer) {
        auto token = alive.lock();
        if (token && *token) (*token)->on_answer(board, serial, answer);
    });
}

const char* refusal_notice(std::string_view error_key) {
    for (std::string_view unchecked : {"run_missing", "run_malformed", "run_over_budget"})
        if (error_key == unchecked) return SCORE_UNCHECKED_NOTICE;
    return SCORE_REFUSED_NOTICE;
}

void Backend::on_answer(Board board, std::uint64_t serial, const HttpAnswer& answer) {
    // Only the post whose serial is still in the slot counts as own; a late answer to a replaced
    // submission refreshes the list but leaves the newer score waiting.
    const bool own = unsent_ && serial != 0 && unsent_->serial == serial;
    if (!answer.completed) return fail("leaderboard request failed: " + answer.error);
    if (answer.status == 400 || answer.status == 422) {
        // A refused run stays refused however often it is sent: the score is dropped, not retried.
        auto why = nlohmann::json::parse(answer.body, nullptr, false);
        // A body that is not JSON is discarded and fails is_object(). On this mutable object a
        // missing error key is inserted as null and fails is_string(). A refusal without a run_
        // key falls through to the retry path.
        if (own && why.is_object() &&
            why["error"].is_string() && why["error"].get_ref<const std::string&>().starts_with("run_")) {
            last_refusal_ = why["error"].get<std::string>();
            // Slot and marker are cleared before the signal and the hook, so a handler may submit
            // again from inside them.
            unsent_.reset();
            wait_marker_.reset();
            log("leaderboard refused the score: " + last_refusal_);
            data_failed.emit();
            if (hooks_.refused) hooks_.refused(last_refusal_);
            return;
        }
    }
    if (answer.status != 200)
        return fail("leaderboard request failed with status " + std::to_string(answer.status));
    auto list = parse_board_list(answer.body);
    if (!list) return fail("leaderboard answer is not a list");
    // Only the answer to the unsent submission itself ends it; a load of another board that happens
    // to succeed meanwhile must not drop a score that never arrived.
    if (own) unsent_.reset();
    cache_[slot(board)] = *list;
    if (board == Board::DAILY) cache_day_ = today();
    // Cleared before the signal, so that a subscriber may load or submit again from inside it.
    wait_marker_.reset();
    data_loaded.emit(*list);
}

// Leaves the slot untouched, so a pending score can still be sent. The retry question follows any
// failure while one is pending, a failed load included.
void Backend::fail(const std::string& why) {
    log(why);
    data_failed.emit();
    if (unsent_ && hooks_.confirm_retry) hooks_.confirm_retry(SCORE_RETRY_LABEL);
}

// Without the hook the day is empty and equals the initial cache_day_, so the daily list never
// counts as yesterday's.
std::string Backend::today() const {
    return hooks_.day_string ? hooks_.day_string() : std::string();
}

// The hook's number is an offset from SALT_MIN, both ends included; the clamp holds stray values
// in range, so -5 yields SALT_MIN. The fallback generator is seeded once and shared by all
// clients.
int Backend::draw_salt() {
    if (hooks_.randi_range)
        return SALT_MIN + std::clamp(hooks_.randi_range(0, SALT_MAX - SALT_MIN), 0, SALT_MAX - SALT_MIN);
    static std::mt19937 fallback{std::random_device{}()};
    return SALT_MIN + std::uniform_int_distribution<int>(0, SALT_MAX - SALT_MIN)(fallback);
}

// Paths in BOARDS start with a slash, so trailing ones are stripped from the address: a base
// ending in two still joins with one.
std::string Backend::url_for(const char* path) const {
    std::string base = settings_.base_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

void Backend::log(const std::string& line) const {
    if (hooks_.log) hooks_.log(line);
}

// Both handlers check done(), so the first outcome stays and later ones are ignored. The list may
// be that of any board, as the signal does not say which one was loaded.
BoardWatch::BoardWatch(Backend& backend)
    : loaded_(backend.data_loaded.connect([this](const BoardList& list) {
          if (!done()) list_ = list;
      })),
      failed_conn_(backend.data_failed.connect([this] {
          if (!done()) failed_ = true;
      })) {}

}  // namespace hx
