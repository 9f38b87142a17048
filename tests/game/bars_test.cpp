// The settlement's two bars in a headless window: their figures follow the rules' signals, their
// buttons act through Logic and Settings by pointer and by keyboard, and the tooltip cycle steps in
// the order of the icons.
#include <gtest/gtest.h>

#include <cmath>

#include "core/config/constants.h"
#include "engine/particles.h"
#include "game/bars/bar_figures.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

using BarsTest = SettlementFixture;

// The figures are tested by writing the game record directly and then emitting the matching signal
// by hand, so a figure can only follow if the bar reads the record again when that signal arrives.
// Changing a value here without its signal would leave the old text standing as far as this test
// can tell.
TEST_F(BarsTest, top_bar_figures_follow_the_currency_quest_and_winter_signals) {
    start_settlement();
    game().currency = 7;
    logic().currency_changed.emit();
    EXPECT_EQ(top_bar->heart_text(), "7");
    EXPECT_EQ(top_bar->heart_pops(), 1) << "a change after set-up gets the emphasis";

    set_global("currency_cap", 40);
    logic().currency_cap_changed.emit();
    EXPECT_EQ(top_bar->cap_text(), "40");

    // Two digits kept, shown whole.
    game().currency_gain = 12.789;
    // The fraction is dropped and not rounded: 12.789 must read +12, where rounding would give
    // +13.
    logic().currency_gain_changed.emit();
    EXPECT_EQ(top_bar->gain_text(), "+12");

    // One step of the quest's four gives the fill: 1 / 4 = 0.25.
    game().quest_progress = 1;
    logic().quest_progress_changed.emit();
    EXPECT_EQ(top_bar->quest_label(), "4") << "the upgrade quest's amount";
    EXPECT_DOUBLE_EQ(top_bar->quest_fill(), 0.25);

    game().winter.base_min = 10;
    game().winter.base_max = 14;
    set_global("winter_modifier", -5);
    // The base range is shifted by the modifier at both ends: 10 - 5 = 5 and 14 - 5 = 9. In the
    // expected text the escape takes exactly four hex digits, so the 9 after it is the upper bound
    // behind an en dash.
    logic().winter()._update_winter_loss(false);
    EXPECT_EQ(top_bar->toll_text(), "5\u20139");

    game().turn = 14;
    game().turn_elapsed = 2.5;
    // The tick carries only zeros, so the dial has to take its value from the record. Turn 14 is
    // moon 14 % 12 = 2 of its year, and the count of 2.5 adds half a moon, which makes 2.5.
    logic().tick.emit(0, 0, 0);
    EXPECT_DOUBLE_EQ(top_bar->year_value(), 2.5);

    // The harvest of moon 4 flashes the second of the four harvest marks, and only it.
    game().turn = 16;
    logic().currency_harvested.emit();
    EXPECT_DOUBLE_EQ(top_bar->year_dial()->harvest_flash(1), 1);
    EXPECT_DOUBLE_EQ(top_bar->year_dial()->harvest_flash(0), 0);
    run(1);
    EXPECT_DOUBLE_EQ(top_bar->year_dial()->harvest_flash(1), 0) << "and fades";

    // A cap passed by a harvest throws the excess off as particles.
    logic().currency_excess_lost.emit(3);
    // The number thrown off is known as soon as the signal returns; the particles themselves are
    // looked up by node name and counted after a frame has run.
    EXPECT_EQ(top_bar->excess_particles(), 3);
    frame();
    auto* burst = dynamic_cast<engine::Particles*>(top_bar->find_child("excess"));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->particles().size(), 3u);
}

// Turn 12 is moon 12 % 12 = 0, so whatever count the save holds, the dial must come back inside
// the range from 0 up to but not including 1. Each count goes through a real save, quit and
// continue, because the value has to survive the way through the stored game and not just a
// redraw.
TEST_F(BarsTest, the_year_dial_shows_the_moon_the_game_is_in_after_a_continue_at_the_start_of_a_year) {
    start_settlement();
    // The clock's count into the moon as a save may hold it: those the clock writes, and those only a
    // damaged file could (past the moon, negative, not a number).
    const double counts[] = {0, 4.9, 30, -30, std::nan(""), INFINITY};
    for (double count : counts) {
        SCOPED_TRACE(count);
        game().turn = 12;
        game().turn_elapsed = count;
        logic().modes().save_and_quit();
        run(0.1);
        logic().modes().continue_game(GAME_TYPE_SAGA);
        run(0.1);
        auto* view = dynamic_cast<GameScreenView*>(router->current_screen());
        ASSERT_NE(view, nullptr);
        // The bar is searched for under the screen the router shows now, since the quit left the
        // earlier screen behind. The cast gives null for children of another type, so other nodes
        // in the layer are passed over.
        TopBar* bar = nullptr;
        for (std::size_t i = 0; i < view->bars_layer()->child_count(); ++i)
            if (auto* t = dynamic_cast<TopBar*>(view->bars_layer()->child(i))) bar = t;
        ASSERT_NE(bar, nullptr);
        close_notices();
        // Comparisons with NaN are false, so this check also fails if a count that is not a number
        // reaches the dial unchanged.
        EXPECT_GE(bar->year_value(), 0);
        EXPECT_LT(bar->year_value(), 1) << "the first moon of the year";
        // Running on, the dial stays in whatever moon the clock is in.
        logic().clock().set_paused_hard(false);
        for (int f = 0; f < 90; ++f) {
            frame();
            // The turn may advance during these frames, so the expected moon is read anew after
            // each one. The dial must change moon in the same frame as the game, neither earlier
            // nor later.
            ASSERT_EQ(static_cast<int>(std::floor(bar->year_value())), game().turn % 12) << f;
        }
        // The clock is halted again so that it does not run on while the next case writes its turn
        // and count.
        logic().clock().set_paused_hard(true);
    }
}

TEST_F(BarsTest, the_house_notice_shows_when_a_harvest_would_pass_the_cap_except_late_in_the_year) {
    start_settlement();
    struct Case {
        int turn;
        int heart;
        double gain;
        double cap;
        bool shown;
    };
    // The first case passes the cap early in the year: 14 + 3 = 17 is above 15. Turn 10 is too
    // late for the same figures, and a cap of 20 leaves room for 17. Turns 17 and 23 are moons 5
    // and 11 of the second year, so the moon decides and not the turn. In the last case 12 + 3 =
    // 15 only meets the cap, which does not count as passing it.
    const Case cases[] = {
        {5, 14, 3, 15, true},  {10, 14, 3, 15, false}, {5, 14, 3, 20, false},
        {17, 14, 3, 15, true}, {23, 14, 3, 15, false}, {5, 12, 3, 15, false},
    };
    for (const Case& c : cases) {
        // Turn and cap are folded into one number for the failure message: turn 17 with a cap of
        // 15 reads 17015.
        SCOPED_TRACE(c.turn * 1000 + c.cap);
        game().turn = c.turn;
        game().currency = c.heart;
        game().currency_gain = c.gain;
        set_global("currency_cap", c.cap);
        logic().currency_cap_changed.emit();
        EXPECT_EQ(top_bar->house_notice_shown(), c.shown);
        // The rule is asked directly as well, so a failure tells whether the figure is wrong or
        // the bar merely shows it wrongly.
        EXPECT_EQ(bar_figures::house_notice(data()), c.shown);
    }
}

// Two conditions must hold together: the moon is late enough and the heart is below the winter
// maximum. Turn 9 with 5 of 9 jitters, 9 of 9 stops it because meeting the maximum is enough, and
// turn 8 is still too early even with a heart of 2. The maximum and the turn are written silently;
// the currency signal makes the bar weigh both again.
TEST_F(BarsTest, the_toll_jitters_late_in_the_year_while_the_heart_is_short_of_its_maximum) {
    start_settlement();
    game().winter.max = 9;
    game().turn = 9;
    game().currency = 5;
    logic().currency_changed.emit();
    EXPECT_TRUE(top_bar->toll_jittering());
    game().currency = 9;
    logic().currency_changed.emit();
    EXPECT_FALSE(top_bar->toll_jittering()) << "a harvest reached the maximum";
    game().turn = 8;
    game().currency = 2;
    logic().currency_changed.emit();
    EXPECT_FALSE(top_bar->toll_jittering()) << "too early in the year";
}

TEST_F(BarsTest, the_upgrade_bar_fills_toward_the_next_threshold_then_drains_while_the_upgrade_runs) {
    start_settlement();
    game().globals.set("homestead_upgrade", 1);
    set_global("threshold_upgrade", 5);
    game().currency_gain = 12;
    logic().currency_gain_changed.emit();
    // With one upgrade done the next threshold is 15, and the modifier of 5 raises it to 20. The
    // fill runs from the threshold already reached, 5, which the modifier leaves alone: (12 - 5) /
    // (20 - 5) = 7 / 15.
    EXPECT_EQ(top_bar->upgrade_label(), "20");
    EXPECT_NEAR(top_bar->upgrade_fill(), 7.0 / 15, 1e-9);

    game().currency_gain = 2;
    logic().currency_gain_changed.emit();
    // Unclamped, the same formula would give (2 - 5) / 15, a negative fill.
    EXPECT_DOUBLE_EQ(top_bar->upgrade_fill(), 0) << "below the last threshold the bar is empty";

    game().upgrade_progress = 0.25;
    logic().tick.emit(0, 0, 0);
    // A running upgrade takes the bar over from the gain: the fill is what remains, 1 - 0.25 =
    // 0.75, although the gain of 2 alone would leave it empty.
    EXPECT_DOUBLE_EQ(top_bar->upgrade_fill(), 0.75);
    game().upgrade_progress = 1;
    // By the draining rule a progress of 1 would read as an empty bar. The completion signal has
    // to show it full instead.
    logic().homestead_upgrade_completed.emit();
    EXPECT_DOUBLE_EQ(top_bar->upgrade_fill(), 1);

    // After the fourth upgrade it stays full, whatever the gain.
    game().globals.set("homestead_upgrade", 4);
    // Progress goes back to zero so that no running upgrade decides the fill, and the full bar can
    // come only from the fourth upgrade.
    game().upgrade_progress = 0;
    game().currency_gain = 3;
    logic().homestead_upgrade_finalized.emit();
    EXPECT_DOUBLE_EQ(top_bar->upgrade_fill(), 1);
    // The last threshold adds the win threshold instead.
    game().globals.set("homestead_upgrade", 3);
    set_global("threshold_win", 10);
    logic().currency_gain_changed.emit();
    // The threshold is 30 and the win modifier adds 10. The upgrade modifier is still set to 5
    // from above, so a sum of 45 would mean that both were added.
    EXPECT_EQ(top_bar->upgrade_label(), "40");
}

TEST_F(BarsTest, worker_icons_show_the_workers_and_dim_those_at_work) {
    start_settlement();
    struct Case {
        double explorers;
        int busy;
        int shown;
    };
    // Seven explorers are more than the bar has icons for, so five are expected. The case of one
    // explorer at work covers a row in which no bright icon is left.
    for (const Case& c : {Case{3, 2, 3}, Case{7, 0, 5}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.explorers);
        set_global("explorers", c.explorers);
        logic().set_busy_explorers(c.busy);
        int shown = 0;
        for (int i = 0; i < BottomBar::SHOWN_WORKERS; ++i) {
            shown += bottom_bar->explorer(i)->is_visible();
            if (bottom_bar->explorer(i)->is_visible()) {
                // Busy workers are counted from the left: with 2 of 3 busy, icons 0 and 1 are at
                // half opacity and icon 2 is full. Hidden icons are left out, as their opacity is
                // of no account.
                EXPECT_FLOAT_EQ(bottom_bar->explorer(i)->opacity(), i < c.busy ? 0.5f : 1.0f) << i;
            }
        }
        EXPECT_EQ(shown, c.shown);
    }
    set_global("builders", 2);
    // No signal is emitted by hand here: setting the number of builders and then the busy ones
    // must be enough for the icons to follow. Indices start at 0, so two builders fill icons 0 and
    // 1 and leave icon 2 hidden.
    logic().set_busy_builders(1);
    EXPECT_TRUE(bottom_bar->builder(1)->is_visible());
    EXPECT_FALSE(bottom_bar->builder(2)->is_visible());
    EXPECT_FLOAT_EQ(bottom_bar->builder(0)->opacity(), 0.5f);
    EXPECT_FLOAT_EQ(bottom_bar->builder(1)->opacity(), 1.0f);
    logic().set_busy_builders(0);
}

TEST_F(BarsTest, counts_follow_counts_updated) {
    start_settlement();
    game().tiles_explored = 11;
    game().buildings = {"hunter", "house"};
    // One signal refreshes both figures. The tiles come from a stored number, the buildings from
    // the length of the list, so two different names count as 2.
    logic().counts_updated.emit();
    EXPECT_EQ(bottom_bar->explored_text(), "11");
    EXPECT_EQ(bottom_bar->buildings_text(), "2");
}

TEST_F(BarsTest, the_speed_button_cycles_slow_normal_fast_and_saves_each_choice_at_once) {
    start_settlement();
    // The expected indices below are counted from this start, so another default would shift them:
    // the three presses go 0 to 1, 1 to 2 and 2 back to 0. The config text is read after each
    // press, because a choice written only on leaving would be lost if the game ended before that.
    ASSERT_EQ(session->settings.user.gameplay.speed_index, 0);
    // By the pointer, then twice by the keyboard's own action.
    click(bottom_bar->speed_button());
    EXPECT_EQ(session->settings.user.gameplay.speed_index, 1);
    EXPECT_NE(config_file().find("speed_index=1"), std::string::npos) << config_file();
    EXPECT_EQ(bottom_bar->speed_button()->icon(), Config::speeds[1].icon);
    tap("ui_cycle_speed");
    EXPECT_EQ(session->settings.user.gameplay.speed_index, 2);
    EXPECT_NE(config_file().find("speed_index=2"), std::string::npos);
    EXPECT_DOUBLE_EQ(logic().clock().speed(), 2.0);
    tap("ui_cycle_speed");
    EXPECT_EQ(session->settings.user.gameplay.speed_index, 0);
    EXPECT_NE(config_file().find("speed_index=0"), std::string::npos);
    EXPECT_EQ(bottom_bar->speed_button()->icon(), Config::speeds[0].icon);
}

TEST_F(BarsTest, the_pause_button_toggles_the_hard_pause_by_pointer_key_and_focus) {
    start_settlement();
    // The hard pause is lifted first so that the state before the click is known, since the button
    // toggles whatever it finds.
    logic().clock().set_paused_hard(false);
    ASSERT_FALSE(logic().clock().is_paused_hard());
    click(bottom_bar->pause_button());
    EXPECT_TRUE(logic().clock().is_paused_hard());
    EXPECT_TRUE(logic().clock().is_paused());
    // The look names the state the clock is in: "pause" while it is halted and "resume" while it
    // runs.
    EXPECT_EQ(bottom_bar->pause_look(), "pause");
    tap("ui_pause");
    EXPECT_FALSE(logic().clock().is_paused_hard());
    EXPECT_EQ(bottom_bar->pause_look(), "resume");
    // With the focus on the button, accept presses it.
    ASSERT_TRUE(bottom_bar->pause_button()->grab_focus());
    tap("ui_accept");
    EXPECT_TRUE(logic().clock().is_paused_hard());
}

TEST_F(BarsTest, the_bottom_buttons_lie_in_focus_order_and_each_acts) {
    start_settlement();
    ASSERT_TRUE(bottom_bar->pause_button()->grab_focus());
    // The list starts with the button that already has the focus, so four steps to the right give
    // five entries.
    std::vector<engine::Control*> order{bottom_bar->pause_button()};
    for (int i = 0; i < 4; ++i) {
        tap("ui_right");
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<engine::Control*>{bottom_bar->pause_button(), bottom_bar->menu_button(),
                                                    bottom_bar->overlay_button(), bottom_bar->speed_button(),
                                                    bottom_bar->tooltips_button()}));

    // The tile overlays flip, and every tile hears of it.
    std::vector<bool> toggled;
    // The handler writes through a reference, so the list is declared before the connection and
    // outlives it. The signal carries the new state, which is why two clicks from visible are
    // recorded as false and then true.
    auto tap_toggle = logic().tile_overlay_toggled.connect([&](bool on) { toggled.push_back(on); });
    ASSERT_TRUE(logic().is_tile_overlay_visible());
    click(bottom_bar->overlay_button());
    EXPECT_FALSE(logic().is_tile_overlay_visible());
    EXPECT_EQ(bottom_bar->overlay_button()->icon(), BottomBar::OVERLAY_OFF_ICON);
    click(bottom_bar->overlay_button());
    EXPECT_EQ(toggled, (std::vector<bool>{false, true}));

    // The tooltip button steps the top bar's cycle as the shoulder button would, on the next frame.
    click(bottom_bar->tooltips_button());
    frame();
    // The cycle rests on nothing before this click, so one step lands on the first entry, index 0.
    EXPECT_EQ(top_bar->cycle_index(), 0);

    click(bottom_bar->menu_button());
    EXPECT_EQ(core_keys(), std::vector<std::string>{"menu"});
}

TEST_F(BarsTest, the_tooltip_cycle_steps_left_icons_harvest_right_icons_winter_and_nothing) {
    start_settlement();
    // Saga (the difficulty) and settlement (the clan) icons exist from the start; a blessing arrives.
    ASSERT_NE(top_bar->icon_for("saga"), nullptr);
    ASSERT_NE(top_bar->icon_for("settlement"), nullptr);
    Artifact blessing;
    // The positive type puts the icon on the right side, which is why the cycle below expects it
    // after the harvest tooltip and before the winter one.
    blessing.type = FX_TYPE_POSITIVE;
    blessing.name = "T_BLESSINGS";
    blessing.effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 5.0}})}});
    logic().effects().add_artifact(blessing);
    ASSERT_NE(top_bar->icon_for("T_BLESSINGS"), nullptr);

    std::vector<TooltipHost*> expected{top_bar->icon_for("saga"), top_bar->icon_for("settlement"),
                                       top_bar->harvest_tooltip(), top_bar->icon_for("T_BLESSINGS"),
                                       top_bar->winter_tooltip()};
    // The whole order is compared before the walk; the loop below indexes by it and would give
    // misleading failures if an entry were out of place.
    ASSERT_EQ(top_bar->cycle(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tap("ui_cycle_right");
        EXPECT_EQ(top_bar->cycled(), expected[i]) << i;
        EXPECT_TRUE(expected[i]->tooltip_shown()) << i;
        if (i > 0) {
            EXPECT_FALSE(expected[i - 1]->tooltip_shown()) << "the one before hides";
        }
    }
    tap("ui_cycle_right");
    // The index -1 stands for no tooltip at all and is a stop of its own. With five entries the
    // walk right goes 4, -1, 0, and the walk left goes 0, -1, 4.
    EXPECT_EQ(top_bar->cycle_index(), -1);
    EXPECT_FALSE(top_bar->winter_tooltip()->tooltip_shown());
    tap("ui_cycle_right");
    EXPECT_EQ(top_bar->cycled(), expected[0]);
    tap("ui_cycle_left");
    EXPECT_EQ(top_bar->cycle_index(), -1);
    tap("ui_cycle_left");
    EXPECT_EQ(top_bar->cycled(), top_bar->winter_tooltip()) << "from nothing, left goes to the last";

    // The saga icon's tooltip lists the difficulty level with its effects.
    tap("ui_cycle_right");
    // Two steps are needed from the winter tooltip: the first reaches nothing, the second the saga
    // icon at the front.
    tap("ui_cycle_right");
    ArtifactIcon* saga = top_bar->icon_for("saga");
    ASSERT_EQ(top_bar->cycled(), saga);
    ASSERT_NE(saga->tooltip(), nullptr);
    EXPECT_EQ(saga->tooltip()->title_key(), "T_UI_SAGA_EFFECTS");
    ASSERT_EQ(saga->tooltip()->panels().size(), 1u);
    EXPECT_EQ(saga->tooltip()->panels()[0]->name_key(), "T_UI_DIFFICULTY_NORMAL");
    EXPECT_NE(saga->tooltip()->panels()[0]->effects_text().find("25%"), std::string::npos)
        << saga->tooltip()->panels()[0]->effects_text();

    // A pointer elsewhere closes it; the pointer on the icon opens a fresh one.
    send(engine::InputEvent::mouse_motion({960, 700}, {}));
    EXPECT_FALSE(saga->tooltip_shown());
    send(engine::InputEvent::mouse_motion(saga->global_rect().center(), {}));
    EXPECT_TRUE(saga->tooltip_shown());
}

TEST_F(BarsTest, a_second_blessing_grows_the_icon_and_losing_it_removes_the_icon_from_the_cycle) {
    start_settlement();
    Artifact blessing;
    blessing.type = FX_TYPE_POSITIVE;
    blessing.name = "T_BLESSINGS";
    blessing.effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 5.0}})}});
    logic().effects().add_artifact(blessing);
    ArtifactIcon* first = top_bar->icon_for("T_BLESSINGS");
    ASSERT_NE(first, nullptr);
    // The entry animation has to end first, or the opacity and scale would be caught halfway.
    run(1.1);
    EXPECT_FLOAT_EQ(first->opacity(), 1.0f);
    EXPECT_NEAR(first->scale().y, 1.0f, 1e-3);
    // The signal is emitted alone, without a second artifact, so this covers just the bar's answer
    // to a name it already has: the same icon grows.
    logic().artifact_gained.emit("T_BLESSINGS");
    EXPECT_EQ(top_bar->icon_for("T_BLESSINGS"), first) << "no second icon";
    EXPECT_EQ(first->animations().current_animation(), "bounce_grow");
    std::size_t with_blessing = top_bar->cycle().size();

    logic().effects().remove_artifact("T_BLESSINGS");
    // The icon leaves the lookup and the cycle at once, but its node stays until the shrinking is
    // over. That is why the list of icons is counted only after the run; the saga and settlement
    // icons are the two that remain.
    EXPECT_EQ(top_bar->icon_for("T_BLESSINGS"), nullptr);
    EXPECT_EQ(top_bar->cycle().size(), with_blessing - 1);
    run(1.2);
    EXPECT_EQ(top_bar->icons().size(), 2u) << "the removed icon is gone after its shrinking";
}

TEST_F(BarsTest, harvest_tooltip_orders_producers_by_gain_and_marks_reached_upgrades) {
    start_settlement();
    // Gains put straight on tiles: fisherman 4, homestead 2, pasture 4 (two tiles of 2).
    int placed = 0;
    for (auto& [cube, tile] : game().world) {
        // The homestead stands on the origin. It gets its gain but is not counted, so the first
        // four other tiles take the buildings whatever order the world yields them in.
        if (cube == Cube{0, 0, 0}) {
            tile.currency_gain = 2;
            continue;
        }
        if (placed == 0) tile.building = "fisherman", tile.currency_gain = 4;
        if (placed == 1 || placed == 2) tile.building = "pasture", tile.currency_gain = 2;
        if (placed == 3) tile.building = "kiln", tile.currency_gain = 9;  // not a producer: no row
        ++placed;
    }
    logic().currency_gain_changed.emit();
    HarvestTooltip* h = top_bar->harvest_tooltip();
    auto rows = h->production();
    // The two pastures are summed into one row, 2 + 2 = 4. The kiln's 9 would head the list if it
    // were counted.
    ASSERT_EQ(rows.size(), 3u);
    // Fisherman and pasture tie at 4 and either may come first, so only the amounts are checked
    // here. The homestead's 2 has one possible place and is compared with its name.
    EXPECT_EQ(rows[0].second, 4);
    EXPECT_EQ(rows[1].second, 4);
    EXPECT_EQ(rows[2], (HarvestTooltip::Row{"homestead", 2}));

    EXPECT_EQ(h->threshold_text(1), "5");
    EXPECT_EQ(h->threshold_text(4), "30");
    EXPECT_FALSE(h->upgrade_dot_filled(1));
    EXPECT_FLOAT_EQ(h->upgrade_opacity(1), 0.5f);
    // Upgrades are numbered from 1. With two done, dot 2 is filled and fully opaque, while dot 3
    // must stay empty.
    game().globals.set("homestead_upgrade", 2);
    logic().homestead_upgrade_completed.emit();
    EXPECT_TRUE(h->upgrade_dot_filled(2));
    EXPECT_FLOAT_EQ(h->upgrade_opacity(2), 1.0f);
    EXPECT_FALSE(h->upgrade_dot_filled(3));

    game().quest_progress = 3;
    logic().quest_progress_changed.emit();
    EXPECT_EQ(h->quest_progress_text(), "3/4");
    EXPECT_FALSE(h->quest_text().empty());
    EXPECT_EQ(h->quest_text().find("{amount}"), std::string::npos) << "placeholders filled";
}

TEST_F(BarsTest, winter_tooltip_rows_break_the_range_down_and_follow_the_vegvisirs) {
    start_settlement();
    game().turn = 12;
    game().winter.production = 24;
    set_global("winter_per_year", 1);
    set_global("winter_modifier", -5);
    set_global("vegvisir", 2);
    logic().winter_loss_updated.emit();
    WinterTooltip* w = top_bar->winter_tooltip();
    // Turn 12 opens the second year, hence the 2 in brackets; at 1 per year it adds +2. Production
    // counts by half, so 24 becomes +12. The left column shows the quantity, the right one its
    // share of the toll.
    EXPECT_EQ(w->row(WinterTooltip::YEARS).left, "(2)");
    EXPECT_EQ(w->row(WinterTooltip::YEARS).right, "+2");
    EXPECT_EQ(w->row(WinterTooltip::PRODUCTION).left, "(24)");
    EXPECT_EQ(w->row(WinterTooltip::PRODUCTION).right, "+12");
    EXPECT_EQ(w->row(WinterTooltip::EFFECTS).right, "-5");
    EXPECT_EQ(w->row(WinterTooltip::SAVES).right, "2");
    set_global("vegvisir", 1);
    // A vegvisir used up has a signal of its own, so the row must follow it without the whole
    // winter loss being worked out again.
    logic().vegvisirs_changed.emit();
    EXPECT_EQ(w->row(WinterTooltip::SAVES).right, "1");
}

TEST_F(BarsTest, the_gain_and_toll_open_their_tooltips_by_focus_and_a_pointer_elsewhere_hides_them) {
    start_settlement();
    ASSERT_TRUE(top_bar->gain_anchor()->grab_focus());
    EXPECT_TRUE(top_bar->harvest_tooltip()->tooltip_shown());
    tap("ui_right");
    EXPECT_EQ(focused(), top_bar->year_anchor()) << "the dial explains itself too";
    EXPECT_FALSE(top_bar->harvest_tooltip()->tooltip_shown());
    EXPECT_TRUE(top_bar->year_tooltip()->tooltip_shown());
    tap("ui_right");
    EXPECT_EQ(focused(), top_bar->toll_anchor());
    EXPECT_FALSE(top_bar->year_tooltip()->tooltip_shown());
    EXPECT_TRUE(top_bar->winter_tooltip()->tooltip_shown());
    // The last tooltip was opened by focus, yet a pointer moving somewhere else is enough to close
    // it.
    send(engine::InputEvent::mouse_motion({960, 700}, {}));
    EXPECT_FALSE(top_bar->winter_tooltip()->tooltip_shown());
}

}  // namespace
}  // namespace hx::game::test

namespace hx::game::test {
namespace {

// The tutorial steps the bars show, recorded by the element each asks to highlight.
struct BarsTutorialTest : SettlementFixture {
    std::vector<std::string> asked;
    Connection tap_;
    // Must be called before start_settlement(), because the first steps open while the settlement
    // is being set up. The connection is kept in a member so that it lasts beyond this function.
    void watch() {
        tap_ = logic().overlay_opened.connect(
            [this](const std::string& key, const nlohmann::ordered_json& params) {
                // The order of the checks matters: the first element may be read only once the
                // parameters are known to be a filled array. Steps whose first parameter is not a
                // string name no element and are left out of the list.
                if (key == "tutorial" && params.is_array() && !params.empty() && params[0].is_string())
                    asked.push_back(params[0].get<std::string>());
            });
    }
};

TEST_F(BarsTutorialTest, the_first_settlements_steps_point_at_the_bars_and_the_build_overlay_in_order) {
    data().profile.tutorial = TUTORIAL_HEART;
    expect_all_closed = false;
    watch();
    start_settlement();
    // The world view's own steps point at the centre (no element) and are not listed here.
    EXPECT_EQ(asked, (std::vector<std::string>{"heart", "year_dial", "gain", "upgrade_bar", "build_details",
                                               "build_button", "pause"}));
    // The pointing step at the build button ended by building, as a press there would have.
    const auto& building = game().under_construction;
    // Either state proves that the building was begun, since the construction may already have
    // finished by the time the settlement is ready.
    bool started = !building.empty() || !game().buildings.empty();
    EXPECT_TRUE(started);
    EXPECT_EQ(data().profile.tutorial, TUTORIAL_EXPLORATION_FINISHED);
}

TEST_F(BarsTutorialTest, a_settlement_begun_at_the_toll_step_goes_on_to_the_workers) {
    // As when the game was left at the toll's step and the settlement continued later.
    data().profile.tutorial = TUTORIAL_WINTER;
    expect_all_closed = false;
    watch();
    start_settlement();
    EXPECT_EQ(asked, (std::vector<std::string>{"toll", "workers"}));
    // The profile stops at the reminder because that step waits for a later moon, so the chain of
    // steps must not run past it.
    EXPECT_EQ(data().profile.tutorial, TUTORIAL_WINTER_REMINDER);
}

TEST_F(BarsTutorialTest, the_winter_reminder_waits_for_the_seventh_moon_and_the_bottom_bar_points_at_pause) {
    data().profile.tutorial = TUTORIAL_PAUSE;
    watch();
    start_settlement();
    // Calling front() on an empty vector is undefined, so the test has to stop here if no step was
    // shown.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "pause");

    asked.clear();
    data().profile.tutorial = TUTORIAL_WINTER_REMINDER;
    game().turn = 6;
    // The turn is written by hand and the signal makes the bar look at it. At 6 the step must stay
    // pending without being used up, or nothing would be left to show at 7.
    logic().turn_over.emit();
    EXPECT_TRUE(asked.empty()) << "before moon 7 the reminder waits";
    game().turn = 7;
    logic().turn_over.emit();
    EXPECT_EQ(asked, std::vector<std::string>{"toll"});
}

}  // namespace
}  // namespace hx::game::test
