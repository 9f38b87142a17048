// The reader of runs sent from anywhere: any bytes are refused with a reason or read into a run within
// the limits, never a crash; and a run read once writes out to text that reads back to the same run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run/run_record.h"

namespace {

void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    hx::RunLimits limits;
    limits.max_commands = 64;
    limits.max_frames = 100000;
    std::string error;
    std::optional<hx::RunRecord> run = hx::read_run(text, error, limits);
    if (!run) {
        require(!error.empty());
        return 0;
    }
    require(run->frames() <= limits.max_frames);
    require(run->commands.size() <= limits.max_commands);
    std::int64_t last = 0;
    for (const hx::RunCommand& c : run->commands) {
        require(c.frame >= last && c.frame <= run->frames());
        last = c.frame;
    }
    std::optional<hx::RunRecord> again = hx::read_run(hx::write_run(*run), error, limits);
    require(again.has_value());
    require(again->commands == run->commands && again->steps == run->steps && again->now == run->now);
    return 0;
}
