// Every language the game offers is whole: each key of English translated, nothing fuzzy, nothing
// left empty, as msgfmt --check --statistics would count it. All twelve are, so a new key needs a
// text in every file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/constants.h"

namespace hx {
namespace {

const std::filesystem::path i18n = std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets" / "i18n";

// A key's state is decided once per entry, and the fuzzy mark outranks the rest: a fuzzy entry
// with an empty text lands in fuzzy, not in untranslated.
struct PoCount {
    std::set<std::string> translated;
    std::set<std::string> fuzzy;
    std::set<std::string> untranslated;  // an empty msgstr, or an empty plural form
    std::vector<std::string> duplicates;
};

// Takes what lies between the first and the last quote and leaves escapes as written. A line with
// fewer than two quotes gives an empty string, just as "" does.
std::string unquote(const std::string& line) {
    const auto a = line.find('"'), b = line.rfind('"');
    return a == std::string::npos || b <= a ? std::string() : line.substr(a + 1, b - a - 1);
}

// A small reader of its own, so that what the game's loader skips (fuzzy and empty entries) is
// counted here rather than silently dropped.
PoCount count_po(std::istream& in) {
    PoCount out;
    std::string line, msgid;
    std::vector<std::string> forms;
    bool fuzzy = false, in_entry = false;
    // Remembers which string a bare quoted line continues: the key or the latest msgstr.
    enum { NONE, ID, STR } part = NONE;
    // Files the entry read so far and resets the state for the next. The header, whose msgid is
    // empty, is not counted, and a call with no open entry changes no count, so several blank
    // lines in a row do no harm.
    auto finish = [&] {
        if (in_entry && !msgid.empty()) {
            bool empty = forms.empty();
            for (const auto& f : forms) empty = empty || f.empty();
            // Must look before the insert below, or each key would count as its own duplicate. All
            // three sets are searched, so a repeat is caught even when its two entries differ in
            // state.
            if (out.translated.count(msgid) || out.fuzzy.count(msgid) || out.untranslated.count(msgid))
                out.duplicates.push_back(msgid);
            (fuzzy ? out.fuzzy : empty ? out.untranslated : out.translated).insert(msgid);
        }
        msgid.clear(), forms.clear();
        fuzzy = in_entry = false;
        part = NONE;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            finish();
        } else if (line.rfind("#~", 0) == 0) {
            if (in_entry && part == STR) finish();  // an obsolete entry counts for nothing
        } else if (line.rfind("#,", 0) == 0) {
            // A flag belongs to the entry below it. Without closing the entry above first, a
            // missing blank line would hand the fuzzy mark to the wrong key.
            if (in_entry && part == STR) finish();
            fuzzy = fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line[0] == '#') {
            if (in_entry && part == STR) finish();
        } else if (line.rfind("msgid_plural", 0) == 0) {
            // Tested before msgid, whose prefix also matches this line; otherwise the plural would
            // open a new entry. The singular stays the key.
            part = ID;
        } else if (line.rfind("msgid", 0) == 0) {
            if (in_entry && part == STR) finish();
            in_entry = true;
            msgid = unquote(line);
            part = ID;
        } else if (line.rfind("msgstr", 0) == 0) {
            forms.push_back(unquote(line));
            part = STR;
        } else if (line[0] == '"') {
            // A key may start as "" and go on in the next line, as T_F does below, so only
            // finish() can tell it from the header.
            if (part == ID) msgid += unquote(line);
            if (part == STR && !forms.empty()) forms.back() += unquote(line);
        }
    }
    // The last entry often has no blank line after it to close it.
    finish();
    return out;
}

PoCount count_file(const std::string& locale) {
    std::ifstream in(i18n / (locale + ".po"));
    return count_po(in);
}

std::string statistics(const PoCount& c) {
    return std::to_string(c.translated.size()) + " translated, " + std::to_string(c.fuzzy.size()) +
           " fuzzy, " + std::to_string(c.untranslated.size()) + " untranslated";
}

TEST(PoCount, counts_translated_fuzzy_empty_plural_and_obsolete_entries_apart) {
    std::istringstream po(R"(msgid ""
msgstr ""
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "T_A"
msgstr "A"

#, fuzzy
msgid "T_B"
msgstr "B"

msgid "T_C"
msgstr ""

msgid "T_D"
msgid_plural "T_D"
msgstr[0] "one"
msgstr[1] ""

msgid "T_E"
msgid_plural "T_E"
msgstr[0] "one"
msgstr[1] "many"

msgid ""
"T_F"
msgstr "F, "
"continued"
#~ msgid "T_G"
#~ msgstr "G"

msgid "T_A"
msgstr "again"
)");
    const PoCount c = count_po(po);
    EXPECT_EQ(c.translated, (std::set<std::string>{"T_A", "T_E", "T_F"}));
    EXPECT_EQ(c.fuzzy, (std::set<std::string>{"T_B"}));
    EXPECT_EQ(c.untranslated, (std::set<std::string>{"T_C", "T_D"}));
    EXPECT_EQ(c.duplicates, (std::vector<std::string>{"T_A"}));
}

TEST(LanguageFiles, every_language_translates_every_key_with_nothing_fuzzy) {
    const PoCount english = count_file("en");
    // With a missing or unreadable English file the set would be empty and no language could lack
    // a key, so the test would pass for nothing.
    ASSERT_GT(english.translated.size(), 300u);
    EXPECT_TRUE(english.fuzzy.empty() && english.untranslated.empty()) << statistics(english);
    for (const auto& locale : Config::locales) {
        if (locale.key.empty() || locale.key == "en") continue;
        const std::string key(locale.key);
        SCOPED_TRACE(key);
        ASSERT_TRUE(std::filesystem::is_regular_file(i18n / (key + ".po")));
        const PoCount c = count_file(key);
        std::string missing;
        for (const auto& k : english.translated)
            if (!c.translated.count(k)) missing += " " + k;
        EXPECT_EQ(missing, "") << statistics(c);
        EXPECT_TRUE(c.fuzzy.empty()) << statistics(c);
        // gtest builds the message only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(c.duplicates.empty()) << c.duplicates.front();
    }
}

}  // namespace
}  // namespace hx
