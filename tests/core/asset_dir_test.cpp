/*
 * Checks how an asset folder is chosen for a marker, a path relative to that folder, and what the
 * message for a failed search contains. The fixture builds a scratch tree; a test fills an
 * AssetSearch with paths inside it and compares the folder returned or the text. The programs
 * named there are not created on disk, so the outcomes rest on their paths and on the asset files.
 */
#include "core/io/asset_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/temp_dir.h"

namespace hx {
namespace {

namespace fs = std::filesystem;

// A scratch tree with an installed layout, a build tree and a source tree side by side.
class AssetSearchTest : public ::testing::Test {
  protected:
    // Parent folders come first because ofstream opens no file in a missing folder. The temporary
    // stream closes at the end of its statement, so the file is on disk before a search runs. A
    // marker that is a folder, such as tiles/compositions, exists through a file made inside it.
    void make(const std::string& relative_file) {
        fs::path p = fs::path(dir.path()) / relative_file;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    fs::path at(const std::string& relative) const { return fs::path(dir.path()) / relative; }

    test::TempDir dir;
};

TEST_F(AssetSearchTest, finds_the_first_folder_of_the_search_that_holds_the_marker) {
    make("usr/share/games/hexstead/assets/i18n/en.po");
    make("usr/share/games/hexstead/assets/tiles/compositions/x.png");
    make("build/assets/tiles/compositions/x.png");
    make("source/assets/i18n/en.po");
    struct Case {
        const char* what;
        std::string executable;
        std::string marker;
        std::string expected;  // relative to the scratch tree; empty: nothing found
    };
    // build/assets exists but holds no i18n/en.po, so the texts for build/hexstead come from
    // source/assets while its pictures stay in build/assets. The path in the last row starts with
    // the same letters as build without lying under it, so a plain string prefix test would let it
    // reach the sources.
    const std::vector<Case> cases = {
        {"installed texts", "usr/games/hexstead", "i18n/en.po", "usr/share/games/hexstead/assets"},
        {"installed pictures", "usr/games/hexstead", "tiles/compositions", "usr/share/games/hexstead/assets"},
        {"a build's pictures beside it", "build/hexstead", "tiles/compositions", "build/assets"},
        {"a build's texts from its sources", "build/hexstead", "i18n/en.po", "source/assets"},
        {"a test in a build's subfolder", "build/tests/core_tests", "i18n/en.po", "source/assets"},
        {"an unpacked copy never reads the sources", "unpacked/usr/games/hexstead", "i18n/en.po", ""},
        {"a program beside the build but outside it", "build-other/hexstead", "i18n/en.po", ""},
    };
    for (const Case& c : cases) {
        AssetSearch search;
        search.executable = at(c.executable);
        search.source = at("source/assets");
        search.build_dir = at("build");
        const fs::path found = find_asset_dir_in(search, c.marker);
        EXPECT_EQ(found, c.expected.empty() ? fs::path() : at(c.expected)) << c.what;
    }
}

TEST_F(AssetSearchTest, the_environment_names_the_one_folder_to_use) {
    // The installed folder does hold the marker, so a search that fell back to it would return
    // that path and fail the lookups below.
    make("usr/share/games/hexstead/assets/i18n/en.po");
    make("elsewhere/readme");
    AssetSearch search;
    search.executable = at("usr/games/hexstead");
    search.env = at("elsewhere").string();
    // Taken as it stands, even without the marker: the player asked for that folder.
    EXPECT_EQ(find_asset_dir_in(search, "i18n/en.po"), at("elsewhere"));
    EXPECT_EQ(asset_dir_candidates(search), std::vector<fs::path>{at("elsewhere")});
    // A folder that does not exist finds nothing, rather than falling back to the installed one.
    search.env = at("missing").string();
    EXPECT_EQ(find_asset_dir_in(search, "i18n/en.po"), fs::path());
}

TEST_F(AssetSearchTest, the_message_names_the_marker_and_every_folder_tried) {
    AssetSearch search;
    search.executable = at("usr/games/hexstead");
    const std::string message = missing_assets_message(search, "i18n/en.po");
    EXPECT_NE(message.find("i18n/en.po"), std::string::npos) << message;
    // An empty candidate list would pass this loop unchecked, which is why the installed folder is
    // also looked for by name after it.
    for (const fs::path& folder : asset_dir_candidates(search))
        EXPECT_NE(message.find(folder.string()), std::string::npos) << message;
    EXPECT_NE(message.find(at("usr/share/games/hexstead/assets").string()), std::string::npos) << message;
    EXPECT_NE(message.find("HEXSTEAD_ASSETS"), std::string::npos) << message;

    search.env = at("missing").string();
    const std::string env_message = missing_assets_message(search, "i18n/en.po");
    EXPECT_NE(env_message.find(at("missing").string()), std::string::npos) << env_message;
    EXPECT_EQ(env_message.find("/usr/games"), std::string::npos) << env_message;
}

}  // namespace
}  // namespace hx
