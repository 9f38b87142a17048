// The check that finds English on a screen shown in another language, on a small pair of tables.
#include "english_leaks.h"

#include <gtest/gtest.h>

namespace hx::game::test {
namespace {

const std::map<std::string, std::vector<std::string>> english = {
    {"T_UI_CONTINUE", {"Continue"}},
    {"T_UI_YEAR_N", {"Year {number}"}},
    {"T_UI_HAGALAZ", {"Hagalaz"}},
    {"T_UI_N_WINTERS", {"{amount} winter", "{amount} winters"}},
    {"T_UI_OK", {"[center][b]Saga[/b][/center]"}},
    {"T_UI_ICON", {"[img=32x32]assets/font/icon_heart.png[/img] Heart"}},
};
const std::map<std::string, std::vector<std::string>> german = {
    {"T_UI_CONTINUE", {"Weiter"}}, {"T_UI_YEAR_N", {"Jahr {number}"}},
    {"T_UI_HAGALAZ", {"Hagalaz"}}, {"T_UI_N_WINTERS", {"{amount} Winter", "{amount} Winter"}},
    {"T_UI_OK", {"Saga"}},         {"T_UI_ICON", {"Herz"}},
};

TEST(EnglishLeaks, finds_english_texts_and_words_but_lets_the_languages_own_pass) {
    const EnglishLeaks leaks(english, german);
    struct Case {
        const char* drawn;
        std::size_t faults;
    };
    const Case cases[] = {
        {"Weiter", 0},
        {"Jahr 3", 0},
        {"Hagalaz", 0},    // a name the language keeps
        {"12 Winter", 0},  // the same word in both
        {"Saga", 0},       // the same text in both
        {"Sigrid", 0},     // a name no text has
        {"Continue", 1},   // a whole English text
        {"Year 3", 1},     // an English word in a built text
        {"3 winters", 1},  // a plural form is English too
        {"Heart", 1},      // the picture's path is no word, the word after it is
        {"Jahr 3 Year", 1},
        {"ハガラズYear", 1},  // found with no space beside it
        {"icon", 0},
        {"assets", 0},
        {"saga.save ließ sich nicht lesen", 0},  // a file's name is no English
        {"Weiter. Continue", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        EXPECT_EQ(leaks.faults(c.drawn).size(), c.faults);
    }
}

TEST(EnglishLeaks, in_chinese_and_japanese_a_latin_colon_after_the_script_is_english_too) {
    const std::map<std::string, std::vector<std::string>> none;
    const EnglishLeaks leaks(none, none, true), latin(none, none);
    struct Case {
        const char* drawn;
        bool fault;
    };
    const Case cases[] = {
        {"位于优质地块上时: 收成 +1", true},
        {"位于优质地块上时 : 收成", true},
        {"本当?", true},
        {"位于优质地块上时：收成 +1", false},
        {"次まで 06:11:45", false},  // a clock's colons stand between digits
        {"Hexsteadを楽しんでいますか？", false},
        {"第 0 级", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        EXPECT_EQ(!leaks.faults(c.drawn).empty(), c.fault);
        EXPECT_TRUE(latin.faults(c.drawn).empty()) << "only where the language writes full-width marks";
    }
}

TEST(EnglishLeaks, reads_plain_text_as_a_reader_sees_it) {
    EXPECT_EQ(plain_text("[center][i]Two\nlines[/i][/center]"), "Two lines");
    EXPECT_EQ(plain_text("  a   b  "), "a b");
    EXPECT_EQ(plain_text("[img=20x20]x.png[/img]Heart"), "Heart");
    engine::text::TextLayout layout;
    layout.runs.push_back({.text = "Jahr ", .line = 0});
    layout.runs.push_back({.text = "3", .line = 0});
    layout.runs.push_back({.text = "Winter", .line = 1});
    EXPECT_EQ(drawn_text(layout), "Jahr 3 Winter");
}

TEST(EnglishLeaks, reads_every_form_of_a_po_file) {
    const auto forms = po_forms(std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets/i18n/de.po");
    ASSERT_TRUE(forms.count("T_UI_N_WINTERS"));
    EXPECT_GE(forms.at("T_UI_N_WINTERS").size(), 2u);
    EXPECT_FALSE(forms.count("")) << "the header is no text";
}

}  // namespace
}  // namespace hx::game::test
