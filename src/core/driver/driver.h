#pragma once
// The headless driver's protocol: one JSON command a line in, one JSON answer a line out. It plays the
// same core as the game through a Session, booted as the game boots and standing on the main menu with
// the title dismissed. The executable only parses its options and hands the streams over.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backend/backend.h"
#include "core/backend/transport.h"
#include "core/clock.h"
#include "core/run/run_watch.h"
#include "core/session.h"

namespace hx::driver {

using Json = nlohmann::ordered_json;

struct Options {
    std::string data_dir;
    std::optional<double> now;         // Unix seconds, UTC; the system clock when absent
    std::optional<int> local_seconds;  // local time of day; the system clock when absent
    std::string locale = "en";
    std::optional<std::string> leaderboard_url;
    // Every answer carries "text_faults" for the texts it showed with a placeholder unfilled or a
    // count missing (tests fail on them).
    bool report_text_faults = false;
    // The leaderboard's network; none: every request fails (tests, builds without a network).
    std::function<std::unique_ptr<Transport>()> make_transport;
    // The replay log: called, in order, with every command that may have changed the session, as one
    // JSON line: the accepted ones and those whose write failed (what they did in memory stays), not
    // refusals or pure reads. Sent to a new driver on the same data directory, with the same --now and
    // --local-time, the lines replay the run. Unset: no log is kept.
    std::function<void(const std::string&)> on_replay_line;
};

class Driver {
  public:
    explicit Driver(Options options);
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    ~Driver();

    // False when the data directory cannot be used; nothing else works then.
    bool ok() const { return session_ != nullptr; }

    // Longer lines are refused unread; longer answers are refused instead of sent.
    static constexpr std::size_t max_line_bytes = 1u << 20;
    static constexpr std::size_t max_answer_bytes = 64u << 20;

    // One line in (without its newline), one JSON object out (without a newline). Never throws.
    std::string handle_line(std::string_view line);
    // Answers every line of `in` on `out`, flushing after each; returns the exit code (0).
    int run(std::istream& in, std::ostream& out);

    // --- For the commands ---
    Session& session() { return *session_; }
    FixedClock& clock() { return clock_; }
    const Options& options() const { return options_; }
    // Forgets everything in memory and boots again from the data directory.
    void reload();
    // The leaderboard client of the current session and its network (never null while ok()).
    Backend& backend() { return *backend_; }
    Transport& transport() { return *transport_; }
    // The run being watched (the watch op), in a core of its own; null when none.
    std::unique_ptr<RunWatch>& watch() { return watch_; }
    // Overlays opened since the current command began, as [key, params...].
    std::size_t opened_count() const { return opened_.size(); }

  private:
    Json dispatch(const Json& command);
    void take_text_faults(Json& answer);
    void boot_session();
    void make_backend();

    Options options_;
    FixedClock clock_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<RunWatch> watch_;
    Connection tap_;
    Connection opened_tap_;
    bool collecting_ = false;
    Json signals_ = Json::array();
    Json opened_ = Json::array();
    Json text_faults_ = Json::array();
};

// "2026-12-30T12:00:00Z" (fractions of a second allowed) to Unix seconds; nullopt when malformed.
std::optional<double> parse_utc(std::string_view text);
// "13:05:09" to seconds since midnight; nullopt when malformed.
std::optional<int> parse_time_of_day(std::string_view text);

}  // namespace hx::driver
