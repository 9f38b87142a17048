/*
 * Finds sound files by probing the disk: the name as given first, then the same name with each
 * other extension. An empty path is the answer for every failure, so callers need just one check.
 */
#include "game/audio/audio_assets.h"

#include <string>
#include <system_error>

#include "core/text/translation.h"

namespace hx::game {

std::filesystem::path audio_asset_dir() {
    return find_asset_dir("sfx");
}

std::filesystem::path resolve_audio_asset(const std::filesystem::path& dir, std::string_view name) {
    if (dir.empty() || name.empty()) return {};
    constexpr std::string_view prefix = "assets/";
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
    std::filesystem::path path = dir / std::filesystem::path(std::string(name));
    // With an error code, a failed check counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    for (const char* ext : {".mp3", ".ogg", ".wav"}) {
        std::filesystem::path other = path;
        other.replace_extension(ext);
        if (std::filesystem::is_regular_file(other, ec)) return other;
    }
    return {};
}

}  // namespace hx::game
