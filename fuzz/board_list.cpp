// A leaderboard answer as the client meets it. The first byte picks the board, whether a submission
// is under way, the status, and whether the client is gone before the answer lands; the rest is the
// body. Whatever arrives, the client either fails (cache untouched, the retry asked for a pending
// submission) or takes a list the screens can show: at most 100 entries, names of clean UTF-8 no
// longer than a name may be, small fields in their ranges, rows the column can fill, and JSON for the
// driver that needs no replacement characters to print.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/backend/backend.h"
#include "core/backend/player_name.h"
#include "core/screens/leaderboard_rows.h"

namespace {

using namespace hx;

void require(bool holds) {
    if (!holds) __builtin_trap();
}

// Answers every request sent so far with one answer, at poll() as the real transports do.
class ScriptedTransport final : public Transport {
  public:
    void send(HttpRequest request, AnswerHandler on_answer) override {
        requests.push_back(std::move(request));
        pending_.push_back(std::move(on_answer));
    }
    void poll() override {
        auto due = std::exchange(pending_, {});
        for (auto& handler : due)
            if (handler) handler(answer);
    }
    std::size_t in_flight() const override { return pending_.size(); }

    HttpAnswer answer;
    std::vector<HttpRequest> requests;

  private:
    std::vector<AnswerHandler> pending_;
};

bool clean_text(const std::string& s) {
    auto chars = utf8_length(s);
    return chars && *chars <= MAX_PLAYER_NAME_CHARS && clean_player_name(s) == s;
}

void check_list(const BoardList& list) {
    require(list.size() <= MAX_BOARD_ENTRIES);
    for (const auto& e : list) {
        require(clean_text(e.name));
        require(!e.hagalaz || (*e.hagalaz >= 0 && *e.hagalaz <= 4));
        require(!e.attempt || (*e.attempt >= 1 && *e.attempt <= 3));
    }
    // Strict dump: throws (and so crashes here) on anything that is not valid UTF-8.
    (void)board_list_json(list).dump();
}

void check_rows(const LeaderboardColumn& column) {
    require(column.rows().size() == LEADERBOARD_ROWS);
    for (const auto& row : column.rows()) {
        require(utf8_length(row.player).has_value() && utf8_length(row.score).has_value());
        require(row.hagalaz >= -1 && row.hagalaz <= 4);
        require(row.attempt >= -1 && row.attempt <= 3);
    }
}

HttpAnswer answer_for(std::uint8_t flags, std::string_view body) {
    HttpAnswer a;
    switch ((flags >> 3) & 3) {
        case 0:
        case 1:
            a = {true, 200, std::string(body), {}};
            break;
        case 2:  // any other status, with the same body
            a = {true, 500 - (flags & 0x40 ? 296 : 0), std::string(body), {}};
            break;
        default:  // no answer at all: refused, timed out, cut off
            a.error = std::string(body.substr(0, 64));
            break;
    }
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::optional<BoardList> parsed = parse_board_list(body);
    if (parsed) check_list(*parsed);

    const auto board = static_cast<Board>((flags & 3) % 3);
    const bool submit = (flags & 4) != 0;
    const bool gone = (flags & 0x80) != 0;

    ScriptedTransport transport;
    transport.answer = answer_for(flags, body);
    ProfileRecord profile;
    profile.uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    profile.name = "Sigrid";
    profile.gauntlet.attempts = {42};
    SagaRecord saga;
    int retries = 0;
    BackendHooks hooks;
    hooks.profile = [&] { return &profile; };
    hooks.saga = [&]() -> const SagaRecord* { return &saga; };
    hooks.day_string = [] { return std::string("2026-12-30"); };
    hooks.randi_range = [](int lo, int) { return lo; };
    hooks.confirm_retry = [&](const std::string&) { ++retries; };
    LeaderboardSettings settings;
    settings.base_url = "http://127.0.0.1:1";
    settings.check_text = "fuzz-check-txt";

    auto backend = std::make_unique<Backend>(transport, settings, hooks);
    std::vector<BoardList> loaded;
    int failed = 0;
    auto on_loaded = backend->data_loaded.connect([&](const BoardList& l) { loaded.push_back(l); });
    auto on_failed = backend->data_failed.connect([&] { ++failed; });
    auto column = std::make_unique<LeaderboardColumn>(backend.get(), board);
    if (submit) {
        if (board == Board::DAILY) backend->submit_daily(17, true);
        if (board == Board::MONTHLY) backend->submit_monthly(230);
        if (board == Board::GAUNTLET) backend->submit_gauntlet();
    }
    const std::size_t sent = transport.requests.size();
    require(sent == (submit ? 2u : 1u));

    if (gone) {
        // The screen and the client leave before the network answers: nothing may reach them.
        column.reset();
        backend.reset();
        transport.poll();
        require(loaded.empty() && failed == 0 && retries == 0);
        return 0;
    }

    transport.poll();
    const bool success = transport.answer.completed && transport.answer.status == 200 && parsed.has_value();
    if (success) {
        require(failed == 0 && loaded.size() == sent);
        for (const auto& l : loaded) require(l == *parsed);
        require(backend->cached(board) == parsed);
        require(!backend->unsent() && !backend->wait_marker());
        // Shown again from the cache, within the call and without a request.
        backend->get(board);
        require(loaded.size() == sent + 1 && transport.requests.size() == sent);
    } else {
        require(loaded.empty() && failed == static_cast<int>(sent));
        require(!backend->cached(board));
        require(backend->unsent().has_value() == submit);
        require(retries == (submit ? static_cast<int>(sent) : 0));
        require(column->refresh_shown() && !column->spinner());
    }
    check_rows(*column);
    return 0;
}
