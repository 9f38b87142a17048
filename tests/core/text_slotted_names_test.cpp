// A region's name carries its own article ("Les Marais", "El Bosque Hondo"), so a text that slots
// it in after an article, or after a preposition that fuses with that article, reads wrongly ("de
// Les Marais" for "des Marais"). Every text that takes a region or clan name places it where neither
// happens.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/text/text_keys.h"
#include "core/text/translation.h"

namespace hx {
namespace {

const std::filesystem::path source_dir = HEXSTEAD_SOURCE_DIR;

struct Grammar {
    const char* locale;
    std::set<std::string> articles;
    // A preposition and the articles it fuses with: French "de les" is "des", Italian "di le" is "delle".
    std::map<std::string, std::set<std::string>> fuses;
};

const Grammar grammars[] = {
    {"fr", {"le", "la", "les", "l'"}, {{"de", {"le", "les"}}, {"à", {"le", "les"}}}},
    {"es", {"el", "la", "los", "las"}, {{"de", {"el"}}, {"a", {"el"}}}},
    {"it",
     {"il", "lo", "la", "i", "gli", "le", "l'"},
     {{"di", {"il", "lo", "la", "i", "gli", "le", "l'"}},
      {"a", {"il", "lo", "la", "i", "gli", "le", "l'"}},
      {"da", {"il", "lo", "la", "i", "gli", "le", "l'"}},
      {"in", {"il", "lo", "la", "i", "gli", "le", "l'"}},
      {"su", {"il", "lo", "la", "i", "gli", "le", "l'"}}}},
    {"pt",
     {"o", "a", "os", "as"},
     {{"de", {"o", "a", "os", "as"}},
      {"em", {"o", "a", "os", "as"}},
      {"a", {"o", "a", "os", "as"}},
      {"por", {"o", "a", "os", "as"}}}},
};

// Whether "before name" needs a fused or single article: "de Les Marais", "les Les Marais".
bool misreads(const Grammar& g, const std::string& before, const std::string& article) {
    if (g.articles.count(before)) return true;
    auto it = g.fuses.find(before);
    return it != g.fuses.end() && it->second.count(article);
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first word of a name, apostrophe kept: "L'Île" gives "l'".
std::string first_word(const std::string& name) {
    std::size_t end = 0;
    while (end < name.size() && name[end] != ' ' && name[end] != '\'') ++end;
    if (end < name.size() && name[end] == '\'') ++end;
    return lower(name.substr(0, end));
}

// The word right before position pos, or "" at the start or after punctuation.
std::string word_before(const std::string& text, std::size_t pos) {
    std::size_t end = pos;
    if (end > 0 && text[end - 1] == '\'') {
        const std::size_t begin = text.rfind(' ', end - 1) + 1;  // npos + 1 is the start
        return lower(text.substr(begin, end - begin));
    }
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] != ' ') --begin;
    std::string w = text.substr(begin, end - begin);
    const auto last = static_cast<unsigned char>(w.empty() ? ' ' : w.back());
    if (!std::isalpha(last) && (last & 0x80) == 0) return "";  // punctuation ends the phrase
    return lower(w);
}

// Every way a text of the locale places a slot: the word before each "{slot}".
std::vector<std::string> words_before_slot(const std::string& text, const std::string& slot) {
    std::vector<std::string> words;
    const std::string marker = "{" + slot + "}";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        words.push_back(word_before(text, at));
    return words;
}

class SlottedNames : public ::testing::Test {
  protected:
    void SetUp() override { t.set_asset_dir(source_dir / "assets"); }
    std::vector<std::string> names_of(const std::string& locale, const std::string& slot) {
        std::vector<std::string> names;
        auto add = [&](std::string_view key) {
            if (const std::string* name = t.find(locale, std::string(key))) names.push_back(*name);
        };
        if (slot == "region_name")
            for (const auto& r : Config::regions) add(r.name);
        else
            for (const auto& c : Config::clans) add(c.name);
        return names;
    }
    Translation t;
};

TEST(SlottedNameGrammar, the_word_before_a_slot_is_found_across_spaces_and_apostrophes) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ont fait de {region_name} leur foyer", {"de"}},
        {"Accostage d'{region_name}", {"d'"}},
        {"leur foyer : {region_name}.", {""}},
        {"{region_name} et {region_name}", {"", "et"}},
        {"Après, {region_name}", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(words_before_slot(c.text, "region_name"), c.expected) << c.text;
}

TEST(SlottedNameGrammar, only_an_article_or_a_preposition_that_fuses_with_it_misreads) {
    struct Case {
        const char* locale;
        const char* before;
        const char* article;
        bool misread;
    };
    const Case cases[] = {
        {"fr", "de", "les", true},  {"fr", "à", "le", true},   {"fr", "de", "la", false},
        {"fr", "les", "les", true}, {"fr", "", "les", false},  {"es", "de", "el", true},
        {"es", "de", "las", false}, {"es", "en", "el", false}, {"it", "di", "le", true},
        {"it", "per", "le", false}, {"pt", "em", "os", true},  {"pt", "com", "as", false},
    };
    for (const auto& c : cases) {
        const Grammar* g = nullptr;
        for (const auto& each : grammars)
            if (std::string(each.locale) == c.locale) g = &each;
        ASSERT_NE(g, nullptr) << c.locale;
        EXPECT_EQ(misreads(*g, c.before, c.article), c.misread)
            << c.locale << " " << c.before << " " << c.article;
    }
}

TEST_F(SlottedNames, no_slotted_name_with_an_article_follows_a_word_it_should_fuse_with) {
    for (const auto& g : grammars) {
        int slotted = 0;
        for (const auto& key : t.keys_of("en")) {
            const std::string& english = *t.find("en", key);
            for (const std::string slot : {"region_name", "clan_name"}) {
                if (english.find("{" + slot + "}") == std::string::npos || !t.has(g.locale, key)) continue;
                const auto* forms = t.find_forms(g.locale, key);
                const std::vector<std::string> texts = forms ? *forms : std::vector{*t.find(g.locale, key)};
                for (const auto& name : names_of(g.locale, slot)) {
                    const std::string article = first_word(name);
                    if (!g.articles.count(article)) continue;
                    for (const auto& text : texts)
                        for (const auto& before : words_before_slot(text, slot)) {
                            ++slotted;
                            EXPECT_FALSE(misreads(g, before, article))
                                << g.locale << " " << key << " reads \"" << before << " " << name
                                << "\": " << text;
                        }
                }
            }
        }
        EXPECT_GT(slotted, 0) << g.locale << ": no text slots a name that starts with an article";
    }
}

// Turkish suffixes follow the vowels of the word they hang on, so none can follow a slotted name:
// "{terrain} de" reads "Orman de" where it must be "Orman da". The text names a noun to carry them.
TEST_F(SlottedNames, turkish_hangs_no_suffix_or_clitic_on_a_slotted_name) {
    const std::set<std::string> clitics = {"de", "da", "te", "ta"};
    int slots = 0;
    for (const auto& key : t.keys_of("tr")) {
        const auto* forms = t.find_forms("tr", key);
        const std::vector<std::string> texts = forms ? *forms : std::vector{*t.find("tr", key)};
        for (const auto& text : texts)
            for (const std::string slot :
                 {"building", "region_name", "clan_name", "terrain", "tiles", "action", "what"}) {
                const std::string marker = "{" + slot + "}";
                for (std::size_t at = text.find(marker); at != std::string::npos;
                     at = text.find(marker, at + 1)) {
                    ++slots;
                    const std::size_t after = at + marker.size();
                    const auto next = static_cast<unsigned char>(after < text.size() ? text[after] : ' ');
                    EXPECT_FALSE(std::isalpha(next) || next == '\'' || (next & 0x80) != 0)
                        << key << " hangs a suffix on {" << slot << "}: " << text;
                    std::size_t end = after + 1;
                    while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '.')
                        ++end;
                    if (next == ' ' && after < text.size()) {
                        EXPECT_FALSE(clitics.count(text.substr(after + 1, end - after - 1)))
                            << key << " puts a clitic after {" << slot << "}: " << text;
                    }
                }
            }
    }
    EXPECT_GT(slots, 10);
}

}  // namespace
}  // namespace hx
