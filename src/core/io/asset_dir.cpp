#include "core/io/asset_dir.h"

#include <cstdlib>
#include <system_error>

namespace hx {

namespace fs = std::filesystem;

namespace {

bool holds(const fs::path& dir, std::string_view marker) {
    std::error_code ec;
    return !dir.empty() && fs::exists(dir / fs::path(std::string(marker)), ec);
}

// Whether `path` lies under `root`, by their names alone: touching the build tree to compare would
// already be reaching into it.
bool inside(const fs::path& path, const fs::path& root) {
    if (path.empty() || root.empty()) return false;
    const fs::path rel = path.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

AssetSearch asset_search() {
    AssetSearch s;
    if (const char* env = std::getenv("HEXSTEAD_ASSETS"); env) s.env = env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) s.executable = exe;
#if defined(HEXSTEAD_SOURCE_ASSETS) && defined(HEXSTEAD_BUILD_DIR)
    s.source = HEXSTEAD_SOURCE_ASSETS;
    s.build_dir = HEXSTEAD_BUILD_DIR;
#endif
    return s;
}

std::vector<fs::path> asset_dir_candidates(const AssetSearch& search) {
    if (!search.env.empty()) return {fs::path(search.env)};
    std::vector<fs::path> out;
    if (!search.executable.empty()) {
        const fs::path here = search.executable.parent_path();
        // Installed: <prefix>/games/hexstead reads <prefix>/share/games/hexstead/assets.
        out.push_back(here.parent_path() / "share" / "games" / "hexstead" / "assets");
        out.push_back(here / "assets");
        out.push_back(here.parent_path() / "assets");
    }
    // The source tree only serves programs of its own build, so an installed or unpacked copy can
    // never quietly read the developer's files.
    if (!search.source.empty() && inside(search.executable, search.build_dir)) out.push_back(search.source);
    return out;
}

fs::path find_asset_dir_in(const AssetSearch& search, std::string_view marker) {
    if (!search.env.empty()) {
        std::error_code ec;
        return fs::is_directory(search.env, ec) ? fs::path(search.env) : fs::path();
    }
    for (const fs::path& dir : asset_dir_candidates(search))
        if (holds(dir, marker)) return dir;
    return {};
}

std::string missing_assets_message(const AssetSearch& search, std::string_view marker) {
    std::string out = "hexstead: no game data found (looked for " + std::string(marker) + " in ";
    const std::vector<fs::path> dirs = asset_dir_candidates(search);
    if (dirs.empty()) out += "no folder at all";
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        if (i > 0) out += ", ";
        out += dirs[i].string();
    }
    out += !search.env.empty() ? ", as HEXSTEAD_ASSETS says)" : "); HEXSTEAD_ASSETS can name the folder";
    return out;
}

}  // namespace hx
