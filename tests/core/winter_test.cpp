// The year's moons, the winter toll range, the roll, the vegvisir save, the loss, and the winter
// overlay's steps.
#include <gtest/gtest.h>

#include "core/config/clans.h"
#include "core/data.h"
#include "core/model/notation.h"
#include "modes_fixture.h"

namespace hx::testing_modes {
namespace {

// Tests the winter logic and its overlay together on the session that the modes fixture provides.
struct Winter : ModesFixture {
    WinterOverlay& overlay() { return session->winter_overlay; }

    // A running single settlement at the start of its first year, arrival closed, clock released.
    void running() {
        // Starting opens the arrival event, which has to be closed before the hard pause is
        // lifted. The logs are emptied last, so that counts in a test leave out what the start
        // itself produced.
        start_single();
        close("event");
        logic().clock().set_paused_hard(false);
        log.clear();
        opened.clear();
    }
};

// --- The range ---

struct RangeCase {
    // The first five values are the label and the inputs; min and max are the range expected from
    // them.
    const char* what;
    int turn;
    double harvest_sum;
    double winter_per_year;
    double modifier;
    double min, max;
};

TEST_F(Winter, toll_range_follows_years_harvests_and_modifier) {
    // The maxima fit half the harvest sum plus years times winter_per_year: 24/2 + 2 = 14, 7/2 + 1
    // = 4.5 and 0 + 3 * 2 = 6. The modifier is added before rounding, so 4.5 - 1 = 3.5 becomes 4.
    const RangeCase cases[] = {
        {"defaults: the first range", 0, 0, 1, 0, 0, 1},
        {"second winter after 24 harvested", 12, 24, 1, 0, 10, 14},
        {"the same with modifier -5", 12, 24, 1, -5, 5, 9},
        {"base maximum 4.5", 0, 7, 1, 0, 3, 5},
        {"halves round away from zero", 0, 7, 1, -1, 2, 4},
        {"modifier -20 floors both ends at 0", 12, 24, 1, -20, 0, 0},
        {"three years of winter_per_year 2", 24, 0, 2, 0, 4, 6},
    };
    for (const auto& c : cases) {
        // Each row begins with a new saga and writes all of its inputs again, so no modifier
        // carries over from the row before.
        data().create_saga(GAME_TYPE_SINGLE);
        game().turn = c.turn;
        game().winter.harvest_sum = c.harvest_sum;
        set_global("winter_per_year", c.winter_per_year);
        set_global("winter_modifier", c.modifier);
        logic().winter()._update_winter_loss(true);
        EXPECT_EQ(game().winter.min, c.min) << c.what;
        EXPECT_EQ(game().winter.max, c.max) << c.what;
        EXPECT_EQ(game().winter.production, c.harvest_sum) << c.what;
    }
}

// Starts from the range 10 to 14 that 24 harvested heart give at turn 12, then changes only the
// modifier.
TEST_F(Winter, modifier_change_mid_year_moves_both_ends_from_the_stored_base) {
    data().create_saga(GAME_TYPE_SINGLE);
    game().turn = 12;
    game().winter.harvest_sum = 24;
    logic().winter()._update_winter_loss(true);
    // Harvests of the new year do not move the range until the winter is handled.
    game().winter.harvest_sum = 100;
    // Drops the signals of the first reckoning, so that the counts below belong to the modifier
    // changes alone.
    log.clear();

    logic().effects().add_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"winter_modifier", -5}})}}));
    // The ends move from 10 and 14 by -5. Had the new harvest sum of 100 been used, they would lie
    // far higher.
    EXPECT_EQ(game().winter.min, 5);
    EXPECT_EQ(game().winter.max, 9);
    EXPECT_EQ(count("winter_loss_updated"), 1);

    // A change too small to move a whole-number end says nothing.
    logic().effects().add_fx(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"winter_modifier", 0.4}})}}));
    // The modifiers add up to -4.6, and the upper end 14 - 4.6 = 9.4 still rounds to 9.
    EXPECT_EQ(game().winter.min, 5);
    EXPECT_EQ(game().winter.max, 9);
    EXPECT_EQ(count("winter_loss_updated"), 1);
}

// --- The moons of a year ---

TEST_F(Winter, moons_bring_harvests_season_and_toll_in_order) {
    running();
    std::vector<int> harvests, seasons, tolls;
    // Plays a whole year moon by moon. Counts taken before each end_turn are compared with those
    // after it, which shows the moon on which something happened.
    for (int moon = 1; moon <= 12; ++moon) {
        int h = count("currency_harvested"), s = count("season_changed");
        std::size_t w = opened_with("winter").size();
        logic().winter().end_turn();
        if (count("currency_harvested") > h) harvests.push_back(moon);
        if (count("season_changed") > s) seasons.push_back(moon);
        if (opened_with("winter").size() > w) tolls.push_back(moon);
    }
    EXPECT_EQ(harvests, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_EQ(seasons, (std::vector<int>{6}));
    EXPECT_EQ(tolls, (std::vector<int>{12}));
    EXPECT_EQ(count("turn_over"), 12);
    EXPECT_EQ(game().season, WINTER);
    // The order matters here: the winter music begins at the sixth moon and the toll music at the
    // twelfth.
    EXPECT_EQ(music.calls, (std::vector<std::string>{"winter", "toll"}));
    EXPECT_EQ(std::count(sfx.played.begin(), sfx.played.end(), "winter_bell"), 1);
}

TEST_F(Winter, yearly_save_at_moon_ten_holds_that_moons_harvest) {
    running();
    // The harvest at moon ten turns 2 into 2 + 3 = 5. A save written before the harvest would
    // still hold 2.
    game().turn = 9;
    game().currency = 2;
    game().currency_gain = 3;
    logic().winter().end_turn();
    ASSERT_EQ(game().turn, 10);
    ASSERT_EQ(game().currency, 5);

    // What a restart would find on disk.
    Data reread(*storage, session->platform(), clock);
    // A second Data on the same storage loads what was written, so the checks below don't read the
    // live record.
    reread.boot();
    ASSERT_NE(reread.saved_single, nullptr);
    ASSERT_TRUE(reread.saved_single->game.has_value());
    EXPECT_EQ(reread.saved_single->game->currency, 5);
    EXPECT_EQ(reread.saved_single->game->turn, 10);
}

TEST_F(Winter, the_toll_is_drawn_from_the_settlements_source_within_the_range) {
    running();
    // The next end_turn brings the twelfth moon, and with it the toll.
    game().turn = 11;
    game().winter.min = 3;
    game().winter.max = 9;
    // Copies the generator before the turn. Drawing from the copy must give the same toll, and
    // equal states afterwards show that the turn drew nothing else from the settlement's source.
    Rng expected = data().rng;
    logic().winter().end_turn();
    EXPECT_EQ(game().winter.lost, expected.randi_range(3, 9));
    EXPECT_EQ(data().rng.get_state(), expected.get_state());
    EXPECT_EQ(overlay_keys().back(), "winter");
    EXPECT_TRUE(logic().clock().is_paused());
}

// --- Paying, saving and losing ---

struct OutcomeCase {
    // The fields up to to_zero set up the winter, the rest are expectations. For a lost winter
    // heart_after isn't read, since the heart must then equal its starting value.
    const char* what;
    int heart;
    double toll;
    double vegvisir;
    double to_zero;
    bool offers_save;
    double toll_after;  // after the save, if any
    bool lost;
    int heart_after;  // after a paid winter
    double vegvisir_after;
};

TEST_F(Winter, vegvisir_save_pay_and_loss) {
    // With 7 heart and a toll of 9, a save lowers the toll to 7 and leaves 0 heart, or with
    // to_zero lowers it to 0 and leaves 7. A toll of exactly 7 can be paid, so no save is offered
    // and the vegvisir stays.
    const OutcomeCase cases[] = {
        {"save lowers the toll to the heart on hand", 7, 9, 1, 0, true, 7, false, 0, 0},
        {"save to zero keeps the heart", 7, 9, 1, 1, true, 0, false, 7, 0},
        {"no vegvisir: lost", 7, 9, 0, 0, false, 9, true, 7, 0},
        {"a toll equal to the heart is paid", 7, 7, 1, 0, false, 7, false, 0, 1},
        {"a toll below the heart keeps the vegvisir", 7, 2, 2, 0, false, 2, false, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once for the whole test, so the rows ask for a new session
        // themselves.
        SetUp();
        running();
        set_global("vegvisir_to_zero", c.to_zero);
        toll(c.heart, c.toll, c.vegvisir);
        ASSERT_TRUE(overlay().is_open());
        EXPECT_EQ(overlay().step(), WinterOverlay::Step::ROLLING);
        EXPECT_EQ(sfx.looping, WinterOverlay::roll_sound);  // the drum roll runs until the roll

        ASSERT_TRUE(overlay().roll());
        EXPECT_EQ(sfx.looping, "");
        EXPECT_EQ(overlay().toll_figure(), static_cast<int>(c.toll));
        EXPECT_EQ(overlay().save_visible(), c.offers_save);
        // Offered only when the toll exceeds the heart and a vegvisir is left. Continuing must
        // fail first, then the save makes the toll payable.
        if (c.offers_save) {
            // No one continues past an unpaid toll while a vegvisir is left.
            EXPECT_FALSE(overlay().continue_());
            EXPECT_FALSE(overlay().toll_paid());
            ASSERT_TRUE(overlay().save());
            EXPECT_EQ(game().stats.rerolls_used, 1);
        } else {
            // A save that isn't offered must also be refused when called directly, not merely
            // hidden.
            EXPECT_FALSE(overlay().save());
        }
        EXPECT_EQ(game().winter.lost, c.toll_after);
        EXPECT_EQ(overlay().toll_paid(), !c.lost);
        ASSERT_TRUE(overlay().continue_());
        EXPECT_FALSE(overlay().is_open());

        if (c.lost) {
            // A toll that can't be paid takes no heart. It ends the settlement and leaves its
            // closing overlay as the only one open.
            EXPECT_EQ(opened_with("settlement_over"),
                      (std::vector<Json>{Json::array({"settlement_over", GAME_LOST})}));
            EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"settlement_over"}));
            EXPECT_TRUE(logic().clock().is_paused_time_only());
            EXPECT_FALSE(logic().clock().is_paused());
            EXPECT_EQ(game().currency, c.heart);
        } else {
            EXPECT_TRUE(opened_with("settlement_over").empty());
            EXPECT_TRUE(overlay_keys().empty());
            EXPECT_EQ(game().currency, c.heart_after);
            // Paying clears the pending toll, while the statistics keep the amount that was really
            // paid, after any save.
            EXPECT_EQ(game().winter.lost, 0);
            EXPECT_EQ(game().stats.heart_lost, c.toll_after);
        }
        EXPECT_EQ(global("vegvisir"), c.vegvisir_after);
    }
}

// The drum roll loops until roll is called, so leaving the settlement early has to stop it and
// close the overlay as well.
TEST_F(Winter, leaving_the_settlement_during_the_roll_stops_the_drum_roll) {
    running();
    toll(12, 5, 0);
    ASSERT_EQ(sfx.looping, WinterOverlay::roll_sound);
    logic().change_screen("menu");
    EXPECT_EQ(sfx.looping, "");
    EXPECT_EQ(overlay().step(), WinterOverlay::Step::CLOSED);
}

TEST_F(Winter, spending_a_vegvisir_signals_nothing_and_reckons_the_interest_again) {
    running();
    set_global("winter_interest_per_5", 1);
    // Leaves room for the interest to be paid out on top of the 12 heart.
    set_global("currency_cap", 100);
    set_global("vegvisir_to_zero", 1);
    toll(12, 20, 1);
    // A toll of 20 against 12 heart leaves nothing over, so there is no interest yet.
    EXPECT_EQ(game().winter.interest, 0);
    overlay().roll();
    log.clear();
    overlay().save();
    EXPECT_EQ(count("vegvisirs_changed"), 0);
    // 12 heart over a toll of 0: two fives of interest.
    EXPECT_EQ(game().winter.interest, 2);
    EXPECT_TRUE(overlay().gains_visible());
    overlay().continue_();
    // The toll is now 0, so 12 heart stay and the interest of 2 is added.
    EXPECT_EQ(game().currency, 14);
    EXPECT_EQ(game().stats.heart_gained, 2);
}

TEST_F(Winter, handled_winter_starts_the_new_year_from_the_harvests) {
    running();
    game().turn = 12;
    game().season = WINTER;
    // Together with turn 12 this is the second row of the range table, which is where 10 and 14
    // below come from.
    game().winter.harvest_sum = 24;
    toll(7, 3, 1);
    overlay().roll();
    log.clear();
    music.calls.clear();
    overlay().continue_();
    EXPECT_EQ(game().currency, 4);
    EXPECT_EQ(game().season, SUMMER);
    // The sum returns to 0 for the new year, but the new range must be reckoned from the 24 before
    // that happens.
    EXPECT_EQ(game().winter.harvest_sum, 0);
    EXPECT_EQ(game().winter.min, 10);
    EXPECT_EQ(game().winter.max, 14);
    EXPECT_EQ(count("season_changed"), 1);
    EXPECT_EQ(music.calls, (std::vector<std::string>{"summer"}));
    EXPECT_FALSE(logic().clock().is_paused());
}

TEST_F(Winter, winter_pause_setting_stops_the_clock_after_the_winter) {
    running();
    session->settings.user.gameplay.pause_winter = true;
    toll(7, 3, 1);
    overlay().roll();
    overlay().continue_();
    // With the setting on, the end of the winter leaves a hard pause behind, and the record notes
    // that a pause was used.
    EXPECT_TRUE(logic().clock().is_paused_hard());
    EXPECT_TRUE(logic().clock().is_paused());
    EXPECT_TRUE(game().used_pause);
}

TEST_F(Winter, a_lost_settlement_ends_once) {
    running();
    toll(1, 9, 0);
    overlay().roll();
    overlay().continue_();
    // Once the loss is handled, neither completing the settlement nor a second loss may open
    // another ending or report a win.
    logic().modes().complete_settlement();
    logic().winter()._handle_winter_loss();
    EXPECT_EQ(opened_with("settlement_over").size(), 1u);
    EXPECT_EQ(count("game_won"), 0);
    EXPECT_EQ(logic().modal_layers(), 1);
}

// --- The overlay's display ---

TEST_F(Winter, figure_counts_through_the_range_and_wraps_until_the_roll) {
    running();
    game().winter.min = 3;
    game().winter.max = 5;
    toll(10, 4, 1);
    // The first figure is read before any timer step, so it shows the lower end of the range.
    std::vector<int> figures{overlay().toll_figure()};
    for (int i = 0; i < 4; ++i) {
        overlay().timer_step();
        figures.push_back(overlay().toll_figure());
    }
    // After 5, the upper end, the count goes back to 3 and not to 0.
    EXPECT_EQ(figures, (std::vector<int>{3, 4, 5, 3, 4}));
    EXPECT_TRUE(overlay().roll_enabled());
    EXPECT_FALSE(overlay().continue_visible());
    EXPECT_FALSE(overlay().gains_visible());
    overlay().roll();
    // A timer step after the roll must not move the figure away from the drawn toll of 4.
    overlay().timer_step();
    EXPECT_EQ(overlay().toll_figure(), 4);
    // What remains after paying: 10 - 4 = 6.
    EXPECT_EQ(overlay().result_figure(), 6);
    EXPECT_FALSE(overlay().roll_visible());
    EXPECT_TRUE(overlay().continue_visible());
    EXPECT_EQ(music.calls.back(), "noise");
    EXPECT_EQ(sfx.played.back(), "winter_won");
}

TEST_F(Winter, year_label_and_save_wording_follow_the_record) {
    running();
    game().turn = 36;
    toll(5, 1, 1);
    // Twelve moons make a year, so turn 36 is the end of year 3.
    EXPECT_EQ(overlay().year(), 3);
    EXPECT_EQ(overlay().save_description(), (std::vector<std::string>{"T_UI_WINTER_SAVE_DESC"}));
    game().clan = Config::clan_iceborn;
    // The wording is worked out on each call, so changing the clan shows while the overlay is
    // already open. This clan gets a heading line as well.
    EXPECT_EQ(overlay().save_description(),
              (std::vector<std::string>{"T_CLAN_ABILITY", "T_UI_WINTER_SAVE_ICEBORN"}));
}

TEST_F(Winter, buttons_do_nothing_while_another_overlay_is_on_top) {
    running();
    // Has to be set before the toll, because the tutorial opens on top of the winter overlay as
    // the toll arrives.
    data().profile.tutorial = TUTORIAL_WINTER_ROLL;
    toll(5, 1, 1);
    EXPECT_EQ(opened_with("tutorial"), (std::vector<Json>{Json::array({"tutorial", "winter_toll"})}));
    // The winter overlay doesn't count as open while it is covered, so roll is refused. Closing
    // the tutorial makes the same call succeed.
    EXPECT_FALSE(overlay().is_open());
    EXPECT_FALSE(overlay().roll());
    ASSERT_TRUE(close("tutorial"));
    EXPECT_TRUE(overlay().roll());
}

}  // namespace
}  // namespace hx::testing_modes
