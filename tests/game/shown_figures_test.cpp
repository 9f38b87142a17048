// The settlement's figures as the reader's language writes numbers: the bars, their tooltips, the
// build cost, the winter, the year banner and the price of exploring written on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/text/numbers.h"
#include "engine/text/text_system.h"
#include "game/bars/bar_figures.h"
#include "game/bars/figure_tooltip.h"
#include "game/overlays/build_cost.h"
#include "game/overlays/winter_overlay_view.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

// One language's spelling of the same two figures, of five digits and of four, since a language
// may group the first and leave the second alone. The forms are written out by hand, so the
// formatter under test has no part in what is expected of it.
struct Written {
    const char* locale;
    const char* thousands;  // 12345
    const char* small;      // 1234
};
// Spanish leaves four digits ungrouped; French groups with a narrow no-break space.
const Written languages[] = {
    {"en", "12,345", "1,234"},           {"de", "12.345", "1.234"},           {"es", "12.345", "1234"},
    {"fr", "12\u202f345", "1\u202f234"}, {"ru", "12\u00a0345", "1\u00a0234"},
};

class ShownFigures : public SettlementFixture {
  protected:
    void SetUp() override {
        SettlementFixture::SetUp();
        set_numbers_follow_language(true);
    }
    void TearDown() override {
        engine::text::text_system().set_drawn_text_observer({});
        SettlementFixture::TearDown();
    }
    // A failed assertion here only leaves this helper: the calling test goes on, already marked as
    // failed.
    void speak(const char* locale) { ASSERT_TRUE(translation().set_locale(locale)); }
    // The value of the first row with that key. A missing key gives a text no figure can equal, so
    // the comparison fails and its message names the row that was absent.
    std::string row(const FigureText& t, const std::string& key) {
        for (const auto& r : t.rows)
            if (r.key == key) return r.value;
        return "(no row " + key + ")";
    }
};

TEST_F(ShownFigures, bars_tooltips_and_costs_group_large_figures) {
    start_settlement();
    for (const Written& w : languages) {
        SCOPED_TRACE(w.locale);
        speak(w.locale);
        game().currency = 12345;
        // The half must not show: in English the row reads +1,234, neither 1,234.5 nor 1,235.
        game().currency_gain = 1234.5;
        // The cap equals the currency, so one expected text serves both rows.
        set_global("currency_cap", 12345);
        const auto heart = figure_texts::heart(data());
        EXPECT_EQ(row(heart, "T_UI_WINTER_HEART"), w.thousands);
        EXPECT_EQ(row(heart, "T_UI_BAR_CAP"), w.thousands);
        EXPECT_EQ(row(heart, "T_UI_BAR_NEXT_GAIN"), std::string("+") + w.small);

        // Two different ends make a range joined by an en dash, 1,234–12,345 in English. The
        // winter test below sets both ends alike and expects one figure.
        game().winter.min = 1234;
        game().winter.max = 12345;
        EXPECT_EQ(bar_figures::toll_range(game()), std::string(w.small) + "\u2013" + w.thousands);
        // The banner is handed the toll's ends directly, not the game record, and must write the
        // same range as the bar.
        const YearBanner banner(3, 1234, 12345, 0);
        EXPECT_EQ(banner.toll_text(), std::string(w.small) + "\u2013" + w.thousands);

        game().tiles_explored = 12345;
        // The bar keeps its count in a standing label, so the record is changed first and the
        // signal sent after it; the tooltip rows above are built on each call and need none.
        logic().counts_updated.emit();
        auto* explored = dynamic_cast<engine::Label*>(bottom_bar->find_child("explored"));
        ASSERT_NE(explored, nullptr);
        EXPECT_EQ(explored->text(), w.thousands);

        CostWidget cost(data());
        cost.set_currency(12345);
        cost.set_time(1234);
        EXPECT_EQ(cost.heart_label()->text(), w.thousands);
        EXPECT_EQ(cost.moons_label()->text(), w.small);
    }
}

// The plus sign is put before zero and gains only; a loss must read -7, never +-7.
TEST_F(ShownFigures, a_falling_gain_shows_its_own_sign_alone) {
    start_settlement();
    game().currency_gain = -7;
    logic().currency_gain_changed.emit();
    EXPECT_EQ(top_bar->gain_text(), "-7");
    EXPECT_EQ(row(figure_texts::heart(data()), "T_UI_BAR_NEXT_GAIN"), "-7");
    game().currency_gain = 0;
    EXPECT_EQ(bar_figures::gain_text(game()), "+0");
}

TEST_F(ShownFigures, the_winter_shows_a_large_heart_in_the_readers_form) {
    start_settlement();
    speak("de");
    game().turn = 11;
    game().currency = 12345;
    game().winter.min = 1234;
    // Equal ends leave the toll no spread, so the overlay has a single figure to show, 1.234,
    // whatever the random source gives.
    game().winter.max = 1234;
    // The overlay is not built by the test: the winter's own end of turn has to bring it up, so
    // the turn, the currency and the toll are all in place before this call.
    logic().winter().end_turn();
    frame();
    auto* winter = top_settlement_overlay<WinterOverlayView>();
    ASSERT_NE(winter, nullptr);
    EXPECT_EQ(winter->heart_figure()->text(), "12.345");
    EXPECT_EQ(winter->toll_figure()->text(), "1.234");
}

TEST_F(ShownFigures, the_map_writes_the_price_of_exploring_in_the_readers_form) {
    start_settlement();
    speak("de");
    set_global("exploration_cost", 12000);
    logic().exploration_cost_changed.emit();
    // The map writes through the text layer's painter, which a window installs; here it lays out only.
    engine::text::TextSystem text;
    // The global pointer now refers to a local object, so it must be taken back before the test
    // returns. No assertion stands between here and that reset, as a failing one would leave early
    // and keep the pointer.
    engine::text::set_text_system(&text);
    std::vector<std::string> drawn;
    text.set_drawn_text_observer([&drawn](const engine::text::TextLayout& layout) {
        // A layout is cut into runs, so a price may be spread over several; they are joined before
        // anything is searched.
        std::string text;
        for (const auto& run : layout.runs) text += run.text;
        drawn.push_back(text);
    });
    frame();
    engine::text::set_text_system(nullptr);
    // A price is a text with the heart sign and no en dash, which passes over ranges such as the
    // winter's toll.
    const auto price = std::find_if(drawn.begin(), drawn.end(), [](const std::string& t) {
        return t.find("\u2665") != std::string::npos && t.find("\u2013") == std::string::npos;
    });
    // The iterator is read below, so an empty find has to end the test here.
    ASSERT_NE(price, drawn.end()) << "no reachable tile wrote its price";
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with 12.0; the digits after that are left open.
    EXPECT_EQ(price->rfind("12.0", 0), 0u) << *price;
}

}  // namespace
}  // namespace hx::game::test
