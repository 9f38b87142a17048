// Numbers, decimals and percentages as each language of the game writes them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "core/config/constants.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"

namespace hx {
namespace {

// The no-break space and its narrow form, which keep a number and its sign on one line. They are
// named because in the source, and in a failure message, they look like a plain space.
const std::string NBSP = "\u00A0", NNBSP = "\u202F";

TEST(NumberText, every_language_groups_marks_decimals_and_places_the_percent_sign_its_own_way) {
    // Each row gives the exact bytes wanted from one language. Spanish is why two whole numbers
    // are needed: 1000 stays ungrouped while -1234567 is grouped. Turkish is why the signed
    // percentages are: its percent sign stands between the minus or plus and the digits, as in
    // "-%20".
    struct Case {
        const char* locale;
        std::string thousand;     // 1000
        std::string million;      // -1234567
        std::string decimal;      // 12.5 with one decimal
        std::string percent;      // 12
        std::string signed_loss;  // -20 with its sign
        std::string signed_gain;  // +5 with its sign
    };
    const Case cases[] = {
        {"en", "1,000", "-1,234,567", "12.5", "12%", "-20%", "+5%"},
        {"de", "1.000", "-1.234.567", "12,5", "12" + NBSP + "%", "-20" + NBSP + "%", "+5" + NBSP + "%"},
        {"fr", "1" + NNBSP + "000", "-1" + NNBSP + "234" + NNBSP + "567", "12,5", "12" + NNBSP + "%",
         "-20" + NNBSP + "%", "+5" + NNBSP + "%"},
        {"es", "1000", "-1.234.567", "12,5", "12" + NBSP + "%", "-20" + NBSP + "%", "+5" + NBSP + "%"},
        {"it", "1.000", "-1.234.567", "12,5", "12%", "-20%", "+5%"},
        {"pt", "1.000", "-1.234.567", "12,5", "12%", "-20%", "+5%"},
        {"ru", "1" + NBSP + "000", "-1" + NBSP + "234" + NBSP + "567", "12,5", "12" + NBSP + "%",
         "-20" + NBSP + "%", "+5" + NBSP + "%"},
        {"tr", "1.000", "-1.234.567", "12,5", "%12", "-%20", "+%5"},
        {"is", "1.000", "-1.234.567", "12,5", "12%", "-20%", "+5%"},
        {"ja", "1,000", "-1,234,567", "12.5", "12%", "-20%", "+5%"},
        {"zh", "1,000", "-1,234,567", "12.5", "12%", "-20%", "+5%"},
        {"zh_HK", "1,000", "-1,234,567", "12.5", "12%", "-20%", "+5%"},
    };
    // Records the languages that have a row, so that one added to Config::locales without a row
    // here fails in the loop at the end.
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        covered.insert(c.locale);
        EXPECT_EQ(format_integer(1000, c.locale), c.thousand);
        EXPECT_EQ(format_integer(-1234567, c.locale), c.million);
        EXPECT_EQ(format_decimal(12.5, 1, c.locale), c.decimal);
        EXPECT_EQ(format_percent(12, c.locale), c.percent);
        // The last argument asks for a plus on gains; a loss carries its minus either way.
        // Percentages are given whole here, -20 and not -0.2.
        EXPECT_EQ(format_percent(-20, c.locale, true), c.signed_loss);
        EXPECT_EQ(format_percent(5, c.locale, true), c.signed_gain);
    }
    for (const auto& l : Config::locales)
        if (!l.key.empty()) {
            EXPECT_TRUE(covered.count(std::string(l.key))) << l.key << " has no case";
        }
}

TEST(NumberText, small_numbers_signs_and_extremes_stay_plain) {
    struct Case {
        std::string got, want;
    };
    // The edges: LLONG_MIN has no positive counterpart in a long long, so merely negating it would
    // overflow. -0.04 at one decimal rounds to zero and must lose its minus too. NaN and infinity
    // read as zero with the decimals asked for.
    const Case cases[] = {
        {format_integer(0, "de"), "0"},
        {format_integer(0, "de", true), "+0"},
        {format_integer(999, "de"), "999"},
        {format_integer(-999, "fr"), "-999"},
        {format_integer(12345, "es"), "12.345"},  // Spanish groups from five digits on
        {format_integer(-1000, "es"), "-1000"},
        {format_integer(250, "en", true), "+250"},
        {format_integer(LLONG_MIN, "en"), "-9,223,372,036,854,775,808"},
        {format_integer(LLONG_MAX, "de"), "9.223.372.036.854.775.807"},
        {format_percent(1500, "de"), "1.500" + NBSP + "%"},
        {format_percent(0, "tr", true), "+%0"},
        {format_decimal(1.25, 2, "de"), "1,25"},
        {format_decimal(1234.5, 1, "en"), "1,234.5"},
        {format_decimal(1.5, 0, "en"), "2"},
        {format_decimal(-0.04, 1, "de"), "0,0"},  // no loss of nothing
        {format_decimal(-2.5, 1, "ru"), "-2,5"},
        {format_decimal(NAN, 1, "fr"), "0,0"},
        {format_decimal(INFINITY, 2, "en"), "0.00"},
        {format_decimal(3, 99, "en"), "3.000000"},  // at most six decimals
        {format_integer(1000, "keys"), "1,000"},    // the pseudo-locale and unknown ones read as English
        {format_percent(7, "sv"), "7%"},
    };
    // The results were computed while the table was built, so a failure names only the row,
    // counted from 0: case 5 is the Spanish -1000.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// These tests change the translation that translation() hands out, which outlives the fixture.
// English is set again at the end so that later tests in the same run do not inherit Turkish or
// German.
class ShownNumbers : public ::testing::Test {
  protected:
    void SetUp() override {
        translation().set_asset_dir(std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets");
        translation().clear();
    }
    void TearDown() override { translation().set_locale("en"); }
};

TEST_F(ShownNumbers, effect_text_numbers_follow_the_language_on_display) {
    struct Case {
        const char* locale;
        std::string percent, ratio, gain, amount;
    };
    const Case cases[] = {
        {"en", "-20%", "125%", "+1,500", "2,000"},
        {"de", "-20" + NBSP + "%", "125" + NBSP + "%", "+1.500", "2.000"},
        {"tr", "-%20", "%125", "+1.500", "2.000"},
        {"ja", "-20%", "125%", "+1,500", "2,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(translation().set_locale(c.locale));
        // Stringify::percent() and ratio() take fractions, so -0.2 is -20% and 1.25 is 125%, while
        // percent_text() below takes the whole -20. signed_number() cuts the fraction off rather
        // than rounding: 1500.9 gives +1,500, not +1,501.
        EXPECT_EQ(Stringify::percent(-0.2), c.percent);
        EXPECT_EQ(Stringify::ratio(1.25), c.ratio);
        EXPECT_EQ(Stringify::signed_number(1500.9), c.gain);
        EXPECT_EQ(Stringify::unsigned_number(2000), c.amount);
        EXPECT_EQ(percent_text(-20, true), c.percent);
    }
    // Kept from following the language (as the driver keeps them), German numbers read as English.
    ASSERT_TRUE(translation().set_locale("de"));
    set_numbers_follow_language(false);
    // The texts are taken while the switch is off and compared after it is on again. TearDown
    // resets only the language, so the switch has to be put back here or later tests would get
    // English numbers.
    const std::string plain[] = {Stringify::percent(-0.2), Stringify::signed_number(1500),
                                 decimal_text(2.5, 1)};
    set_numbers_follow_language(true);
    EXPECT_EQ(plain[0], "-20%");
    EXPECT_EQ(plain[1], "+1,500");
    EXPECT_EQ(plain[2], "2.5");
    // Shows that the switch took effect again: the same 2.5 now has its German comma.
    EXPECT_EQ(decimal_text(2.5, 1), "2,5");
}

}  // namespace
}  // namespace hx
