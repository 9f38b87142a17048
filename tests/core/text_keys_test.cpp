/*
 * Holds the keys that code and config tables use, the English texts and the texts of the other
 * languages against one another. keys_in_sources() and keys_in_tables() collect the keys in use,
 * and each must have an English text. From there the English file is the measure: the fixture's
 * Translation reads the assets, and tags_of(), sorted_placeholders() and forms_of() bring the
 * texts into a shape that can be compared across languages. The last two tests need no files; they
 * pin down tags_of() and check_placeholders() on fixed strings, since the file tests are only as
 * good as those two.
 */
#include "core/text/text_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "core/config/achievements.h"
#include "core/config/buildings.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/events.h"
#include "core/config/quests.h"
#include "core/config/terrain.h"
#include "core/repository_files.h"
#include "core/text/translation.h"

namespace hx {
namespace {

using test::read_file;
using test::source_dir;

// Every "T_..." literal in the sources, other than prefixes that code completes ("T_REGION_").
std::set<std::string> keys_in_sources() {
    std::set<std::string> keys;
    // The last character before the closing quote must be a letter or digit, which is what keeps
    // "T_REGION_" out while "T_UI_CONTINUE" matches. The group leaves the quotes off the key.
    const std::regex literal("\"(T_[A-Z0-9_]*[A-Z0-9])\"");
    for (const char* top : {"src", "apps"}) {
        // With an error code a missing directory gives an end iterator instead of an exception, so
        // a wrong source path shows up as too few keys in the test that calls this.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(source_dir / top, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            auto ext = it->path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            // Needs a name of its own: the regex matches point into this string and must not
            // outlive it.
            std::string text = read_file(it->path());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                keys.insert((*m)[1].str());
        }
    }
    return keys;
}

// Keys that reach the game through table fields rather than through literals in the scanned calls.
// A new table with texts has to be added here, or its keys are checked only if the source scan
// happens to find them.
std::set<std::string> keys_in_tables() {
    std::set<std::string> keys;
    // An empty field means the table row has no such text, so it is not looked up as a key.
    auto add = [&](std::string_view k) {
        if (!k.empty()) keys.emplace(k);
    };
    for (const auto& b : Config::buildings) add(b.name), add(b.desc);
    for (const auto& t : Config::terrains) add(t.name);
    for (const auto& r : Config::regions)
        add(r.name), add(r.desc), add(r.landmark.name), add(r.landmark.desc);
    for (const auto& c : Config::clans) add(c.name), add(c.nick), add(c.desc);
    for (const auto& d : Config::difficulty) add(d.name);
    for (const auto& m : Config::masteries) add(m.name);
    for (const auto& p : Config::perks) add(p.name);
    for (const auto& q : Config::quests) add(q.name), add(q.narrative), add(q.desc);
    for (const auto& c : Config::curiosities) add(c.name);
    for (const auto& [key, e] : Config::event_table()) add(e.name), add(e.desc);
    for (const auto& [key, a] : Config::achievement_table()) add(a.name), add(a.desc);
    for (const auto& d : Config::daily) add(d.name);
    for (const auto& l : Config::labels) add(l.key);
    for (const auto& l : Config::homestead_labels) add(l);
    for (const auto& c : Config::building_categories) add(c.label);
    for (auto k : keys_with_placeholders()) add(k);
    return keys;
}

// gtest builds a new fixture for each test, so no test sees a Translation that another has
// changed.
class EnglishTexts : public ::testing::Test {
  protected:
    void SetUp() override { t.set_asset_dir(source_dir / "assets"); }
    Translation t;
};

TEST_F(EnglishTexts, every_key_the_code_and_the_tables_use_has_an_english_text) {
    std::set<std::string> used = keys_in_sources();
    ASSERT_GT(used.size(), 50u) << "the source walk found too few keys; is HEXSTEAD_SOURCE_DIR right?";
    for (const auto& k : keys_in_tables()) used.insert(k);
    // Gathers the missing keys into one string, so a single failure names them all.
    std::string missing;
    for (const auto& key : used)
        if (!t.has("en", key)) missing += " " + key;
    EXPECT_EQ(missing, "");
}

TEST_F(EnglishTexts, every_text_has_exactly_the_placeholders_its_key_is_given) {
    std::vector<std::string> keys = t.keys_of("en");
    ASSERT_GT(keys.size(), 300u);
    // check_placeholders() returns an empty string when the text fits its key and a complaint
    // otherwise, so the failure output is the complaint itself.
    for (const auto& key : keys) EXPECT_EQ(check_placeholders(key, *t.find("en", key)), "");
}

TEST_F(EnglishTexts, every_language_file_parses_cleanly_and_keeps_the_english_placeholders) {
    for (const auto& locale : Config::locales) {
        if (locale.key.empty()) continue;
        const auto path = test::po_file(locale.key);
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        // parse_po() is called directly because the lookups through t do not show how many errors
        // the file had.
        EXPECT_EQ(parse_po(read_file(path)).errors, 0) << path;
        for (const auto& key : t.keys_of(locale.key)) {
            EXPECT_TRUE(t.has("en", key)) << locale.key << " has a text for a key English lacks: " << key;
            EXPECT_EQ(check_placeholders(key, *t.find(locale.key, key)), "") << locale.key;
        }
    }
}

// The effect-text tags of a text, sorted: "[i]", "[/i]", "[img=17x17]" ...
std::vector<std::string> tags_of(const std::string& text) {
    // The value is part of the match, so [img=17x17] and [img=20x20] count as different tags.
    // Static, because the pattern is costly to build and this runs for each text of each language.
    static const std::regex tag(R"(\[/?(center|i|b|img|font)(=[^\]]*)?\])");
    std::vector<std::string> tags;
    for (std::sregex_iterator m(text.begin(), text.end(), tag), end; m != end; ++m) tags.push_back(m->str());
    // Languages order their words differently, so only the set of tags with its repeats is
    // compared: two [i] against one still fails, but wrong nesting does not show.
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Sorted for the same reason: "{amount} {heart}" and "{heart} {amount}" must compare equal.
std::vector<std::string> sorted_placeholders(const std::string& text) {
    std::vector<std::string> names = placeholders_of(text);
    std::sort(names.begin(), names.end());
    return names;
}

// Every form a locale has for key: its plural forms, or its one text.
std::vector<std::string> forms_of(Translation& t, const std::string& locale, const std::string& key) {
    if (const auto* forms = t.find_forms(locale, key)) return *forms;
    return {*t.find(locale, key)};
}

TEST_F(EnglishTexts, every_translation_holds_exactly_the_placeholders_and_tags_of_the_english_text) {
    for (const auto& locale : Config::locales) {
        if (locale.key.empty() || locale.key == "en") continue;
        const std::string loc(locale.key);
        for (const auto& key : t.keys_of(loc)) {
            if (!t.has("en", key)) continue;  // reported by the test above
            const std::string& english = *t.find("en", key);
            // Each plural form is checked by itself, so one form that drops a placeholder fails
            // even when its neighbours keep it.
            for (const auto& text : forms_of(t, loc, key)) {
                EXPECT_EQ(sorted_placeholders(text), sorted_placeholders(english))
                    << loc << " " << key << ": " << text;
                EXPECT_EQ(tags_of(text), tags_of(english)) << loc << " " << key << ": " << text;
            }
        }
    }
}

TEST_F(EnglishTexts, texts_of_counts_have_every_plural_form_of_each_language) {
    const int english_forms = t.plural_rule("en").nplurals();
    for (const auto& key : t.keys_of("en")) {
        const std::string count(count_placeholder(key));
        const auto* forms = t.find_forms("en", key);
        // The rule runs both ways: a key without a count must not have plural forms, and a key
        // with one must have them.
        if (count.empty()) {
            EXPECT_EQ(forms, nullptr) << key << " has plural forms but no count to choose them";
            continue;
        }
        ASSERT_NE(forms, nullptr) << key << " holds a count in {" << count << "} but has no plural forms";
        EXPECT_EQ(static_cast<int>(forms->size()), english_forms) << key;
        for (const auto& form : *forms) {
            // The forms may differ in wording but not in placeholders, and the count itself must
            // appear in each, the singular included.
            EXPECT_EQ(sorted_placeholders(form), sorted_placeholders(forms->front())) << key << ": " << form;
            EXPECT_NE(form.find("{" + count + "}"), std::string::npos) << key << ": " << form;
        }
        EXPECT_NE(forms->front(), forms->back()) << key << ": English's singular and plural are one text";
        for (const auto& locale : Config::locales) {
            // Keys a language lacks are passed over here; this test judges only the texts that
            // exist.
            if (locale.key.empty() || !t.has(locale.key, key)) continue;
            const auto* own = t.find_forms(locale.key, key);
            ASSERT_NE(own, nullptr) << locale.key << " " << key << " is a single text, not plural forms";
            // The number wanted comes from the language's own plural rule: one with three forms
            // needs three texts, whatever English has.
            EXPECT_EQ(static_cast<int>(own->size()), t.plural_rule(locale.key).nplurals())
                << locale.key << " " << key;
        }
    }
}

// "[x]" is no known tag and "[b" is never closed, so both are left out. The closing tags come
// first because "/" sorts before the letters.
TEST(TextTags, tags_are_read_with_their_values) {
    EXPECT_EQ(tags_of("[center][i]a[/i] [img=17x17]p.png[/img][/center] [x] [b"),
              (std::vector<std::string>{"[/center]", "[/i]", "[/img]", "[center]", "[i]", "[img=17x17]"}));
}

// Covers both directions: a placeholder left out, one too many, and any at all in a key that takes
// none, as T_UI_CONTINUE does.
TEST(KeyPlaceholders, a_text_with_a_missing_or_unexpected_placeholder_is_reported) {
    EXPECT_EQ(check_placeholders("T_EFFECT_HEART_CAP", "{heart} cap {amount}"), "");
    EXPECT_NE(check_placeholders("T_EFFECT_HEART_CAP", "cap {amount}"), "");
    EXPECT_NE(check_placeholders("T_EFFECT_HEART_CAP", "{heart} cap {amount} {building}"), "");
    EXPECT_NE(check_placeholders("T_UI_CONTINUE", "Continue {amount}"), "");
    // Icons are optional in tutorial texts and quest objectives; the numbers are not.
    EXPECT_EQ(check_placeholders("T_TUTORIAL_HEART", "Your heart {heart}"), "");
    EXPECT_EQ(check_placeholders("T_TUTORIAL_HEART", "Your heart"), "");
    EXPECT_EQ(check_placeholders("T_QUEST_HOUSES_OBJECTIVE", "Build {amount} houses"), "");
    // Fails for the number it lacks: {amount} must be there in an objective.
    EXPECT_NE(check_placeholders("T_QUEST_HOUSES_OBJECTIVE", "Build houses {home}"), "");
    EXPECT_NE(check_placeholders("T_QUEST_BUILDING_OBJECTIVE", "Harvest {amount} {heart}"), "");
}

}  // namespace
}  // namespace hx
