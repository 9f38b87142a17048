/*
 * Looks up a board's fixed data and turns the service's JSON lists into rows and back. Parsing is
 * lenient by field: a value of the wrong type or range leaves that field empty while the row
 * survives, and only a body that is not an array fails as a whole. Names are decoded and cleaned
 * on the way in, so the rows hold display text.
 */
#include "core/backend/boards.h"

#include <cmath>
#include <limits>

#include "core/backend/player_name.h"

namespace hx {

namespace {

using Json = nlohmann::json;

std::optional<std::int64_t> json_whole_number(const Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Within this bound a double still holds every whole number exactly and llround cannot
        // overflow. Halves round away from zero, so 120.0 reads as 120 and 12.5 as 13.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<std::int64_t>(std::llround(d));
    }
    return std::nullopt;
}

// Compares in 64 bits before narrowing, so 4294967297 is refused instead of wrapping to 1.
std::optional<int> json_small_int(const Json& v, int lo, int hi) {
    auto n = json_whole_number(v);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return static_cast<int>(*n);
}

BoardEntry parse_entry(const Json& e) {
    BoardEntry out;
    if (auto it = e.find("name"); it != e.end() && it->is_string())
        out.name = display_name(it->get_ref<const std::string&>());
    // The result may come as a boolean or a number; a number wins only if it reads as 1, and other
    // types leave it empty.
    if (auto it = e.find("won"); it != e.end()) {
        if (it->is_boolean())
            out.won = it->get<bool>();
        else if (auto n = json_whole_number(*it))
            out.won = *n == 1;
    }
    if (auto it = e.find("score"); it != e.end()) out.score = json_whole_number(*it);
    if (auto it = e.find("hagalaz"); it != e.end()) out.hagalaz = json_small_int(*it, 0, 4);
    if (auto it = e.find("attempt"); it != e.end()) out.attempt = json_small_int(*it, 1, 3);
    // Floats are refused here, unlike for scores, so an id is never rounded into another row's.
    if (auto it = e.find("entry"); it != e.end() && it->is_number_integer())
        if (auto n = json_whole_number(*it); n && *n > 0) out.entry = n;
    return out;
}

}  // namespace

// A value outside the table falls back to the daily row, which keeps the returned reference valid.
const BoardInfo& board_info(Board board) {
    for (const auto& info : BOARDS)
        if (info.board == board) return info;
    return BOARDS[0];
}

std::optional<Board> board_from_key(std::string_view cache_key) {
    for (const auto& info : BOARDS)
        if (cache_key == info.cache_key) return info.board;
    return std::nullopt;
}

std::optional<BoardList> parse_board_list(std::string_view body) {
    // Without exceptions: a body that is not JSON comes back discarded.
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    BoardList list;
    for (const auto& e : j) {
        // Counts the rows kept, so skipped non-objects do not use up the limit.
        if (list.size() >= MAX_BOARD_ENTRIES) break;
        if (e.is_object()) list.push_back(parse_entry(e));
    }
    return list;
}

nlohmann::ordered_json board_list_json(const BoardList& list) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& e : list) {
        nlohmann::ordered_json row;
        row["name"] = e.name;
        if (e.won) row["won"] = *e.won;
        if (e.score) row["score"] = *e.score;
        if (e.hagalaz) row["hagalaz"] = *e.hagalaz;
        if (e.attempt) row["attempt"] = *e.attempt;
        if (e.entry) row["entry"] = *e.entry;
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace hx
