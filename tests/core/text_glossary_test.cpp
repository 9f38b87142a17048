// The glossary of the game's own names: every row's key is a real key, and every language the
// glossary has decided names it there exactly as that language's texts do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/text/translation.h"

namespace hx {
namespace {

const std::filesystem::path i18n_dir = std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets" / "i18n";

// getline yields no cell after a final tab, so the empty last cell is added by hand: "a\tb\t"
// gives two cells from the loop and a third from the line after it. Without that, a row with an
// empty last column would look too short.
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

struct Glossary {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// The first line that is neither blank nor a # comment is the header. A file that cannot be opened
// gives no columns and no rows, which the tests check before they index.
Glossary read_glossary() {
    Glossary g;
    std::ifstream in(i18n_dir / "glossary.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (g.columns.empty())
            g.columns = split_tabs(line);
        else
            g.rows.push_back(split_tabs(line));
    }
    return g;
}

TEST(Glossary, has_a_column_for_every_language_and_every_row_is_whole) {
    Glossary g = read_glossary();
    ASSERT_GE(g.columns.size(), 3u) << "glossary.tsv is missing or has no header";
    EXPECT_EQ(g.columns[0], "kind");
    EXPECT_EQ(g.columns[1], "key");
    std::set<std::string> have(g.columns.begin(), g.columns.end());
    for (const auto& locale : Config::locales)
        if (!locale.key.empty()) {
            EXPECT_TRUE(have.count(std::string(locale.key))) << locale.key;
        }
    EXPECT_GT(g.rows.size(), 100u);
    for (const auto& row : g.rows) EXPECT_EQ(row.size(), g.columns.size()) << (row.empty() ? "" : row[0]);
}

TEST(Glossary, every_name_reads_in_each_language_as_its_texts_write_it) {
    Glossary g = read_glossary();
    ASSERT_FALSE(g.columns.empty());
    Translation t;
    t.set_asset_dir(i18n_dir.parent_path());
    std::set<std::string> keys;
    // Without a "de" column this is columns.size(), and the bounds check in the loop then skips
    // the German rule.
    const std::size_t de =
        static_cast<std::size_t>(std::find(g.columns.begin(), g.columns.end(), "de") - g.columns.begin());
    for (const auto& row : g.rows) {
        if (row.size() != g.columns.size()) continue;  // reported above
        const std::string& key = row[1];
        // German is whole: it names every row.
        if (de < row.size()) {
            EXPECT_FALSE(row[de].empty()) << "German names " << key << " " << row[2];
        }
        // A row without a key has no game text to compare with, so it must at least carry its
        // English in column 2.
        if (key.empty()) {
            EXPECT_FALSE(row[2].empty()) << "a word without a key needs its English";
            continue;
        }
        EXPECT_TRUE(keys.insert(key).second) << key << " has two rows";
        // Ends the whole test at the first unknown key, unlike the EXPECT lines, which go on to
        // the next row.
        ASSERT_TRUE(t.has("en", key)) << key << " is no key of the game";
        // Names start at column 2, after kind and key; the last column is not compared with any
        // text. An empty cell is undecided and passes here.
        for (std::size_t c = 2; c < g.columns.size() - 1; ++c) {
            const std::string& locale = g.columns[c];
            if (row[c].empty() || !t.has(locale, key)) continue;
            EXPECT_EQ(row[c], *t.find(locale, key)) << locale << " " << key;
        }
    }
}

// A language lands whole: once its column names one row, a gap in it is a term some text left
// to chance.
TEST(Glossary, a_language_that_names_one_row_names_every_row) {
    Glossary g = read_glossary();
    ASSERT_GE(g.columns.size(), 3u);
    // Starts after English in column 2 and again leaves out the last column.
    for (std::size_t c = 3; c + 1 < g.columns.size(); ++c) {
        std::size_t named = 0;
        for (const auto& row : g.rows)
            if (c < row.size() && !row[c].empty()) ++named;
        // A column with no names at all is a language not yet begun and passes. With 120 whole
        // rows, one name in the column makes the other 119 fail.
        if (named == 0) continue;
        for (const auto& row : g.rows)
            if (row.size() == g.columns.size()) {
                EXPECT_FALSE(row[c].empty()) << g.columns[c] << " leaves " << row[2] << " undecided";
            }
    }
}

}  // namespace
}  // namespace hx
