/*
 * Records a run as it is played, writes it as JSON and reads it back within limits. While
 * recording, a command takes its place from the frames counted so far, so add_frame and
 * add_command must be called in playing order. run_json and read_run_json share one layout, steps
 * as [count, dt] and commands as [frame, dt, op], so a change to one needs the same change in the
 * other. Reading stops at the first failure, with nullopt and a reason in `error`.
 */
#include "core/run/run_record.h"

#include <cmath>

#include "core/model/notation.h"
#include "core/model/records.h"

namespace hx {

using Json = nlohmann::ordered_json;

// Summed afresh from the entries at each call, so the cost grows with the number of step changes,
// not of frames.
std::int64_t RunRecord::frames() const {
    std::int64_t n = 0;
    for (const RunSteps& s : steps) n += s.count;
    return n;
}

void RunRecord::add_frame(double dt) {
    // Exact equality is meant: merging steps that are merely close would change the replay. Frames
    // of 0.5, 0.5 and 0.25 become {2, 0.5} and {1, 0.25}.
    if (!steps.empty() && steps.back().dt == dt) {
        ++steps.back().count;
        return;
    }
    steps.push_back({1, dt});
}

void RunRecord::add_command(Json op) {
    double dt = steps.empty() ? 0.0 : steps.back().dt;
    // After three frames the command gets frame 3, so it plays before the fourth.
    commands.push_back({frames(), dt, std::move(op)});
}

// The settings' fields lie flat beside "op". small_op must accept the result when the run is read
// back, so no field may be an object, and with "op" there may be 12 members at most.
Json gameplay_op(const GameplaySettings& gameplay) {
    Json op{{"op", "gameplay"}};
    const Json fields = notation::write(gameplay);
    for (const auto& [key, value] : fields.items()) op[key] = value;
    return op;
}

Json run_json(const RunRecord& run) {
    Json j;
    j["format"] = RUN_FORMAT;
    j["version"] = run.version;
    j["mode"] = run.mode;
    j["now"] = run.now;
    j["gameplay"] = notation::write(run.gameplay);
    j["tutorial"] = run.tutorial;
    // A null profile is left out altogether, since the reader refuses a "profile" that is not an
    // object.
    if (!run.profile.is_null()) j["profile"] = run.profile;
    Json commands = Json::array();
    for (const RunCommand& c : run.commands) commands.push_back(Json::array({c.frame, c.dt, c.op}));
    j["commands"] = std::move(commands);
    Json steps = Json::array();
    for (const RunSteps& s : run.steps) steps.push_back(Json::array({s.count, s.dt}));
    j["steps"] = std::move(steps);
    return j;
}

std::string write_run(const RunRecord& run) {
    // Compact, on one line; text that is not valid UTF-8 gets replacement characters where dump
    // would otherwise throw.
    return run_json(run).dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

bool finite_step(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    // A frame step is what a frame loop could have measured: never negative, never a stall of hours.
    return std::isfinite(out) && out >= 0 && out <= 60.0;
}

// A value of an op: text, numbers, booleans, and arrays of them a few levels deep (a cube, an
// overlay's parameters), nothing larger.
bool small_value(const Json& v, int depth) {
    // Only arrays may nest: from depth 3, [[[1]]] passes and [[[[1]]]] does not. The length of a
    // string is not looked at here; the reader's max_op_bytes bounds it.
    if (v.is_object()) return false;
    if (!v.is_array()) return true;
    if (depth == 0 || v.size() > 8) return false;
    for (const Json& item : v)
        if (!small_value(item, depth - 1)) return false;
    return true;
}

bool small_op(const Json& op) {
    if (!op.is_object() || op.size() > 12) return false;
    auto kind = op.find("op");
    if (kind == op.end() || !kind->is_string()) return false;
    for (const auto& [key, value] : op.items())
        if (!small_value(value, 3)) return false;
    return true;
}

std::optional<RunRecord> fail(std::string& error, const char* why) {
    error = why;
    return std::nullopt;
}

}  // namespace

std::optional<RunRecord> read_run_json(const Json& j, std::string& error, const RunLimits& limits) {
    if (!j.is_object()) return fail(error, "run is not an object");
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() || *format != RUN_FORMAT) return fail(error, "not a run");
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || *version != RUN_VERSION)
        return fail(error, "run version not read here");
    // `version` keeps its default, RUN_VERSION, which the check above has just matched.
    RunRecord run;
    auto mode = j.find("mode");
    if (mode == j.end() || !mode->is_string() || (*mode != "daily" && *mode != "gauntlet"))
        return fail(error, "run mode must be daily or gauntlet");
    run.mode = mode->get<std::string>();
    auto now = j.find("now");
    if (now == j.end() || !now->is_number() || !std::isfinite(now->get<double>()) || now->get<double>() < 0 ||
        now->get<double>() > 32503680000.0)
        return fail(error, "run start time out of range");
    run.now = now->get<double>();
    auto small = [&](const char* key, int& out, int hi) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        // An unsigned value is compared as unsigned, because one above the int64 range could turn
        // negative when converted. `out` is written only when the value fits.
        const bool in_range = it->is_number_unsigned()
                                  ? it->get<std::uint64_t>() <= std::uint64_t(hi)
                                  : it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= hi;
        if (in_range) out = it->get<int>();
        return in_range;
    };
    auto gameplay = j.find("gameplay");
    if (gameplay == j.end() || !notation::read(*gameplay, run.gameplay) || run.gameplay.speed_index < 0 ||
        run.gameplay.speed_index > 100)
        return fail(error, "run settings malformed");
    // Not in the text, so it starts as the settings the run began with.
    run.last_gameplay = run.gameplay;
    if (auto profile = j.find("profile"); profile != j.end()) {
        ProfileRecord read;
        // Parsed only to prove that it can be read; the run keeps the JSON as it came.
        if (!profile->is_object() || !notation::read(*profile, read))
            return fail(error, "run profile malformed");
        run.profile = *profile;
    }
    if (!small("tutorial", run.tutorial, 1000)) return fail(error, "run tutorial step out of range");

    auto steps = j.find("steps");
    if (steps == j.end() || !steps->is_array()) return fail(error, "run steps missing");
    std::int64_t frames = 0;
    for (const Json& s : *steps) {
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer())
            return fail(error, "run step malformed");
        RunSteps step;
        // Checked before the conversion to a signed count, so a huge number cannot wrap round and
        // pass as a small one.
        if (s[0].is_number_unsigned() && s[0].get<std::uint64_t>() > std::uint64_t(limits.max_frames))
            return fail(error, "run has too many frames");
        step.count = s[0].get<std::int64_t>();
        if (step.count < 1 || !finite_step(s[1], step.dt)) return fail(error, "run step malformed");
        // The total is checked after each entry, so it stays within max_frames before the next
        // count is added. An empty list is accepted and gives 0 frames.
        frames += step.count;
        if (frames > limits.max_frames) return fail(error, "run has too many frames");
        run.steps.push_back(step);
    }

    auto commands = j.find("commands");
    if (commands == j.end() || !commands->is_array()) return fail(error, "run commands missing");
    if (commands->size() > limits.max_commands) return fail(error, "run has too many commands");
    std::int64_t last = 0;
    for (const Json& c : *commands) {
        if (!c.is_array() || c.size() != 3 || !c[0].is_number_integer())
            return fail(error, "run command malformed");
        RunCommand command;
        if (c[0].is_number_unsigned() && c[0].get<std::uint64_t>() > std::uint64_t(frames))
            return fail(error, "run command after the last frame");
        command.frame = c[0].get<std::int64_t>();
        // Commands come in the order they were made: never before an earlier one, never past the end.
        if (command.frame < last || command.frame > frames) return fail(error, "run command out of order");
        last = command.frame;
        if (!finite_step(c[1], command.dt)) return fail(error, "run command malformed");
        // The shape is checked first, so only a flat, shallow op is written out to measure its
        // bytes.
        if (!small_op(c[2]) || c[2].dump().size() > limits.max_op_bytes)
            return fail(error, "run command malformed");
        command.op = c[2];
        run.commands.push_back(std::move(command));
    }
    return run;
}

std::optional<RunRecord> read_run(std::string_view text, std::string& error, const RunLimits& limits) {
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > limits.max_bytes) return fail(error, "run too large");
    // With exceptions off, bad JSON comes back as a discarded value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail(error, "run is not JSON");
    return read_run_json(j, error, limits);
}

}  // namespace hx
