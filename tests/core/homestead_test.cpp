// The homestead's upgrades, their mastery points, the masteries and the homestead overlay.
#include <gtest/gtest.h>

#include "core/config/clans.h"
#include "modes_fixture.h"

namespace hx::testing_modes {
namespace {

// Calls the homestead logic directly on a session and reads the outcome from the game record, the
// counted signals, the sounds played and the overlays opened.
struct Homestead : ModesFixture {
    HomeOverlay& overlay() { return session->home_overlay; }

    // A single settlement's record on the menu: no map screen, so no tile takes a triggered upgrade.
    void SetUp() override {
        // The base goes first, as the record is made on the session it sets up. Some tests call
        // SetUp again inside a loop, so that each round starts with a new record, points at zero
        // and no overlays left over.
        ModesFixture::SetUp();
        data().create_saga(GAME_TYPE_SINGLE);
        game().started = true;
    }
    // Sets the rule value alone. No points are given and no overlay opens, unlike
    // upgrade_complete.
    void level(int l) { set_global("homestead_upgrade", l); }
};

// One row: the two rule values to set, the index of the upgrade, counted from 0, and the threshold
// they should give.
struct ThresholdCase {
    double threshold_upgrade, threshold_win;
    int index;
    double expected;
};

TEST_F(Homestead, thresholds_add_the_rule_values_of_their_kind) {
    // threshold_upgrade raises the first upgrade from 5 to 5 + 5 = 10. The fourth, at index 3,
    // takes threshold_win instead: 30 + 7 = 37, with the 5 left out.
    const ThresholdCase cases[] = {
        {0, 0, 0, 5}, {5, 0, 0, 10}, {0, 0, 1, 15}, {5, 7, 2, 30}, {0, 0, 3, 30}, {5, 7, 3, 37},
    };
    for (const auto& c : cases) {
        set_global("threshold_upgrade", c.threshold_upgrade);
        set_global("threshold_win", c.threshold_win);
        EXPECT_EQ(logic().homestead().upgrade_get_threshold(c.index), c.expected) << c.index;
    }
    // An index outside 0 to 3 answers with a number too large for a currency gain to reach, so a
    // caller can compare against it without a special case.
    EXPECT_GT(logic().homestead().upgrade_get_threshold(4), 1e9);
    EXPECT_GT(logic().homestead().upgrade_get_threshold(-1), 1e9);
}

TEST_F(Homestead, first_upgrade_triggers_at_the_recalculation_reaching_five) {
    data().add_tile(Cube{}).building = "homestead";
    // The gain is one more than the rule value here: 3 gives 4, just short of the first threshold,
    // and 4 gives exactly 5, which is enough.
    set_global("homestead", 3);
    logic().production().calculate_currency_gain();
    EXPECT_EQ(game().currency_gain, 4);
    EXPECT_EQ(game().upgrade_progress, 0);
    set_global("homestead", 4);
    logic().production().calculate_currency_gain();
    // The recalculation itself starts the upgrade. The small progress above zero marks it as under
    // way.
    EXPECT_EQ(game().upgrade_progress, 0.005);
    EXPECT_EQ(count("homestead_upgrade_triggered"), 1);
}

TEST_F(Homestead, nothing_triggers_while_an_upgrade_is_under_way_or_waiting) {
    // Just started, part way, and complete but not yet taken in. The gain of 100 is past each
    // threshold, so the progress alone holds the trigger back.
    for (double progress : {0.005, 0.4, 1.0}) {
        game().upgrade_progress = progress;
        game().currency_gain = 100;
        logic().homestead().upgrade_trigger();
        EXPECT_EQ(game().upgrade_progress, progress);
    }
    // Now the progress is zero and would allow a start, but after four upgrades there is no
    // further threshold to reach.
    level(4);
    game().upgrade_progress = 0;
    logic().homestead().upgrade_trigger();
    EXPECT_EQ(game().upgrade_progress, 0);
    EXPECT_EQ(count("homestead_upgrade_triggered"), 0);
}

TEST_F(Homestead, mastery_points_per_level) {
    // Indexed by the level before the upgrade: reaching levels 1, 2 and 3 gives as many points as
    // the level, and level 4 gives none.
    const int points[] = {1, 2, 3, 0};
    for (int before = 0; before < 4; ++before) {
        // A fresh record for each round, or the points and the quest progress would add up across
        // levels.
        SetUp();
        level(before);
        logic().homestead().upgrade_complete();
        EXPECT_EQ(global("homestead_upgrade"), before + 1);
        EXPECT_EQ(game().mastery_points, points[before]) << "to level " << before + 1;
        EXPECT_EQ(game().quest_progress, 1);
        EXPECT_EQ(sfx.played.back(), "upgrade_completed_" + std::to_string(before + 1));
        EXPECT_EQ(opened_with("home").size(), 1u);
    }
}

TEST_F(Homestead, take_in_starts_the_next_upgrade_one_frame_later) {
    logic().homestead().upgrade_complete();
    ASSERT_TRUE(overlay().is_open());
    // Completing the upgrade opened the overlay, and opening took the upgrade in: the progress
    // went back to zero and each of the two signals was sent once.
    EXPECT_TRUE(overlay().took_in());
    EXPECT_EQ(game().upgrade_progress, 0);
    EXPECT_EQ(count("mastery_points_changed"), 1);
    EXPECT_EQ(count("homestead_upgrade_finalized"), 1);

    game().currency_gain = 16;  // past the second threshold already
    EXPECT_EQ(count("homestead_upgrade_triggered"), 0);
    // No time has to pass, but a frame does: the gain of 16 is over 15 and still starts nothing
    // until this call.
    logic().frame(0);
    EXPECT_EQ(game().upgrade_progress, 0.005);
    EXPECT_EQ(count("homestead_upgrade_triggered"), 1);
}

TEST_F(Homestead, level_four_under_another_quest_neither_opens_nor_ends) {
    // Under this quest the fourth upgrade still raises the level, but it brings no points, no
    // quest progress and no overlay.
    game().quest = QUEST_HOUSES;
    level(3);
    logic().homestead().upgrade_complete();
    EXPECT_EQ(global("homestead_upgrade"), 4);
    EXPECT_TRUE(opened_with("home").empty());
    // The progress stays at 1, and as a progress other than zero blocks the trigger, no further
    // upgrade can start.
    EXPECT_EQ(game().upgrade_progress, 1);
    EXPECT_EQ(game().mastery_points, 0);
    EXPECT_EQ(game().quest_progress, 0);

    // Opened later from the homestead tile: taken in without effect.
    logic().open_overlay("home");
    // The overlay shows neither the completion panel nor its label here, since both belong to the
    // upgrade quest.
    EXPECT_FALSE(overlay().completion_panel());
    EXPECT_FALSE(overlay().completion_label_visible());
    logic().frame(0);
    EXPECT_EQ(game().upgrade_progress, 1);
    EXPECT_TRUE(opened_with("settlement_over").empty());
    EXPECT_FALSE(logic().modes().is_settlement_over());
    EXPECT_TRUE(overlay().close());
    EXPECT_TRUE(overlay_keys().empty());
}

TEST_F(Homestead, fourth_upgrade_of_the_upgrade_quest_ends_through_the_completion_panel) {
    level(3);
    logic().homestead().upgrade_complete();
    ASSERT_TRUE(overlay().is_open());
    EXPECT_TRUE(overlay().completion_panel());
    // With the completion panel showing, the upgrade is not taken in on opening; the settlement
    // ends through end() instead.
    EXPECT_FALSE(overlay().took_in());
    EXPECT_TRUE(opened_with("settlement_over").empty());
    // Ending replaces the home overlay with settlement_over, carrying the won result. A second end
    // has nothing left to do and returns false.
    ASSERT_TRUE(overlay().end());
    EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"settlement_over"}));
    EXPECT_EQ(opened_with("settlement_over"),
              (std::vector<Json>{Json::array({"settlement_over", GAME_WON})}));
    EXPECT_EQ(game().upgrade_progress, 1);
    EXPECT_FALSE(overlay().end());
}

TEST_F(Homestead, mastery_tiers_merge_into_one_artifact) {
    // Two of the three points are spent here and the last one pays for the third tier further
    // down.
    game().mastery_points = 3;
    logic().homestead().choose_mastery(0);
    logic().homestead().choose_mastery(0);
    const Artifact* a = game().artifacts.find("T_MASTERY_FISHERMAN");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(game().artifacts.size(), 1u);
    EXPECT_EQ(a->type, FX_TYPE_SETTLEMENT);
    ASSERT_TRUE(a->effects && a->effects->globals());
    // Both tiers end up in the one artifact named after the line, in the order they were taken.
    EXPECT_EQ(*a->effects->globals(), (GlobalChanges{{"fisherman", 1}, {"fisherman_bonus_quality", 1}}));
    // The rule values rose once each: the artifact is a record, not applied again.
    EXPECT_EQ(global("fisherman"), 1);
    EXPECT_EQ(global("fisherman_bonus_quality"), 1);
    // Each entry is the index of the highest tier taken, with -1 for none, so two choices lead
    // from -1 over 0 to 1.
    EXPECT_EQ(game().masteries, (std::vector<int>{1, -1, -1, -1, -1}));
    EXPECT_EQ(game().mastery_points, 1);
    EXPECT_EQ(count("artifact_gained"), 2);
    EXPECT_EQ(count("mastery_points_changed"), 2);

    // A key already in the artifact grows; a new one is appended.
    game().artifacts.find("T_MASTERY_FISHERMAN")->effects->globals()->set("fisherman_bonus_building", 2);
    // The third tier adds 1 to the 2 written by hand above, giving 3 in the same place instead of
    // a second entry.
    logic().homestead().choose_mastery(0);
    EXPECT_EQ(
        *game().artifacts.find("T_MASTERY_FISHERMAN")->effects->globals(),
        (GlobalChanges{{"fisherman", 1}, {"fisherman_bonus_quality", 1}, {"fisherman_bonus_building", 3}}));
}

// Every line of the table can be taken to its last tier: each tier raises its rule value once, and
// the line's artifact holds the three.
TEST_F(Homestead, every_mastery_line_is_taken_tier_by_tier_to_its_last) {
    // Three points for each line, which pays for each tier exactly and leaves zero at the end.
    game().mastery_points = Config::mastery_count * 3;
    for (int line = 0; line < Config::mastery_count; ++line) {
        const Mastery& m = Config::masteries[line];
        SCOPED_TRACE(m.name);
        for (std::size_t tier = 0; tier < m.tiers.size(); ++tier) {
            // The first global change of the tier is the one followed: its key names the rule
            // value and its amount the expected rise.
            const auto& [key, amount] = m.tiers[tier].effects.globals()->at_index(0);
            const double before = global(key);
            logic().homestead().choose_mastery(line);
            EXPECT_EQ(global(key), before + amount) << key;
        }
        // Until the last line, points for the other lines are still in hand, so the refusal comes
        // from the missing tier and not from an empty purse.
        const int points = game().mastery_points;
        logic().homestead().choose_mastery(line);
        EXPECT_EQ(game().mastery_points, points) << "no tier past the last";
        const Artifact* a = game().artifacts.find(m.name);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->effects && a->effects->globals());
        // As many entries as tiers means that no two tiers of a line share a key; shared keys
        // would have merged.
        EXPECT_EQ(a->effects->globals()->size(), m.tiers.size());
    }
    EXPECT_EQ(game().mastery_points, 0);
}

TEST_F(Homestead, impossible_mastery_choices_change_nothing) {
    game().mastery_points = 0;
    logic().homestead().choose_mastery(1);
    game().mastery_points = 2;
    game().masteries = {2, -1, -1, -1, -1};
    logic().homestead().choose_mastery(0);
    logic().homestead().choose_mastery(-1);
    logic().homestead().choose_mastery(5);
    EXPECT_EQ(game().mastery_points, 2);
    EXPECT_EQ(game().masteries, (std::vector<int>{2, -1, -1, -1, -1}));
    EXPECT_EQ(count("artifact_gained"), 0);
}

TEST_F(Homestead, choose_button_needs_points_and_a_tier_left) {
    logic().open_overlay("home");
    overlay().switch_page();
    game().masteries = {2, 0, -1, -1, -1};
    for (int points : {0, 2}) {
        game().mastery_points = points;
        for (int m = 0; m < Config::mastery_count; ++m) {
            overlay().select(m);
            bool expected = points > 0 && m != 0;
            EXPECT_EQ(overlay().choose_enabled(), expected) << "points " << points << " mastery " << m;
        }
    }
    game().mastery_points = 1;
    EXPECT_EQ(overlay().points_key(), "T_UI_MASTERY_POINT");
    EXPECT_TRUE(overlay().choose(1));
    EXPECT_EQ(sfx.played.back(), "mastery_1");
    EXPECT_EQ(overlay().points_key(), "T_UI_MASTERY_POINTS");
    EXPECT_FALSE(overlay().choose(2));
}

TEST_F(Homestead, mastery_page_first_shows_the_first_highest_rank) {
    game().masteries = {-1, 1, 0, 1, -1};
    logic().open_overlay("home");
    EXPECT_EQ(overlay().page(), HomeOverlay::Page::HOME);
    game().mastery_points = 2;
    // The home page shows the unspent points on its badge; the mastery page shows 0 although the
    // two points are still there.
    EXPECT_EQ(overlay().badge(), 2);
    overlay().switch_page();
    EXPECT_EQ(overlay().selected(), 1);
    EXPECT_EQ(overlay().badge(), 0);
    overlay().cycle(-2);
    EXPECT_EQ(overlay().selected(), 4);
    overlay().switch_page();
    overlay().switch_page();
    EXPECT_EQ(overlay().selected(), 4);  // only the first showing picks
}

TEST_F(Homestead, home_page_rows_show_thresholds_rewards_and_buildings) {
    // One upgrade done, so the first row counts as reached and the second does not.
    level(1);
    set_global("threshold_upgrade", 5);
    logic().open_overlay("home");
    auto rows = overlay().rows();
    ASSERT_EQ(rows.size(), 4u);
    // The first row is raised to 5 + 5 = 10, while the fourth stays at 30 because
    // threshold_upgrade does not apply to it.
    EXPECT_EQ(rows[0].threshold, 10);
    EXPECT_EQ(rows[3].threshold, 30);
    EXPECT_EQ(rows[0].reward_key, "T_UI_MASTERY_POINT");
    EXPECT_EQ(rows[0].reward_amount, "+1");
    EXPECT_EQ(rows[2].reward_key, "T_UI_MASTERY_POINTS");
    EXPECT_EQ(rows[2].reward_amount, "+3");
    // The fourth upgrade gives no mastery points, so its row has no reward to name.
    EXPECT_TRUE(rows[3].reward_key.empty());
    EXPECT_TRUE(rows[0].reached);
    EXPECT_FALSE(rows[1].reached);
    EXPECT_NE(std::find(rows[0].buildings.begin(), rows[0].buildings.end(), "kiln"), rows[0].buildings.end());
    EXPECT_NE(std::find(rows[2].buildings.begin(), rows[2].buildings.end(), "smithy"),
              rows[2].buildings.end());
    EXPECT_TRUE(overlay().completion_label_visible());
}

TEST_F(Homestead, the_completion_label_says_how_far_the_settlement_is_at_each_level) {
    struct Case {
        int level_before;  // -1: the page opened from the homestead tile at level 0
        const char* key;
    };
    // The upgrade adds one to the level before it, so 2 stands for a page seen at level 3, with
    // one upgrade left, and 3 for a page seen at level 4.
    const Case cases[] = {
        {-1, "T_UI_COMPLETE_SETTLEMENT_LATER"}, {0, "T_UI_COMPLETE_SETTLEMENT_LATER"},
        {1, "T_UI_COMPLETE_SETTLEMENT_LATER"},  {2, "T_UI_COMPLETE_SETTLEMENT_NEXT"},
        {3, "T_UI_COMPLETE_SETTLEMENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level_before);
        SetUp();
        // Opens the page without completing an upgrade, which is the one way to see the label at
        // level 0.
        if (c.level_before < 0) {
            logic().open_overlay("home");
        } else {
            level(c.level_before);
            logic().homestead().upgrade_complete();
        }
        ASSERT_TRUE(overlay().is_open());
        EXPECT_TRUE(overlay().completion_label_visible());
        EXPECT_EQ(overlay().completion_label_key(), c.key);
    }
}

TEST_F(Homestead, upgrade_tutorial_walks_to_the_mastery_tree) {
    // The step stored in the profile decides which tutorial follows when one closes, so the test
    // sets it by hand before each close.
    data().profile.tutorial = TUTORIAL_UPGRADE_COMPLETE;
    logic().homestead().upgrade_complete();
    ASSERT_EQ(opened_with("tutorial").size(), 1u);
    // The tutorial overlay advances the step as it opens.
    data().profile.tutorial = TUTORIAL_MASTERY_PAGE;
    close("tutorial");
    EXPECT_EQ(opened_with("tutorial").back(), Json::array({"tutorial", "home_page_button"}));
    data().profile.tutorial = TUTORIAL_MASTERIES;
    close("tutorial");
    EXPECT_EQ(opened_with("tutorial").back(), Json::array({"tutorial", "mastery_tree"}));
    // This step turned the overlay to the mastery page by itself; the test did not call
    // switch_page.
    EXPECT_EQ(overlay().page(), HomeOverlay::Page::MASTERY);
    // No step is left at this value, so closing opens no fourth tutorial and the home overlay
    // stays open beneath.
    data().profile.tutorial = TUTORIAL_STEP_COUNT;
    close("tutorial");
    EXPECT_EQ(opened_with("tutorial").size(), 3u);
    EXPECT_TRUE(overlay().is_open());
}

}  // namespace
}  // namespace hx::testing_modes
