#pragma once
// Where the packaged assets (texts, pictures, sounds) are: the folder HEXSTEAD_ASSETS names, else
// the installed data folder beside the executable's games/ folder, else assets/ beside the
// executable of a build (or one level up), else, for an executable inside its own build tree, the
// source tree's assets/.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

// What the search starts from; asset_search() fills it from the process and the build.
struct AssetSearch {
    std::string env;                   // HEXSTEAD_ASSETS, empty when unset
    std::filesystem::path executable;  // the running program, empty when unknown
    std::filesystem::path source;      // the source tree's assets/, empty in packaged builds
    std::filesystem::path build_dir;   // the build tree the source fallback is limited to
};

AssetSearch asset_search();

// The folders tried, in order, for this search (HEXSTEAD_ASSETS alone when it is set).
std::vector<std::filesystem::path> asset_dir_candidates(const AssetSearch& search);

// The first candidate that holds `marker` (a file or folder inside it, such as "i18n/en.po"); a
// folder named by HEXSTEAD_ASSETS is taken as it is. Empty when none does.
std::filesystem::path find_asset_dir_in(const AssetSearch& search, std::string_view marker);

// One line for the player: what was looked for and every folder that was tried.
std::string missing_assets_message(const AssetSearch& search, std::string_view marker);

}  // namespace hx
