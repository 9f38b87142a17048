// Reading config.cfg: any file gives settings within their ranges, never a crash; and the file the
// store writes back reads to the same settings and the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config/constants.h"
#include "core/settings.h"

namespace {
bool in_ranges(const hx::UserSettings& u) {
    auto unit = [](double v) { return v >= 0 && v <= 1; };
    return u.general.locale >= 0 && u.general.locale < static_cast<int>(hx::Config::locales.size()) &&
           u.gameplay.speed_index >= 0 &&
           u.gameplay.speed_index < static_cast<int>(hx::Config::speeds.size()) &&
           unit(u.audio.volume_master) && unit(u.audio.volume_music) && unit(u.audio.volume_sound);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hx;
    NullPlatform platform;
    NullSettingsApplier applier;
    MemoryStorage storage;
    storage.files["config.cfg"] = std::string(reinterpret_cast<const char*>(data), size);
    Settings first(storage, platform, applier, [] { return std::string("de"); });
    if (!in_ranges(first.user)) __builtin_trap();

    MemoryStorage rewritten;
    rewritten.files["config.cfg"] = first.file_text();
    Settings second(rewritten, platform, applier, [] { return std::string("de"); });
    if (!(second.user == first.user) || second.file_text() != first.file_text()) __builtin_trap();
    return 0;
}
