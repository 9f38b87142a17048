#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/repository_files.h"
#include "core/text/plural_forms.h"
#include "core/text/translation.h"

namespace hx {
namespace {

// The forms these counts take in each language, as grammar books give them: each row is checked
// against the rule the language's own .po file declares.
TEST(PluralRules, every_language_file_declares_the_rule_of_its_language) {
    const std::vector<std::uint64_t> counts = {0, 1, 2, 3, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112, 1001};
    const std::map<std::string, std::vector<int>> expected = {
        {"en", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"de", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"es", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"it", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"tr", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // French and Brazilian Portuguese: zero takes the singular.
        {"fr", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"pt", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // Icelandic: the singular for every count ending in 1 but those ending in 11.
        {"is", {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
        // Russian: one (1, 21, 101), few (2-4, 22), many (the rest, 11-14 among them).
        {"ru", {2, 0, 1, 1, 1, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 0}},
        {"ja", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"zh", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"zh_HK", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    const std::map<std::string, int> nplurals = {{"ru", 3}, {"ja", 1}, {"zh", 1}, {"zh_HK", 1}};
    int languages = 0;
    for (const auto& locale : Config::locales) {
        if (locale.key.empty()) continue;
        const std::string key(locale.key);
        ASSERT_TRUE(expected.count(key)) << key;
        PoParse file = parse_po(test::read_file(test::po_file(key)));
        ASSERT_FALSE(file.plural_forms.empty()) << key << ".po has no Plural-Forms";
        auto rule = PluralRule::parse(file.plural_forms);
        ASSERT_TRUE(rule) << key << ": " << file.plural_forms;
        EXPECT_EQ(rule->nplurals(), nplurals.count(key) ? nplurals.at(key) : 2) << key;
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_EQ(rule->form(counts[i]), expected.at(key)[i]) << key << " n=" << counts[i];
        ++languages;
    }
    EXPECT_EQ(languages, 12);
}

TEST(PluralRules, expressions_follow_c_precedence_and_associativity) {
    struct Case {
        const char* expr;
        std::uint64_t n;
        int form;
    };
    const Case cases[] = {
        {"n % 3 * 2", 2, 4},                    // (n % 3) * 2, not n % 6
        {"7 - n - 2", 1, 4},                    // left to right
        {"1 + 2 * n", 2, 5},                    // * before +
        {"n == 1 ? 0 : n == 2 ? 1 : 2", 2, 1},  // ?: nests to the right
        {"n == 1 ? 0 : n == 2 ? 1 : 2", 9, 2},
        {"!n", 0, 1},
        {"!n", 4, 0},
        {"!(n > 2) + 3", 1, 4},
        {"n > 1 && n < 5 || n == 0", 0, 1},
        {"n > 1 && (n < 5 || n == 0)", 0, 0},
        {"n >= 3 == 1", 3, 1},  // relations before equality
        {"n <= 2", 2, 1},
        {"n != 5", 5, 0},
        {"n / 2", 5, 2},
        {"n / 0 + n % 0", 5, 0},  // a broken rule picks a form without trapping
        {"((((n))))", 3, 3},
        {"9", 0, 0},  // beyond nplurals: the first form, as gettext does
    };
    for (const auto& c : cases) {
        auto rule = PluralRule::parse(std::string("nplurals=6; plural=") + c.expr + ";");
        ASSERT_TRUE(rule) << c.expr;
        EXPECT_EQ(rule->form(c.n), c.form) << c.expr << " n=" << c.n;
    }
}

TEST(PluralRules, malformed_headers_are_refused) {
    const char* bad[] = {
        "",
        "nplurals=2;",
        "plural=(n != 1);",
        "nplurals=0; plural=0;",
        "nplurals=7; plural=0;",
        "nplurals=two; plural=0;",
        "nplurals=2; plural=(n != 1;",
        "nplurals=2; plural=n !=;",
        "nplurals=2; plural=n ? 1;",
        "nplurals=2; plural=n 1;",
        "nplurals=2; plural=x;",
        "nplurals=2; plural=-n;",
        "nplurals=2; plural=99999999999999999999;",
    };
    for (const char* header : bad) EXPECT_FALSE(PluralRule::parse(header)) << header;
    // Nesting deep enough to exhaust the stack is refused, not followed.
    std::string deep =
        "nplurals=2; plural=" + std::string(100000, '(') + "n" + std::string(100000, ')') + ";";
    EXPECT_FALSE(PluralRule::parse(deep));
    std::string nots = "nplurals=2; plural=" + std::string(100000, '!') + "n;";
    EXPECT_FALSE(PluralRule::parse(nots));
    // Blanks, a missing final semicolon and fields in any order are fine.
    auto rule = PluralRule::parse("  plural = n>1 ;nplurals = 2 ");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->form(0), 0);
    EXPECT_EQ(rule->form(2), 1);
}

TEST(PoPlurals, plural_entries_keep_their_forms_in_order) {
    const char* po =
        "msgid \"\"\nmsgstr \"\"\n\"Language: ru\\n\"\n"
        "\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
        "(n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n\n"
        "msgid \"T_WINS\"\nmsgid_plural \"T_WINS\"\nmsgstr[0] \"{n} one\"\nmsgstr[1] \"{n} \"\n\"few\"\n"
        "msgstr[2] \"{n} many\"\n\n"
        "msgid \"T_HALF\"\nmsgid_plural \"T_HALF\"\nmsgstr[0] \"a\"\nmsgstr[1] \"\"\nmsgstr[2] \"c\"\n\n"
        "msgid \"T_ORDER\"\nmsgid_plural \"T_ORDER\"\nmsgstr[1] \"b\"\nmsgstr[0] \"a\"\n\n"
        "msgid \"T_NO_PLURAL_ID\"\nmsgstr[0] \"a\"\n\n"
        "msgid \"T_MIXED\"\nmsgid_plural \"T_MIXED\"\nmsgstr \"a\"\n\n"
        "msgid \"T_PLAIN\"\nmsgstr \"plain\"\n";
    PoParse p = parse_po(po);
    EXPECT_NE(p.plural_forms.find("nplurals=3;"), std::string::npos);
    // Each bad line counts: both forms out of order, forms without msgid_plural, msgstr after msgid_plural.
    EXPECT_EQ(p.errors, 4);
    ASSERT_EQ(p.entries.size(), 2u);  // an entry with an empty form is untranslated
    EXPECT_EQ(p.entries[0].msgid, "T_WINS");
    EXPECT_EQ(p.entries[0].msgstr, "{n} one");
    EXPECT_EQ(p.entries[0].plurals, (std::vector<std::string>{"{n} one", "{n} few", "{n} many"}));
    EXPECT_EQ(p.entries[1].msgid, "T_PLAIN");
    EXPECT_TRUE(p.entries[1].plurals.empty());
}

class CountedTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        t.load_po("en",
                  "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
                  "msgid \"T_WINS\"\nmsgid_plural \"T_WINS\"\nmsgstr[0] \"Win {number} settlement\"\n"
                  "msgstr[1] \"Win {number} settlements\"\n\n"
                  "msgid \"T_ONLY_EN\"\nmsgid_plural \"T_ONLY_EN\"\nmsgstr[0] \"{n} moon\"\nmsgstr[1] \"{n} "
                  "moons\"\n\n"
                  "msgid \"T_PLAIN\"\nmsgstr \"Vegvisirs: {amount}\"\n");
        t.load_po(
            "ru",
            "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
            "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n\n"
            "msgid \"T_WINS\"\nmsgid_plural \"T_WINS\"\nmsgstr[0] \"{number} победа\"\n"
            "msgstr[1] \"{number} победы\"\nmsgstr[2] \"{number} побед\"\n");
        t.load_po("fr", "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n");
        t.set_fault_hook(
            [this](const TextFault& f) { faults.push_back(f.key + "@" + f.locale + ":" + f.fault); });
    }
    Translation t;
    std::vector<std::string> faults;
};

TEST_F(CountedTexts, a_count_picks_the_form_of_the_language_shown) {
    struct Case {
        const char* locale;
        const char* key;
        std::int64_t n;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "T_WINS", 1, "Win 1 settlement"},
        {"en", "T_WINS", 0, "Win 0 settlements"},
        {"en", "T_WINS", -1, "Win -1 settlement"},
        {"ru", "T_WINS", 1, "1 победа"},
        {"ru", "T_WINS", 3, "3 победы"},
        {"ru", "T_WINS", 11, "11 побед"},
        {"ru", "T_WINS", 21, "21 победа"},
        // A language without the key shows English, with English's rule: French would take the
        // singular for 0, English takes the plural.
        {"fr", "T_ONLY_EN", 0, "0 moons"},
        {"ru", "T_ONLY_EN", 2, "2 moons"},
        // A singular text ignores the count.
        {"en", "T_PLAIN", 7, "Vegvisirs: 7"},
        {"en", "T_NOWHERE", 2, "T_NOWHERE"},
    };
    for (const auto& c : cases) {
        t.set_locale(c.locale);
        std::string n = std::to_string(c.n);
        EXPECT_EQ(t.tr_n(c.key, c.n, {{"number", n}, {"n", n}, {"amount", n}}), c.expected)
            << c.locale << " " << c.key << " " << c.n;
    }
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(CountedTexts, unfilled_placeholders_and_missing_counts_reach_the_hook) {
    t.set_locale("ru");
    EXPECT_EQ(t.tr_n("T_WINS", 5), "{number} побед");
    t.set_locale("en");
    t.tr("T_WINS", {{"number", "2"}});  // no count: which form would be right is unknown
    t.tr("T_PLAIN");
    t.tr("T_PLAIN", {{"other", "1"}});
    t.set_locale("keys");
    t.tr("T_PLAIN");
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "T_WINS@ru: {number} left unfilled;",
                          "T_WINS@en:a text of counts shown without a count;",
                          "T_PLAIN@en: {amount} left unfilled;",
                          "T_PLAIN@en: {amount} left unfilled;",
                          "T_PLAIN@keys: {amount} left unfilled;",
                      }));
    // A filled value that itself holds braces (a player's name) is no fault; nor is a text that is no key.
    faults.clear();
    t.set_locale("en");
    t.tr("T_PLAIN", {{"amount", "{amount}"}});
    t.tr("Björn {the} Bold");
    EXPECT_TRUE(faults.empty());
    // A text that is no key is filled as given.
    EXPECT_EQ(t.tr("{a}{a}", {{"a", "xy"}}), "xyxy");
    EXPECT_EQ(t.tr_n("{a} of {b}", 2, {{"a", "1"}}), "1 of {b}");
}

TEST_F(CountedTexts, keys_locale_names_the_key_whatever_the_count) {
    t.set_locale("keys");
    EXPECT_EQ(t.tr_n("T_WINS", 1, {{"number", "1"}}), "T_WINS 1");
    EXPECT_EQ(t.tr_n("T_WINS", 4, {{"number", "4"}}), "T_WINS 4");
}

}  // namespace
}  // namespace hx
