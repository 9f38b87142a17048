/*
 * Turns answers that arrive by callback into blocking calls. Each loader starts listening before
 * it asks, because an answer may come during the request itself; only if none did does it pump the
 * transport until the answer is in or the time is up.
 */
#include "core/backend/wait.h"

#include <algorithm>
#include <chrono>

namespace hx {

bool pump_until(Transport& transport, const std::function<bool()>& done, double max_seconds) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(max_seconds));
    // Polled once before the deadline is looked at, so even max_seconds of 0 takes an answer that
    // is ready.
    transport.poll();
    while (!done()) {
        auto now = Clock::now();
        if (now >= deadline) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // With 3000 ms left it waits at most 50, then looks at done() again; with 0.4 ms left the
        // count is cut to 0 and raised to 1.
        transport.wait(static_cast<int>(std::clamp<long long>(left, 1, 50)));
        transport.poll();
    }
    return done();
}

std::optional<BoardOutcome> load_board_and_wait(Backend& backend, Transport& transport, Board board,
                                                double max_seconds) {
    BoardWatch watch(backend);
    backend.get(board);
    if (!watch.done())
        pump_until(
            transport, [&] { return watch.done(); }, max_seconds);
    if (!watch.done()) return std::nullopt;
    return BoardOutcome{watch.failed(), watch.list().value_or(BoardList{})};
}

std::optional<RunOutcome> load_run_and_wait(Backend& backend, Transport& transport, Board board,
                                            std::int64_t entry, double max_seconds) {
    std::optional<RunOutcome> out;
    // Answers for other rows arrive on the same signals, so board and entry must both match; the
    // first match is kept.
    Connection loaded = backend.run_loaded.connect([&](const WatchedRun& run) {
        if (!out && run.board == board && run.entry == entry) out = RunOutcome{run, {}};
    });
    Connection failed = backend.run_failed.connect([&](Board b, std::int64_t e, const std::string& why) {
        if (!out && b == board && e == entry) out = RunOutcome{std::nullopt, why};
    });
    backend.get_run(board, entry);
    if (!out) pump_until(transport, [&] { return out.has_value(); }, max_seconds);
    return out;
}

}  // namespace hx
