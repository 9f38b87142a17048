// Every picture the content tables name must have an SVG source in the art manifest, so the build
// renders it and the game never loads a missing file; and every source must exist and hold shapes
// only (no text, fonts or embedded bitmaps), in the layer groups the renderer knows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/achievements.h"
#include "core/config/buildings.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/quests.h"
#include "core/config/terrain.h"
#include "core/temp_dir.h"

using namespace hx;

namespace {

// The source directory comes from the build as a macro, so the tests do not depend on the
// directory they are run from.
const std::string art_dir = std::string(HEXSTEAD_SOURCE_DIR) + "/assets/svg";

// One manifest line, split at white space: the asset name, which becomes the map's key, then its
// source relative to the art directory, then any number of options. Neither a name nor a source
// can hold a space.
struct Entry {
    std::string source;
    std::vector<std::string> options;
};

// Name to entry; a repeated name is reported through `duplicates`.
std::map<std::string, Entry> read_manifest(std::vector<std::string>* duplicates = nullptr) {
    std::map<std::string, Entry> out;
    // A file that cannot be opened gives no lines and so an empty map, not an error. Loops over an
    // empty map check nothing, which is why the first test insists that it holds something.
    std::ifstream in(art_dir + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        // Skips blank lines and those whose first word starts with a hash sign.
        if (!(fields >> name) || name[0] == '#') continue;
        Entry e;
        fields >> e.source;
        for (std::string o; fields >> o;) e.options.push_back(o);
        // emplace leaves the first entry in place when the name is already there, so the later
        // line is reported and otherwise ignored.
        if (!out.emplace(name, e).second && duplicates) duplicates->push_back(name);
    }
    return out;
}

// A missing file reads as an empty string, which the tests below rely on to notice it.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void add_artifact_icon(const EffectRecord& r, std::vector<std::string>& out) {
    // Not every effect record has an artifact; those without one add no name.
    if (const Artifact* a = r.artifact()) out.push_back(a->icon);
}

// Every asset name the tables and the rules hand to the views.
std::vector<std::string> named_assets() {
    std::vector<std::string> out;
    for (const auto& t : Config::terrains) {
        if (t.icon) out.emplace_back(*t.icon);
        for (const auto& v : t.variations) out.emplace_back(v);
    }
    for (const auto& r : Config::regions) {
        out.emplace_back(r.landmark.composition);
        add_artifact_icon(r.landmark.effects, out);
    }
    for (const auto& c : Config::curiosities) {
        out.push_back(c.composition);
        add_artifact_icon(c.effects, out);
    }
    for (const auto& b : Config::buildings) {
        // A building may leave some of these three empty, and an empty name asks for no picture.
        for (std::string_view name : {b.icon, b.prefab, b.prefab_vacant})
            if (!name.empty()) out.emplace_back(name);
    }
    for (const auto& c : Config::clans) out.push_back(c.icon);
    for (const auto& p : Config::perks) out.push_back(p.icon);
    for (const auto& [key, a] : Config::achievement_table()) out.push_back(a.icon);
    for (const auto& d : Config::difficulty) out.push_back(d.icon);
    for (const auto& m : Config::masteries) out.push_back(m.icon);
    for (const auto& s : Config::speeds) out.emplace_back(s.icon);
    // Takes the resolved picture name, as the name in the table is not the one that gets rendered.
    for (const auto& q : Config::quests) out.push_back(Config::illustration_picture(q));
    out.emplace_back(Config::difficulty_artifact_icon);
    out.emplace_back(Config::daily_artifact_icon);
    // Pictures the tile view, the bars, the event overlay and the effect texts name directly.
    for (const char* name : {"assets/icons_artifact/encounter.png",
                             "assets/icons_artifact/challenge.png",
                             "assets/icons/icon_heart.png",
                             "assets/icons/icon_homestead.png",
                             "assets/icons/icon_challenge.png",
                             "assets/icons/icon_encounter.png",
                             "assets/icons/icon_saga_fx.png",
                             "assets/icons/icon_settlement_fx.png",
                             "assets/icons/icon_toggle_on.png",
                             "assets/icons/icon_toggle_off.png",
                             "assets/icons/icon_explorer.png",
                             "assets/icons/icon_builder.png",
                             "assets/icons/icon_pause.png",
                             "assets/icons/icon_play.png",
                             "assets/icons/icon_menu.png",
                             "assets/icons/icon_tooltips.png",
                             "assets/icons/icon_check.png",
                             "assets/icons/icon_skull.png",
                             "assets/icons_tile/homestead.png",
                             "assets/icons_tile/explore.png",
                             "assets/icons_tile/build.png",
                             "assets/icons_tile/cancel.png",
                             "assets/icons_tile/fire.png",
                             "assets/icons_tile/dot.png",
                             "assets/icons_tile/dot_filled.png",
                             "assets/icons_tile/quality.png",
                             "assets/icons_tile/landmark.png",
                             "assets/icons_tile/notice.png",
                             "assets/ui/dot.png",
                             "assets/ui/dot_filled.png",
                             "assets/ui/circle_separator.svg",
                             "assets/font/icon_heart.png",
                             "assets/font/icon_heart_lost.png",
                             "assets/font/icon_homestead.png",
                             "assets/font/icon_turn.png",
                             "assets/font/icon_landmark.png",
                             "assets/font/icon_quality.png",
                             "assets/font/icon_saga_fx.png",
                             "assets/font/icon_settlement_fx.png",
                             "assets/buildings/house_small_1.png",
                             "assets/buildings/house_small_2.png",
                             "assets/buildings/house_small_1_winter.png",
                             "assets/buildings/house_small_2_winter.png",
                             "assets/props/vacant_hunter_a.png",
                             "assets/props/vacant_hunter_b.png",
                             "assets/vfx/cloud_1.png",
                             "assets/vfx/cloud_2.png",
                             "assets/vfx/cloud_3.png"})
        out.emplace_back(name);
    // Names may repeat, since several records can share a picture. The list is only looked up in
    // the manifest, so that does no harm.
    return out;
}

// Names under assets/ are flat pictures; the others, such as those under tiles/compositions/, are
// kept in layers. Searching backwards from position 0 can match only at the start, so this is a
// prefix test.
bool is_layered(const std::string& name) {
    return name.rfind("assets/", 0) != 0;
}

TEST(ArtManifest, every_asset_the_game_names_has_a_source) {
    const auto manifest = read_manifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest at " << art_dir;
    // The check runs one way: a manifest entry that no table names is not reported.
    for (const auto& name : named_assets()) EXPECT_TRUE(manifest.count(name)) << name << " has no source";
}

// The table names the illustrations as .webp, which we do not render; each resolves to its PNG, and
// no two quests share a picture.
TEST(ArtManifest, quest_illustrations_resolve_to_the_pictures_we_render) {
    std::set<std::string> pictures;
    for (const auto& q : Config::quests) {
        const std::string picture = Config::illustration_picture(q);
        EXPECT_TRUE(picture.ends_with(".png")) << q.illustration << " -> " << picture;
        // Only the extension may change. For example, a/b.webp must become a/b.png, and both leave
        // a/b once the ending is cut off.
        EXPECT_EQ(picture.substr(0, picture.size() - 4), q.illustration.substr(0, q.illustration.rfind('.')));
        pictures.insert(picture);
    }
    // The set drops repeats, so equal sizes mean that every quest has a picture of its own.
    EXPECT_EQ(pictures.size(), Config::quests.size());
    Quest png;
    png.illustration = "assets/gauntlet/already.png";
    EXPECT_EQ(Config::illustration_picture(png), "assets/gauntlet/already.png") << "a rendered name stays";
}

// They are composed from the buildings' own pictures; a building changed since leaves them stale.
TEST(ArtManifest, quest_illustrations_are_composed_from_the_current_buildings) {
    // The script composes into a temporary directory, so the run never overwrites the pictures it
    // is compared with. It needs python3 on the path, and an exit code other than zero ends the
    // test here.
    hx::test::TempDir out;
    const std::string command = "python3 '" + std::string(HEXSTEAD_SOURCE_DIR) +
                                "/tools/art/compose_illustrations.py' '" + art_dir + "' '" + out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto& [name, e] : read_manifest()) {
        if (e.source.rfind("gauntlet/", 0) != 0) continue;
        const std::string file = e.source.substr(std::string("gauntlet/").size());
        // Compares the whole text, so any difference in the script's output counts as stale. A
        // picture the script did not write reads as empty and fails against its source.
        EXPECT_EQ(read_text(out.path() + "/" + file), read_text(art_dir + "/" + e.source))
            << e.source << " is stale: run tools/art/compose_illustrations.py";
        ++compared;
    }
    // Without this count the test would pass if no entry matched the gauntlet/ prefix. It also
    // asks for exactly one such entry per quest.
    EXPECT_EQ(compared, static_cast<int>(Config::quests.size()));
}

TEST(ArtManifest, each_difficulty_level_shows_one_picture_of_its_own_wherever_it_shows) {
    const auto manifest = read_manifest();
    std::set<std::string> sources;
    for (int level = 0; level < static_cast<int>(Config::difficulty.size()); ++level) {
        SCOPED_TRACE(level);
        const auto artifact = Config::difficulty_artifact(level);
        ASSERT_TRUE(artifact.has_value());
        // The saga's artifact is the picture of the difficulty screen.
        EXPECT_EQ(artifact->icon, Config::difficulty[level].icon);
        auto it = manifest.find(Config::difficulty[level].icon);
        ASSERT_NE(it, manifest.end());
        // Sources are collected, not names, because two different names in the manifest may lead
        // to the same drawing.
        sources.insert(it->second.source);
    }
    EXPECT_EQ(sources.size(), Config::difficulty.size()) << "two levels share a picture";
    // The skull marks a region's difficulty and a winter's death; no level wears it.
    ASSERT_TRUE(manifest.count("assets/icons/icon_skull.png"));
    // at() throws for an unknown name, so the assertion before it has to come first.
    EXPECT_FALSE(sources.count(manifest.at("assets/icons/icon_skull.png").source));
}

TEST(ArtManifest, names_are_unique_and_every_source_exists) {
    std::vector<std::string> duplicates;
    const auto manifest = read_manifest(&duplicates);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(duplicates.empty()) << duplicates.front() << " is listed twice";
    for (const auto& [name, e] : manifest) {
        // This catches an empty source file as well as a missing one.
        EXPECT_FALSE(read_text(art_dir + "/" + e.source).empty()) << name << ": missing source " << e.source;
        // A flat picture has to end in one of these three extensions; a layered name needs none.
        const bool known_kind =
            is_layered(name) || name.ends_with(".png") || name.ends_with(".jpeg") || name.ends_with(".svg");
        EXPECT_TRUE(known_kind) << name;
    }
}

TEST(ArtManifest, sources_are_shapes_only) {
    // Several names may share a source, so the set has each one read and reported once.
    std::set<std::string> sources;
    for (const auto& [name, e] : read_manifest()) sources.insert(e.source);
    for (const auto& source : sources) {
        const std::string svg = read_text(art_dir + "/" + source);
        // This is a plain search through the text, so a match inside an SVG comment counts too,
        // and <text also catches longer tags such as <textPath. A missing source reads as empty
        // and passes here; the test before this one reports it.
        for (const char* banned :
             {"<text", "<image", "font-family", "<font", "data:", "<foreignObject", "<script"})
            EXPECT_EQ(svg.find(banned), std::string::npos) << source << " holds " << banned;
    }
}

// The tint multiplies the ground, tree and sea layers, so every composition keeps them apart, and
// props (buildings and their props) are never tinted: they carry no tinted layer.
TEST(ArtManifest, layered_pictures_keep_their_layers_apart) {
    for (const auto& [name, e] : read_manifest()) {
        if (!is_layered(name)) continue;
        const std::string svg = read_text(art_dir + "/" + e.source);
        // The frame is 256 wide and 304 high, running from y = -96 to y = 208. The text must match
        // exactly, so the same numbers spaced otherwise would fail.
        EXPECT_NE(svg.find("viewBox=\"0 -96 256 304\""), std::string::npos)
            << name << ": not in the tile frame";
        // A layer is found only if its id is the first attribute of the group, written with double
        // quotes. One of the three is enough to count as tinted.
        const bool tinted = svg.find("<g id=\"ground\"") != std::string::npos ||
                            svg.find("<g id=\"sea\"") != std::string::npos ||
                            svg.find("<g id=\"tree\"") != std::string::npos;
        if (name.rfind("tiles/compositions/", 0) == 0) {
            EXPECT_TRUE(tinted) << name << ": a composition needs a ground or sea layer";
            EXPECT_NE(svg.find("<g id=\"snow\""), std::string::npos)
                << name << ": every tile has a snow layer";
        } else {
            EXPECT_FALSE(tinted) << name << ": buildings and props are painted in their own colours";
            // The layer is required by name, so an untinted picture with its shapes outside a
            // props group fails as well.
            EXPECT_NE(svg.find("<g id=\"props\""), std::string::npos) << name;
        }
    }
}

}  // namespace
