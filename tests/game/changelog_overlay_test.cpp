// The change log is read in the language shown, falls back to English for a language without its
// own file, follows a language switch while open, and every language's file keeps the English
// file's shape.
#include "game/overlays/changelog_overlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/config/constants.h"
#include "core/temp_dir.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

// Three tests work at two levels. The ChangelogFile pair goes through plain files: one calls
// load_changelog on temporary folders, the other compares the asset files of the source tree by
// counts alone, using shape_of. The fixture test opens the real overlay from the menu, switches
// the language through the settings and compares the text shown with the file on disk. That last
// test reads from the folder find_asset_dir reports, while the shape test locates its folder from
// the path of this source file.
const std::filesystem::path source_assets = std::filesystem::path(__FILE__).parent_path() / "../../assets";

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before anything
// loads it.
void write(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ChangelogFile, each_language_reads_its_own_file_and_one_without_falls_back_to_english) {
    hx::test::TempDir dir;
    write(dir.file("changelog.txt"), "english");
    write(dir.file("changelog.de.txt"), "deutsch");
    write(dir.file("changelog.zh_HK.txt"), "繁體");
    // A folder named like a language's file is no file.
    std::filesystem::create_directory(dir.file("changelog.fr.txt"));
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"en", "english"}, {"de", "deutsch"}, {"zh_HK", "繁體"},
        {"zh", "english"}, {"fr", "english"}, {"", "english"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangelogOverlay::load_changelog(dir.path(), c.locale), c.text) << c.locale;

    // With no English file to fall back to, the result is an empty string.
    hx::test::TempDir empty;
    EXPECT_EQ(ChangelogOverlay::load_changelog(empty.path(), "de"), "");
}

struct Shape {
    int sections = 0, bullets = 0, lines = 0;
    bool operator==(const Shape&) const = default;
};

Shape shape_of(const std::string& text) {
    Shape s;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++s.lines;
        // Counts each opening tag, even several on one line: "[b]A[/b] [b]B[/b]" adds 2, since
        // "[/b]" does not match. Searching from at + 1 keeps the loop from finding the same tag
        // again.
        for (std::size_t at = line.find("[b]"); at != std::string::npos; at = line.find("[b]", at + 1))
            ++s.sections;
        // A bullet counts only at the very start of the line; an indented one does not.
        if (line.rfind("- ", 0) == 0) ++s.bullets;
    }
    return s;
}

TEST(ChangelogFile, every_language_has_its_own_file_with_the_english_sections_and_bullets) {
    const std::string english = read(source_assets / "changelog.txt");
    const Shape want = shape_of(english);
    // A missing or empty English file would give zero counts, so this stops the test before
    // comparing against them.
    ASSERT_GT(want.sections, 1);
    ASSERT_GT(want.bullets, 1);
    for (const auto& locale : Config::locales) {
        if (locale.key.empty() || locale.key == "en") continue;
        SCOPED_TRACE(std::string(locale.key));
        const std::filesystem::path file = source_assets / ("changelog." + std::string(locale.key) + ".txt");
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        const std::string text = read(file);
        const Shape got = shape_of(text);
        EXPECT_EQ(got.sections, want.sections);
        EXPECT_EQ(got.bullets, want.bullets);
        EXPECT_EQ(got.lines, want.lines);
        // An untranslated copy of the English file would pass all three counts, so the text itself
        // has to differ.
        EXPECT_NE(text, english);
    }
}

struct ChangelogOverlayTest : GameUiFixture {};

TEST_F(ChangelogOverlayTest, the_open_change_log_follows_a_language_switch) {
    const std::filesystem::path assets = find_asset_dir("changelog.txt");
    ASSERT_FALSE(assets.empty());
    dismiss_title();
    menu()->button("changelog")->press();
    run(0.5);
    auto* overlay = top<ChangelogOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->changelog_text()->text(), read(assets / "changelog.txt"));

    // German, Japanese, then back to English, by the settings' own index of each.
    for (const char* key : {"de", "ja", "en"}) {
        SCOPED_TRACE(key);
        // The setting stores a position in Config::locales, not the key, so the key is looked up
        // first.
        int index = 0;
        for (std::size_t i = 0; i < Config::locales.size(); ++i)
            if (Config::locales[i].key == key) index = static_cast<int>(i);
        ASSERT_TRUE(session->settings.save("general", "locale", index));
        frame();
        const std::string file =
            std::string(key) == "en" ? "changelog.txt" : "changelog." + std::string(key) + ".txt";
        // The same overlay pointer is used throughout, so the open overlay must change its text in
        // place.
        EXPECT_EQ(overlay->changelog_text()->text(), read(assets / file));
    }
}

}  // namespace
}  // namespace hx::game::test
