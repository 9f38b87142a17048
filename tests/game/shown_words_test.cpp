// The leaderboard's and the clan lines' words and figures in the language on display.
#include <gtest/gtest.h>

#include "core/config/clans.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/leaderboard_view.h"

namespace hx::game {
namespace {

class ShownWordsTest : public ::testing::Test {
  protected:
    void SetUp() override { set_numbers_follow_language(true); }
    // The language is process-wide and would outlast the fixture; it is put back here so that a
    // test leaving its loop early still hands on English.
    void TearDown() override { translation().set_locale("en"); }
};

TEST_F(ShownWordsTest, DefaultNameSeparatorAndFiguresFollowTheLanguage) {
    struct Case {
        const char* locale;
        const char* thousands;  // 12345 as the language writes it
        const char* separator;  // between a clan line's label and its effect
    };
    // Figures and separators vary apart from each other: Japanese groups digits as English does
    // but takes a full-width colon, and French sets a space before its colon.
    const Case cases[] = {
        {"en", "12,345", ": "},
        {"de", "12.345", ": "},
        {"fr", "12\u202f345", " : "},
        {"ja", "12,345", "\uff1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(translation().set_locale(c.locale));
        const std::string name = tr("T_UI_NAME_DEFAULT");
        // The stored word Anonymous and an empty name both stand for a player without a name, and
        // both show the translated default.
        EXPECT_EQ(shown_board_name("Anonymous"), name);
        EXPECT_EQ(shown_board_name(""), name);
        EXPECT_EQ(shown_board_name("Sigrid"), "Sigrid") << "a chosen name stays as written";
        // English is left out because its default may be the stored word itself.
        if (std::string(c.locale) != "en") {
            EXPECT_NE(name, "Anonymous");
        }
        EXPECT_EQ(number_text(12345), c.thousands);
        const std::string line = labelled(Config::label_starting_bonus, "+5");
        const std::string label = tr(Config::label_starting_bonus);
        // The separator belongs inside the italics and the effect outside them.
        EXPECT_EQ(line, "[i]" + label + c.separator + "[/i]+5");
    }
}

}  // namespace
}  // namespace hx::game
