/*
 * Turns lines of JSON into commands on a Session and answers each line with one JSON object. A
 * line passes from run through handle_line, which guards its size and syntax, to dispatch, which
 * polls the network, runs the handler and adds the signals and overlays collected meanwhile. Two
 * taps on the session's logic fill those lists, but only while a command is running. Booting ties
 * session, backend and taps together, so they are replaced as a group and in a fixed order. Two
 * strict parsers for times stand beside the driver.
 */
#include "core/driver/driver.h"

#include <charconv>
#include <ctime>
#include <iostream>
#include <utility>

#include "core/config/persistence.h"
#include "core/driver/commands.h"
#include "core/io/storage.h"
#include "core/rng.h"
#include "core/run/recorded_run.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "core/util.h"

namespace hx::driver {

namespace {

std::string dump(const Json& j) {
    // Text from the outside may hold broken UTF-8; it is replaced, never allowed to stop the answer.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Serves lines answered outside dispatch. It leaves the gathered text faults alone, so they wait
// for an answer that dispatch builds.
std::string refusal(const std::string& error) {
    return dump(Json{{"ok", false}, {"error", error}});
}

// The op as quoted in an error: short, whatever was sent.
std::string quoted_op(const std::string& op) {
    constexpr std::size_t limit = 64;
    // The limit counts bytes, so the cut can fall inside a UTF-8 character; dump replaces the
    // broken piece when the answer is written.
    return op.size() <= limit ? op : op.substr(0, limit) + "...";
}

// Reads exactly n ASCII digits and accepts no sign or space, which keeps forms such as "+5" out of
// the dates. "2026" builds up as 2, 20, 202, 2026. After a false, out may hold a partial number
// and must not be used.
bool digits(std::string_view text, std::size_t pos, std::size_t n, int& out) {
    if (pos + n > text.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<double> parse_utc(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS[.fff]Z
    int year, month, day, hour, minute, second;
    // The length test comes first and makes each fixed index up to 19 valid. The numbers are set
    // once the whole chain has passed, since a failed part returns at once.
    if (t.size() < 20 || !digits(t, 0, 4, year) || t[4] != '-' || !digits(t, 5, 2, month) || t[7] != '-' ||
        !digits(t, 8, 2, day) || (t[10] != 'T' && t[10] != 't') || !digits(t, 11, 2, hour) || t[13] != ':' ||
        !digits(t, 14, 2, minute) || t[16] != ':' || !digits(t, 17, 2, second))
        return std::nullopt;
    double fraction = 0;
    std::size_t pos = 19;
    // Each digit adds a tenth of the weight of the one before: ".25" gives 2 * 0.1 + 5 * 0.01 =
    // 0.25. A point with no digit after it is malformed.
    if (t[pos] == '.') {
        double scale = 0.1;
        ++pos;
        std::size_t start = pos;
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
            fraction += (t[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    // Exactly one character may be left, and it must be the Z. This refuses trailing text and
    // offsets such as +01:00.
    if (pos + 1 != t.size() || (t[pos] != 'Z' && t[pos] != 'z')) return std::nullopt;
    // February has 29 here, and the leap test below takes the 29th away in common years: 2000 has
    // one, 1900 does not. The month is tested before it is used as an index.
    static constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > month_days[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC whatever the machine's time zone. It would also quietly carry
    // a 31 April over into May, which is why the ranges are checked first.
    return static_cast<double>(timegm(&tm)) + fraction;
}

// Takes exactly HH:MM:SS with no fraction: "13:05:09" is 13 * 3600 + 5 * 60 + 9 = 47109.
// "24:00:00" is refused, so the result stays within 0 to 86399.
std::optional<int> parse_time_of_day(std::string_view t) {
    int h, m, s;
    if (t.size() != 8 || !digits(t, 0, 2, h) || t[2] != ':' || !digits(t, 3, 2, m) || t[5] != ':' ||
        !digits(t, 6, 2, s) || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return h * 3600 + m * 60 + s;
}

Driver::Driver(Options options) : options_(std::move(options)) {
    // Answers are compared with recorded ones: their numbers keep one form in every language.
    set_numbers_follow_language(false);
    // The clock and the transport must be ready before boot_session, because the session is built
    // on the one and the backend on the other.
    clock_.unix = options_.now;
    clock_.local_seconds = options_.local_seconds;
    if (options_.make_transport) transport_ = options_.make_transport();
    // This covers both an unset factory and one that returned nothing, so make_backend can
    // dereference the transport without a test.
    if (!transport_) transport_ = std::make_unique<NullTransport>();
    if (options_.report_text_faults)
        translation().set_fault_hook([this](const TextFault& f) {
            text_faults_.push_back(Json{{"key", f.key}, {"locale", f.locale}, {"fault", f.fault}});
        });
    boot_session();
}

// Needs a live session, and must run again for each new one. The hooks capture the driver rather
// than the session, so they look up the current session whenever the backend calls them.
void Driver::make_backend() {
    LeaderboardSettings settings = default_leaderboard_settings();
    if (options_.leaderboard_url) settings.base_url = *options_.leaderboard_url;
    BackendHooks hooks;
    hooks.profile = [this] { return &session_->data.profile; };
    hooks.save_profile = [this] { session_->data.save_profile(); };
    hooks.saga = [this]() -> const SagaRecord* { return session_->data.saga.get(); };
    hooks.day_string = [this] { return Util::get_day_string(clock_); };
    hooks.randi_range = [](int lo, int hi) { return process_rng().randi_range(lo, hi); };
    // Nothing is sent again here: the scores go out when the confirmation calls back, and then
    // through the backend the driver holds at that time.
    hooks.confirm_retry = [this](const std::string& label) {
        session_->confirm.request(ConfirmModel::label_of({label}), SCORE_RETRY_CALLER, SCORE_RETRY_METHOD,
                                  [this] { backend_->send_data(); });
    };
    hooks.log = [](const std::string& line) { std::cerr << line << "\n"; };
    hooks.run = [this](Board board) { return recorded_run(session_->data, board); };
    hooks.refused = [this](const std::string& key) {
        session_->logic.open_overlay("notice",
                                     nlohmann::ordered_json::array({refusal_notice(key), key, nullptr}));
    };
    backend_ = std::make_unique<Backend>(*transport_, std::move(settings), std::move(hooks));
    // The logic gets a plain pointer while the driver keeps ownership, so the backend has to
    // outlive the session that uses it.
    session_->logic.backend = backend_.get();
}

Driver::~Driver() {
    if (options_.report_text_faults) translation().set_fault_hook(nullptr);
    // The collected lists are declared after the session and are therefore destroyed before it.
    // With the taps cut first, a signal emitted while the session is torn down cannot reach them.
    tap_.disconnect();
    opened_tap_.disconnect();
}

// The old parts go in order of dependence: taps, then the session that emits to them, then the
// backend its logic points to. The old session is gone before storage is opened on the same
// directory. The transport, the clock and a watched run are kept.
void Driver::boot_session() {
    tap_.disconnect();
    opened_tap_.disconnect();
    session_.reset();
    backend_.reset();
    auto storage = std::make_unique<DirStorage>(options_.data_dir);
    if (!storage->ok()) {
        std::cerr << "hexstead-sim: cannot use the data directory " << options_.data_dir << "\n";
        // Leaves session_ null, which makes ok() false and lets handle_line answer each later line
        // with a refusal.
        return;
    }
    session_ = std::make_unique<Session>(std::move(storage), clock_);
    make_backend();
    // Connected before boot() so that a reload reports what its boot emits; during the
    // constructor's boot collecting_ is still false and nothing is kept. Ticks are left out. An
    // entry is flat, the name followed by its arguments.
    tap_ = session_->logic.signal_emitted.connect([this](std::string_view name, const Json& args) {
        if (!collecting_ || name == "tick") return;
        Json entry = Json::array({std::string(name)});
        for (const auto& a : args) entry.push_back(a);
        // Three elements are the name, the overlay's key and its parameters; the label is then
        // written out as it is in the "opened" list.
        if (name == "overlay_opened" && entry.size() == 3 && entry[1].is_string())
            entry[2] = overlay_params_answer(entry[1].get<std::string>(), std::move(entry[2]));
        signals_.push_back(std::move(entry));
    });
    opened_tap_ = session_->logic.overlay_opened.connect([this](const std::string& key, const Json& params) {
        if (collecting_) opened_.push_back(overlay_answer(key, params));
    });
    session_->boot();
    // The driver starts where a player stands once the title is gone: on the main menu.
    session_->dismiss_title();
}

void Driver::reload() {
    // The answer reports what the new boot emitted, so collection goes on across the new session.
    bool was_collecting = collecting_;
    boot_session();
    collecting_ = was_collecting;
}

void Driver::take_text_faults(Json& answer) {
    // Faults seen since the last answer, boot's among them, go with this one.
    if (text_faults_.empty()) return;
    answer["text_faults"] = std::move(text_faults_);
    // A moved-from JSON value is null, so the member is made an empty list again before the next
    // fault is added.
    text_faults_ = Json::array();
}

// Expects an object, which handle_line has checked. Bad or unknown ops return before the poll, so
// they neither run network callbacks nor take the pending text faults.
Json Driver::dispatch(const Json& command) {
    auto op_it = command.find("op");
    if (op_it == command.end()) return Json{{"ok", false}, {"error", "missing op"}};
    if (!op_it->is_string()) return Json{{"ok", false}, {"error", "op must be a string"}};
    std::string op = op_it->get<std::string>();
    const Command* c = find_command(op);
    if (c == nullptr) return Json{{"ok", false}, {"error", "unknown op: " + quoted_op(op)}};
    if (c->handler == nullptr) return Json{{"ok", false}, {"error", "not available yet: " + op}};

    // Emptied at the start as well as after an answer, because a refusal or an exception leaves
    // behind what had been collected.
    signals_ = Json::array();
    opened_ = Json::array();
    collecting_ = true;
    // The game polls its network once a frame; the driver once a command, so answers to earlier
    // submissions land (and record what they record) before the command runs.
    transport_->poll();
    Session* before = session_.get();
    // The counts are taken after the poll, so the comparison below sees only failures that
    // happened while the handler ran.
    const int data_failures = session_->data.write_failures();
    const int settings_failures = session_->settings.write_failures();
    Reply reply = c->handler(*this, command);
    collecting_ = false;
    // Comes before the check for failed writes, so a command that changed memory but not the disk
    // is still logged.
    if (reply.ok && c->effect == Effect::CHANGES && options_.on_replay_line)
        options_.on_replay_line(dump(command));
    if (!reply.ok) {
        Json refusal{{"ok", false}, {"error", reply.error}};
        take_text_faults(refusal);
        return refusal;
    }
    // A reload makes a new session whose counts start again; it writes nothing.
    const bool settings_failed =
        session_.get() == before && session_->settings.write_failures() > settings_failures;
    const bool data_failed = session_.get() == before && session_->data.write_failures() > data_failures;
    if (settings_failed || data_failed) {
        // Not a success: what the command did in memory stays, and the game's notice is open.
        std::string file =
            data_failed ? session_->data.last_failed_file() : std::string(Config::settings_file);
        Json answer{{"ok", false}, {"error", "error saving file"}, {"file", file}};
        answer["signals"] = std::move(signals_);
        answer["opened"] = std::move(opened_);
        signals_ = Json::array();
        opened_ = Json::array();
        take_text_faults(answer);
        return answer;
    }
    // The JSON type keeps insertion order, so "ok" comes first, then the handler's fields, then
    // the lists. A handler field called "signals" or "opened" would be overwritten.
    Json answer{{"ok", true}};
    for (auto it = reply.fields.begin(); it != reply.fields.end(); ++it)
        answer[it.key()] = std::move(it.value());
    answer["signals"] = std::move(signals_);
    answer["opened"] = std::move(opened_);
    signals_ = Json::array();
    opened_ = Json::array();
    take_text_faults(answer);
    return answer;
}

std::string Driver::handle_line(std::string_view line) {
    try {
        // Must come first, since dispatch uses the session without testing it.
        if (!session_) return refusal("the data directory cannot be used");
        if (line.size() > max_line_bytes) return refusal("line too long: at most 1048576 bytes");
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The parser would stop at the NUL and take the part before it as the whole command.
        if (line.find('\0') != std::string_view::npos) return refusal("not JSON: the line holds a NUL byte");
        Json command = Json::parse(line.begin(), line.end(), nullptr, false);
        if (command.is_discarded()) return refusal("not JSON");
        if (!command.is_object()) return refusal("not a JSON object");
        std::string answer = dump(dispatch(command));
        // The command has already run and may be in the replay log; only its answer is replaced.
        if (answer.size() > max_answer_bytes) return refusal("answer too long: at most 67108864 bytes");
        return answer;
    } catch (const std::exception& e) {
        // The exception skipped the line in dispatch that ends collecting, so it is done here;
        // otherwise signals emitted between commands would be kept.
        collecting_ = false;
        std::cerr << "hexstead-sim: internal error: " << e.what() << "\n";
        return refusal("internal error");
    } catch (...) {
        collecting_ = false;
        std::cerr << "hexstead-sim: internal error\n";
        return refusal("internal error");
    }
}

namespace {

// One line, of at most `limit` bytes kept; the rest of a longer line is read and dropped, so a
// runaway line costs no memory. False at the end of input with nothing read.
bool read_line(std::istream& in, std::string& line, std::size_t limit, bool& too_long) {
    line.clear();
    too_long = false;
    std::streambuf* buf = in.rdbuf();
    // Tells an empty line from the end of input: "\n" gives true with an empty line, and a last
    // line without a newline is still returned.
    bool any = false;
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
}

}  // namespace

int Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    bool too_long = false;
    while (read_line(in, line, max_line_bytes, too_long)) {
        // One byte over the limit makes handle_line give its usual refusal, so the message exists
        // in one place. A line of exactly the limit is still accepted.
        if (too_long) line.assign(max_line_bytes + 1, ' ');  // answered as too long, whatever it held
        out << handle_line(line) << '\n';
        // Flushed per line, because a client may wait for this answer before it sends its next
        // command. A closed output shows up here and ends the loop with 1.
        out.flush();
        if (!out) {
            std::cerr << "hexstead-sim: standard output is closed\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace hx::driver
