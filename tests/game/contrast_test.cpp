// Every text and icon the interface shows must stand out from its ground: 4.5 : 1 for text, 3 : 1
// for icons and the marks of controls, measured from the palette and from the pictures' own paint.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/text/stringify.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {
namespace {

using engine::Color;

const std::string art_dir = std::string(HEXSTEAD_SOURCE_DIR) + "/assets/svg/";

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hex_of(Color c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.r8(), c.g8(), c.b8());
    return out;
}

TEST(Contrast, the_measure_agrees_with_known_ratios) {
    EXPECT_NEAR(palette::contrast(Color::black(), Color::white()), 21.0, 1e-9);
    EXPECT_NEAR(palette::contrast(Color::white(), Color::black()), 21.0, 1e-9);
    EXPECT_NEAR(palette::contrast(palette::paper, palette::paper), 1.0, 1e-9);
    // Mid grey #777777 on white is the well-known case just short of 4.5.
    EXPECT_NEAR(palette::contrast(Color::rgba8(0x77, 0x77, 0x77), Color::white()), 4.48, 0.01);
}

TEST(Contrast, every_pairing_of_the_interface_reads) {
    for (const auto& p : palette::pairings) {
        const double need = p.use == palette::Use::TEXT ? 4.5 : 3.0;
        EXPECT_GE(palette::contrast(p.colour, p.ground), need)
            << p.what << ": " << hex_of(p.colour) << " on " << hex_of(p.ground);
    }
}

// The fill of the shape a control picture names "ground": what its text actually stands on.
std::string ground_fill(const std::string& picture) {
    const std::string svg = read_text(art_dir + "ui/" + picture.substr(picture.rfind('/') + 1));
    std::smatch m;
    static const std::regex ground(R"re(<\w+ id="ground"[^>]*fill="(#[0-9a-fA-F]{6})")re");
    return std::regex_search(svg, m, ground) ? m[1].str() : std::string();
}

TEST(Contrast, the_control_pictures_are_painted_on_the_grounds_the_pairings_measure) {
    struct Case {
        const frames::Frame& frame;
        Color ground;
    };
    const Case cases[] = {
        {frames::BUTTON, palette::plank},
        {frames::BUTTON_PRESSED, palette::plank_pressed},
        {frames::BUTTON_ACTIVE, palette::primary},
        {frames::PANEL, palette::paper},
        {frames::TOOLTIP, palette::cloth_light},
        // The plate takes its colour from what it is drawn in: its ground must be white to give it
        // exactly.
        {frames::PLATE, Color::white()},
        {frames::BOARD, palette::wood},
        // The bars' beams carry the bars' texts and figures, measured on the brown.
        {frames::BEAM_TOP, palette::brown},
        {frames::BEAM_BOTTOM, palette::brown},
        {frames::GROOVE, palette::groove},
        {frames::LEVEL, Color::white()},
    };
    for (const auto& c : cases) EXPECT_EQ(ground_fill(c.frame.picture), hex_of(c.ground)) << c.frame.picture;
}

// The paints an inline icon is rendered with: the manifest's fill option when it has one, else every
// fill of its source.
std::vector<std::string> icon_paints(const std::string& image) {
    std::ifstream in(art_dir + "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, source;
        if (!(fields >> name >> source) || name != image) continue;
        for (std::string option; fields >> option;)
            if (option.rfind("fill=", 0) == 0) return {option.substr(5)};
        std::vector<std::string> out;
        const std::string svg = read_text(art_dir + source);
        static const std::regex fill(R"re(fill="(#[0-9a-fA-F]{6})")re");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), fill); it != std::sregex_iterator(); ++it)
            out.push_back((*it)[1].str());
        return out;
    }
    return {};
}

TEST(Contrast, every_icon_in_running_text_reads_on_every_ground_of_running_text) {
    const std::string_view icons[] = {
        Stringify::ICON_QUALITY, Stringify::ICON_HEART,         Stringify::ICON_HOME,
        Stringify::ICON_TIME,    Stringify::ICON_LANDMARK,      Stringify::ICON_WINTER,
        Stringify::ICON_SAGA_FX, Stringify::ICON_SETTLEMENT_FX,
    };
    static const std::regex image(R"(\](assets/[^\[]+)\[/img\])");
    for (std::string_view icon : icons) {
        std::match_results<std::string_view::const_iterator> m;
        ASSERT_TRUE(std::regex_search(icon.begin(), icon.end(), m, image)) << icon;
        const std::string path = m[1].str();
        const std::vector<std::string> paints = icon_paints(path);
        ASSERT_FALSE(paints.empty()) << path << " has no paint in the manifest or its source";
        for (const std::string& paint : paints)
            for (Color ground : palette::icon_grounds)
                EXPECT_GE(palette::contrast(Color::hex(paint.c_str()), ground), 3.0)
                    << path << " painted " << paint << " on " << hex_of(ground);
    }
}

TEST(Contrast, every_building_icon_reads_on_the_plate_of_its_category) {
    int checked = 0;
    for (const Config::BuildingRecord& b : Config::buildings) {
        if (b.icon.empty()) continue;
        std::string_view plate;
        for (const auto& c : Config::building_categories)
            if (c.tag == b.category) plate = c.color;
        ASSERT_FALSE(plate.empty()) << b.key << " has no category colour";
        const std::vector<std::string> paints = icon_paints(std::string(b.icon));
        ASSERT_FALSE(paints.empty()) << b.icon << " has no paint in the manifest or its source";
        for (const std::string& paint : paints)
            EXPECT_GE(palette::contrast(Color::hex(paint.c_str()), Color::hex(std::string(plate).c_str())), 3.0)
                << b.icon << " painted " << paint << " on " << plate;
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace hx::game
