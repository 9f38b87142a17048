/*
 * Turns the service's answer into a WatchedRun in stages, from cheap to costly: the size before
 * parsing, then the JSON shape, the row's fields, the run and last its mode. A failure at one
 * stage returns none at once, so a half-filled row never reaches the caller.
 */
#include "core/backend/watched_run.h"

#include <nlohmann/json.hpp>

#include "core/backend/player_name.h"

namespace hx {

std::optional<WatchedRun> parse_watched_run(Board board, std::string_view body, std::string& error) {
    using Json = nlohmann::ordered_json;
    const RunLimits limits;
    // The row's few fields ride beside the run: a little over the run's own bound is still one.
    if (body.size() > limits.max_bytes + 4096) {
        error = "answer too large";
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, tested on the next
    // line.
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "answer is not a JSON object";
        return std::nullopt;
    }
    auto whole = [&j](const char* key) -> std::optional<std::int64_t> {
        auto it = j.find(key);
        // A number written as 3.0 is parsed as floating point, so it counts as missing.
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<std::int64_t>();
    };
    WatchedRun out;
    out.board = board;
    auto entry = whole("entry");
    auto score = whole("score");
    auto won = whole("won");
    auto name = j.find("name");
    if (!entry || !score || !won || name == j.end() || !name->is_string() || !j.contains("run")) {
        error = "answer lacks the row's fields";
        return std::nullopt;
    }
    out.entry = *entry;
    out.score = *score;
    out.won = *won == 1;
    out.name = display_name(name->get_ref<const std::string&>());
    // The attempt is optional: one that is absent or outside 1 to 3 stays unset and does not
    // refuse the answer.
    if (auto attempt = whole("attempt"); attempt && *attempt >= 1 && *attempt <= 3)
        out.attempt = static_cast<int>(*attempt);
    std::optional<RunRecord> run = read_run_json(j["run"], error, limits);
    if (!run) return std::nullopt;
    const char* mode = board == Board::GAUNTLET ? "gauntlet" : "daily";
    // MONTHLY is refused by itself, since the mode chosen above for it would be "daily" and a
    // daily run would match.
    if (board == Board::MONTHLY || run->mode != mode) {
        error = "the run is not one of this board";
        return std::nullopt;
    }
    out.run = std::move(*run);
    return out;
}

}  // namespace hx
