/*
 * Checks the text layer: filling {name} placeholders, reading PO text, looking up a key with its
 * fallbacks, and finding the asset folder. The parser tests hand literal PO text to parse_po and
 * inspect the entries, the error count and the first bad line. The fallback tests feed the same
 * format to a Translation through load_po, while the file tests write real files to a temporary
 * folder. The last test changes an environment variable shared by the whole process, so it has to
 * put the earlier value back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/temp_dir.h"
#include "core/text/translation.h"

namespace hx {
namespace {

TEST(TextFormat, fills_named_placeholders_and_leaves_unknown_and_malformed_ones) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value of x itself looks like a placeholder, so a second pass over the result would show
    // up as +5.
    const TextArgs args{{"amount", "+5"}, {"heart", "<3"}, {"x", "{amount}"}};
    // Doubling a brace is no escape: in {{amount}} the outer pair stays as text and the inner
    // placeholder is filled, which gives {+5}. Empty braces, a name with a leading space and a
    // brace left open stay as written.
    const Case cases[] = {
        {"{heart} cap {amount}", "<3 cap +5"},
        {"{amount}{amount}", "+5+5"},
        {"{unknown} {amount}", "{unknown} +5"},
        {"{} { amount} {amount", "{} { amount} {amount"},
        {"{{amount}}", "{+5}"},
        {"no placeholders", "no placeholders"},
        {"", ""},
        // A filled value is never expanded again.
        {"{x}", "{amount}"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_text(c.text, args), c.expected) << c.text;
}

TEST(TextFormat, placeholders_are_listed_once_in_order_of_first_use) {
    // The name with a space and the empty braces do not count as placeholders, and the second {b}
    // adds nothing.
    EXPECT_EQ(placeholders_of("{b} and {a}, then {b} {bad name} {}"), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(placeholders_of("plain").empty());
}

std::string text_of(const PoParse& p, const std::string& id) {
    for (const auto& e : p.entries)
        if (e.msgid == id) return e.msgstr;
    // A marker instead of an empty string, so that a missing entry and an entry with empty text
    // fail differently.
    return "<absent>";
}

TEST(PoLoader, reads_escapes_continuations_and_comments) {
    // The first lines carry a byte order mark and CRLF ends, the rest plain LF. T_B also opens
    // with an empty msgid, so the parser may take an entry for the header only after reading the
    // continuation lines. The octal 101 and the hex 42 in T_C stand for A and B.
    const char* po =
        "\xEF\xBB\xBF# translator comment\r\n"
        "msgid \"\"\r\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
        "\r\n"
        "#. extracted comment\n"
        "#: file.cpp:12\n"
        "msgid \"T_A\"\n"
        "msgstr \"Line one\\nline \\\"two\\\"\\t\\\\ end\"\n"
        "\n"
        "msgid \"\"\n"
        "\"T_B\"\n"
        "msgstr \"\"\n"
        "\"first \"\n"
        "   \"second\"\n"
        "msgid \"T_C\"\n"
        "msgstr \"\\101\\x42\"\n";
    PoParse p = parse_po(po);
    EXPECT_EQ(p.errors, 0);
    ASSERT_EQ(p.entries.size(), 3u);  // the header is not an entry
    EXPECT_EQ(text_of(p, "T_A"), "Line one\nline \"two\"\t\\ end");
    EXPECT_EQ(text_of(p, "T_B"), "first second");
    EXPECT_EQ(text_of(p, "T_C"), "AB");
}

TEST(PoLoader, skips_untranslated_fuzzy_contextual_and_obsolete_entries) {
    const char* po =
        "msgid \"T_EMPTY\"\nmsgstr \"\"\n\n"
        "#, fuzzy\nmsgid \"T_FUZZY\"\nmsgstr \"guess\"\n\n"
        "msgctxt \"menu\"\nmsgid \"T_CTX\"\nmsgstr \"other\"\n\n"
        "#~ msgid \"T_OLD\"\n#~ msgstr \"gone\"\n\n"
        "msgid \"T_PLURAL\"\nmsgid_plural \"T_PLURALS\"\nmsgstr[0] \"one\"\nmsgstr[1] \"many\"\n\n"
        "msgid \"T_KEEP\"\nmsgstr \"kept\"\n";
    PoParse p = parse_po(po);
    // Leaving an entry out on purpose is not an error, so the count stays at zero although four of
    // the six are dropped.
    EXPECT_EQ(p.errors, 0);
    ASSERT_EQ(p.entries.size(), 2u);
    // A plural entry is kept under its singular key with the text of form 0.
    EXPECT_EQ(text_of(p, "T_PLURAL"), "one");
    EXPECT_EQ(text_of(p, "T_KEEP"), "kept");
}

TEST(PoLoader, a_bad_line_drops_only_its_own_entry) {
    const char* po =
        "msgid \"T_GOOD_1\"\nmsgstr \"one\"\n\n"
        "msgid \"T_UNTERMINATED\nmsgstr \"lost\"\n\n"
        "msgid \"T_BAD_ESCAPE\"\nmsgstr \"a\\qb\"\n\n"
        "msgid \"T_TRAILING\"\nmsgstr \"x\" junk\n\n"
        "this line means nothing\n"
        "\"orphan continuation\"\n"
        "msgid \"T_GOOD_2\"\nmsgstr \"two\"\n\n"
        "msgid \"T_GOOD_1\"\nmsgstr \"again\"\n";
    PoParse p = parse_po(po);
    EXPECT_EQ(text_of(p, "T_GOOD_1"), "one");  // the first text of a duplicate key wins
    EXPECT_EQ(text_of(p, "T_GOOD_2"), "two");
    EXPECT_EQ(p.entries.size(), 2u);
    // Five faults are certain: the open string, the unknown escape, the trailing word, the
    // meaningless line and the orphan continuation. The bound is a lower one because a fault may
    // cause a further report, such as a msgstr left without its msgid.
    EXPECT_GE(p.errors, 5);
    EXPECT_EQ(p.first_error_line, 4);
}

TEST(PoLoader, survives_arbitrary_bytes) {
    std::string noise;
    unsigned state = 12345;
    for (int round = 0; round < 200; ++round) {
        noise.clear();
        for (int i = 0; i < 300; ++i) {
            // A fixed seed and unsigned wraparound give the same noise on each run, so a failure
            // can be repeated.
            state = state * 1103515245u + 12345u;
            const char alphabet[] = "msgidstr\"\\\n #,x[]0\r\xff\x00";
            // Taking one off the size leaves out the literal's own terminator but keeps the
            // explicit zero byte. The shift uses the higher bits because the low bits of such a
            // generator repeat quickly.
            noise += alphabet[(state >> 16) % (sizeof(alphabet) - 1)];
        }
        PoParse p = parse_po(noise);
        for (const auto& e : p.entries) EXPECT_FALSE(e.msgid.empty());
    }
    EXPECT_TRUE(parse_po("").entries.empty());
    // Input may stop right after a keyword, or in the middle of an escape as in the next check.
    EXPECT_TRUE(parse_po("msgid").entries.empty());
    EXPECT_TRUE(parse_po("msgstr \"\\").entries.empty());
}

// The three tables differ on purpose: English has all three keys, German only T_HELLO and French
// none, so each step of the fallback has a key that reaches it.
class TranslationFallback : public ::testing::Test {
  protected:
    void SetUp() override {
        t.load_po("en",
                  "msgid \"T_HELLO\"\nmsgstr \"Hello {name}\"\n\nmsgid \"T_ONLY_EN\"\nmsgstr \"English\"\n\n"
                  "msgid \"T_PLAIN\"\nmsgstr \"Plain\"\n");
        t.load_po("de", "msgid \"T_HELLO\"\nmsgstr \"Hallo {name}\"\n");
        t.load_po("fr", "");
    }
    Translation t;
};

TEST_F(TranslationFallback, falls_back_from_language_to_english_to_key) {
    ASSERT_TRUE(t.set_locale("de"));
    EXPECT_EQ(t.tr("T_HELLO", {{"name", "Ada"}}), "Hallo Ada");
    EXPECT_EQ(t.tr("T_ONLY_EN"), "English");
    EXPECT_EQ(t.tr("T_NOWHERE"), "T_NOWHERE");
    ASSERT_TRUE(t.set_locale("fr"));  // an empty but valid table
    // Called without arguments, tr leaves the placeholder visible.
    EXPECT_EQ(t.tr("T_HELLO"), "Hello {name}");
}

TEST_F(TranslationFallback, switching_the_locale_changes_the_next_lookup_at_once) {
    t.set_locale("en");
    EXPECT_EQ(t.tr("T_HELLO"), "Hello {name}");
    t.set_locale("de");
    EXPECT_EQ(t.tr("T_HELLO"), "Hallo {name}");
    t.set_locale("keys");
    EXPECT_EQ(t.tr("T_HELLO"), "T_HELLO {name}");
    t.set_locale("en");
    EXPECT_EQ(t.tr("T_HELLO"), "Hello {name}");
}

TEST_F(TranslationFallback, unknown_locale_selects_english) {
    // Starting from German shows that a refused locale moves the selection to English and does not
    // keep the previous one.
    t.set_locale("de");
    EXPECT_FALSE(t.set_locale("xx"));
    EXPECT_EQ(t.locale(), "en");
    EXPECT_FALSE(t.set_locale(""));
    EXPECT_EQ(t.tr("T_HELLO"), "Hello {name}");
}

TEST_F(TranslationFallback, keys_locale_shows_the_key_and_the_english_placeholders) {
    t.set_locale("keys");
    EXPECT_EQ(t.tr("T_PLAIN"), "T_PLAIN");
    EXPECT_EQ(t.tr("T_NOWHERE"), "T_NOWHERE");
    // Filled placeholders can be read back after the key.
    EXPECT_EQ(t.tr("T_HELLO", {{"name", "Ada"}}), "T_HELLO Ada");
}

TEST(TranslationFiles, missing_or_unreadable_files_give_empty_tables) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("i18n"));
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir.file("i18n/en.po")) << "msgid \"T_A\"\nmsgstr \"A\"\n";
    std::ofstream(dir.file("i18n/de.po")) << "\x01\x02 garbage \"\n msgid \n";
    std::filesystem::create_directories(dir.file("i18n/fr.po"));  // a folder where a file should be

    Translation t;
    t.set_asset_dir(dir.path());
    for (const char* locale : {"de", "fr", "it"}) {
        // A true result does not mean that a table was found: it.po does not exist, yet the locale
        // is accepted and its lookups fall through to English.
        ASSERT_TRUE(t.set_locale(locale));
        EXPECT_EQ(t.tr("T_A"), "A") << locale;
    }
    EXPECT_FALSE(t.load_file("it"));
    EXPECT_TRUE(t.load_file("en"));

    Translation nowhere;  // no asset folder at all
    EXPECT_EQ(nowhere.tr("T_A"), "T_A");
}

TEST(TranslationFiles, asset_folder_comes_from_the_environment_first) {
    test::TempDir dir;
    const char* before = std::getenv("HEXSTEAD_ASSETS");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    ::setenv("HEXSTEAD_ASSETS", dir.path().c_str(), 1);
    EXPECT_EQ(find_asset_dir(), std::filesystem::path(dir.path()));
    ::setenv("HEXSTEAD_ASSETS", (dir.path() + "/missing").c_str(), 1);
    // What is found now depends on where the test runs, so an empty result is accepted, but a
    // folder that is returned must hold the English file.
    std::filesystem::path fallback = find_asset_dir();
    if (!fallback.empty()) {
        EXPECT_TRUE(std::filesystem::exists(fallback / "i18n" / "en.po"));
    }
    // A variable that was not set before is removed again, since an empty value is not the same as
    // none.
    if (before)
        ::setenv("HEXSTEAD_ASSETS", saved.c_str(), 1);
    else
        ::unsetenv("HEXSTEAD_ASSETS");
}

}  // namespace
}  // namespace hx
