// The renown and achievements screens as a player drives them from the main menu, by mouse and keys:
// renown spent on a clan and a favour shows on the clan screen and in the next settlement's rules; the
// achievements screen shows the whole table as the profile holds it.
#include <gtest/gtest.h>

#include "core/config/achievements.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "game/screens/achievements_screen_view.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/difficulty_screen_view.h"
#include "game/screens/region_screen_view.h"
#include "game/screens/renown_screen_view.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

// This is the clan's number as the model and the running game use it, not its place on the renown
// page, where it is button 0.
constexpr int devout = 6;  // the first clan sold for renown, 250
// Indexes both the profile's perks and the favour buttons, which run in the same order.
constexpr int balder = 0;  // five ranks of +1 heart at start, 50 each

// Works on the real profile through data(), so a test can set renown directly and then read what
// the clicks did to it.
struct RenownView : GameUiFixture {
    // Gives null when the current screen is of another type, so callers assert the result before
    // they use it; a page change that went wrong then ends the test instead of crashing it.
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(router->current_screen());
    }
    // Goes the player's way, through the title and the menu button, and hands the screen back once
    // it can take input. The extra 0.1 s puts the wait past the end of the slide.
    RenownScreenView* open_renown() {
        dismiss_title();
        click(menu()->button("renown"));
        // The menu slides away over it and takes every event until it has gone.
        run(Screen::PAGE_SECONDS + 0.1);
        return screen<RenownScreenView>();
    }
    // Looks the rule's starting value up in the configuration by its key, and gives -1 for a key
    // that is not there.
    double global_default(std::string_view key) {
        for (const auto& g : Config::globals)
            if (g.key == key) return g.value;
        return -1;
    }
};

// Follows one purse through the whole path: 350 less 250 for the clan leaves 100, two ranks at 50
// leave 0, a rank given back makes 50, and buying it again makes 0. The saga started afterwards
// must then offer the clan and carry both ranks in its rules.
TEST_F(RenownView, a_clan_and_a_favour_bought_here_are_offered_and_in_force_in_the_next_saga) {
    data().profile.renown = 350;
    RenownScreenView* renown = open_renown();
    ASSERT_NE(renown, nullptr);
    EXPECT_EQ(focused(), renown->back_button());
    EXPECT_EQ(renown->heading()->key(), "T_UI_CLANS");
    ASSERT_EQ(renown->clan_buttons().size(), 5u);
    EXPECT_TRUE(renown->clan_buttons()[0]->is_toggled());
    EXPECT_EQ(renown->model().selected_clan(), devout);
    // The labels are searched for the number alone, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(renown->renown_total()->text().find("350"), std::string::npos);
    EXPECT_NE(renown->price()->text().find("250"), std::string::npos);
    // The clan page shows bonus and ability and hides the effects line; the favour page does the
    // reverse. Both share one details area, so each turn has to hide what the other page put
    // there.
    EXPECT_TRUE(renown->starting_bonus()->is_visible_in_tree());
    EXPECT_TRUE(renown->ability()->is_visible_in_tree());
    EXPECT_FALSE(renown->effects()->is_visible_in_tree());

    click(renown->unlock_button());
    frame();
    EXPECT_EQ(data().profile.renown, 100);
    EXPECT_EQ(data().profile.clans_unlocked, (std::vector<std::string>{"T_CLAN_DEVOUT"}));
    // A bought clan fills the one dot on its button, and the action turns into a disabled label
    // instead of disappearing.
    EXPECT_EQ(renown->clan_buttons()[0]->filled(), 1);
    EXPECT_TRUE(renown->unlock_button()->is_disabled());
    EXPECT_EQ(renown->unlock_button()->label()->key(), "T_UI_UNLOCKED");
    EXPECT_NE(renown->renown_total()->text().find("100"), std::string::npos);
    // Another clan is there to look at, but 100 renown does not buy it.
    click(renown->clan_buttons()[1]);
    EXPECT_TRUE(renown->clan_buttons()[1]->is_toggled());
    EXPECT_FALSE(renown->clan_buttons()[0]->is_toggled());
    EXPECT_TRUE(renown->unlock_button()->is_disabled());

    // The shoulder key turns to the favours, whose first button is pressed and focused.
    tap("ui_cycle_right");
    frame();
    EXPECT_EQ(renown->heading()->key(), "T_FAVORS");
    EXPECT_EQ(focused(), renown->favour_buttons()[balder]);
    EXPECT_FALSE(renown->starting_bonus()->is_visible_in_tree());
    EXPECT_FALSE(renown->ability()->is_visible_in_tree()) << "the last clan's ability stays behind";
    EXPECT_TRUE(renown->effects()->is_visible_in_tree());
    EXPECT_TRUE(renown->less_button()->is_disabled());
    // The balder favour has five ranks, so five dots stand in the details although none is filled
    // yet.
    EXPECT_EQ(renown->detail_dots_shown(), 5);
    click(renown->more_button());
    click(renown->more_button());
    frame();
    EXPECT_EQ(data().profile.renown, 0);
    EXPECT_EQ(data().profile.perks[balder], 2);
    EXPECT_EQ(renown->favour_buttons()[balder]->filled(), 2);
    EXPECT_EQ(renown->detail_dots_filled(), 2);
    // Two ranks of +1 each are shown as their sum.
    EXPECT_NE(renown->effects()->text().find("+2"), std::string::npos) << renown->effects()->text();
    EXPECT_TRUE(renown->more_button()->is_disabled()) << "no renown left";
    // A rank given back returns its full price, and can be bought again.
    click(renown->less_button());
    EXPECT_EQ(data().profile.renown, 50);
    EXPECT_NE(renown->effects()->text().find("+1"), std::string::npos);
    click(renown->more_button());
    EXPECT_EQ(data().profile.renown, 0);

    // Leaving needs no confirmation: the purchases are already in the profile. The wait lets the
    // page finish turning, since a menu still arriving ignores input.
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.1);
    ASSERT_NE(menu(), nullptr);

    // From here the test walks the pages of a new saga: difficulty, clan, region, then the
    // settlement. A full page turn is waited out before each next click, which would otherwise be
    // lost.
    click(menu()->play_button());
    run(Screen::PAGE_SECONDS + 0.1);
    auto* difficulty = screen<DifficultyScreenView>();
    ASSERT_NE(difficulty, nullptr);
    click(difficulty->main_button());
    run(Screen::PAGE_SECONDS + 0.1);
    auto* clan = screen<ClanScreenView>();
    ASSERT_NE(clan, nullptr);
    // Twelve tries at most, so a selection that never reaches the clan fails the assertion below
    // instead of looping for ever.
    for (int i = 0; i < 12 && clan->model().selected() != devout; ++i) tap("ui_cycle_right");
    ASSERT_EQ(clan->model().selected(), devout);
    EXPECT_FALSE(clan->main_button()->is_disabled()) << "a bought clan obeys only its own requirements";
    EXPECT_FALSE(clan->lock_line()->is_visible());
    click(clan->main_button());
    run(Screen::PAGE_SECONDS + 0.1);
    auto* region = screen<RegionScreenView>();
    ASSERT_NE(region, nullptr);
    click(region->main_button());
    run(0.2);
    ASSERT_TRUE(logic().clock().is_in_game());
    EXPECT_EQ(data().game()->clan, devout);
    // Compared with the configured value plus 2, one heart for each rank held, so a change to the
    // starting amount alone does not break the test.
    EXPECT_EQ(data().get_global(RULE_CURRENCY_AT_START), global_default("currency_at_start") + 2);
}

// The profile gets 1000 renown so that a clan and then a rank of a favour can both be paid for.
// Focus starts on the back button, and each arrow is checked from where the last one left it.
TEST_F(RenownView, arrows_lead_from_back_to_the_actions_and_on_to_the_item_they_act_on) {
    data().profile.renown = 1000;
    RenownScreenView* renown = open_renown();
    ASSERT_NE(renown, nullptr);
    tap("ui_up");
    EXPECT_EQ(focused(), renown->unlock_button()) << focused_name();
    tap("ui_left");
    EXPECT_EQ(focused(), renown->clan_buttons()[0]) << focused_name();
    // Along the grid's first row to its end, then on to the action.
    tap("ui_right");
    tap("ui_right");
    EXPECT_EQ(focused(), renown->clan_buttons()[2]) << focused_name();
    tap("ui_accept");
    // The model maps a button's place in the grid to a clan number, so place 2 is translated
    // before the comparison.
    EXPECT_EQ(renown->model().selected_clan(), renown->model().clan_items()[2]);
    tap("ui_right");
    EXPECT_EQ(focused(), renown->unlock_button()) << focused_name();
    tap("ui_left");
    EXPECT_EQ(focused(), renown->clan_buttons()[2]) << "back to the selected clan, not the first";
    // Buying leaves no focus on the spent action: the clan keeps it.
    tap("ui_right");
    tap("ui_accept");
    EXPECT_EQ(data().profile.clans_unlocked.size(), 1u);
    // The purchase disables the button that had the focus, so the focus has to move to a control
    // that still works.
    EXPECT_EQ(focused(), renown->clan_buttons()[2]) << focused_name();

    // The other test reaches the favours with the right shoulder key; from the clans the left one
    // leads there too.
    tap("ui_cycle_left");
    frame();
    EXPECT_EQ(renown->heading()->key(), "T_FAVORS");
    // Three steps down take the focus from the favours' first button, through the rows below it,
    // to the back button.
    for (int row = 0; row < 3; ++row) tap("ui_down");
    ASSERT_EQ(focused(), renown->back_button()) << focused_name();
    tap("ui_up");
    EXPECT_EQ(focused(), renown->more_button()) << focused_name();
    tap("ui_accept");
    // Going up from the back button lands on the buying action and not in the grid, and accept
    // buys a rank of the favour still selected, number 0.
    EXPECT_EQ(data().profile.perks[0], 1);
}

// Tries both sides of the price of 250: with 249 the button is disabled and two clicks change
// nothing, with 250 the first click buys.
TEST_F(RenownView, what_the_renown_does_not_cover_cannot_be_pressed_into_a_purchase) {
    const struct {
        int renown;
        bool clan_bought;
    } cases[] = {{249, false}, {250, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renown);
        data().profile.renown = c.renown;
        // Both rows share one profile, so the list is emptied and the screen entered again for the
        // new amount to show.
        data().profile.clans_unlocked.clear();
        logic().change_screen("renown", PAGE_NEXT);
        run(Screen::PAGE_SECONDS + 0.1);
        auto* renown = screen<RenownScreenView>();
        ASSERT_NE(renown, nullptr);
        EXPECT_EQ(renown->unlock_button()->is_disabled(), !c.clan_bought);
        // The second click checks that a clan just bought is not charged or listed twice: 250 goes
        // to 0 and the list holds one name.
        click(renown->unlock_button());
        click(renown->unlock_button());
        EXPECT_EQ(data().profile.clans_unlocked.size(), c.clan_bought ? 1u : 0u);
        EXPECT_EQ(data().profile.renown, c.clan_bought ? 0 : c.renown);
    }
}

TEST_F(RenownView, achievements_show_every_medal_held_or_not_and_the_wins) {
    // The two medals are stored in another order than the table's. The view shows them by key, so
    // the order in the profile must not matter.
    data().profile.achievements = {"T_ACHIEVEMENT_15", "T_ACHIEVEMENT_3"};
    // A value of 1 lights difficulty icons 0 and 1, as the opacities checked further down show.
    data().profile.saga.hagalaz = 1;
    data().profile.saga.wins = 2;
    data().profile.settlement.wins = 11;
    dismiss_title();
    click(menu()->button("achievements"));
    run(Screen::PAGE_SECONDS + 0.1);
    auto* view = screen<AchievementsScreenView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(focused(), view->back_button());
    ASSERT_EQ(view->buttons().size(), Config::achievements.size());
    std::size_t i = 0;
    int held = 0;
    for (const auto& entry : Config::achievements) {
        // The buttons stand in the order of the configuration table, which lets one running index
        // pair the two; the size check above keeps that index in range.
        const AchievementButton* b = view->buttons()[i++];
        const bool expected = entry.second.key == "T_ACHIEVEMENT_15" || entry.second.key == "T_ACHIEVEMENT_3";
        EXPECT_EQ(b->name(), entry.second.key);
        EXPECT_EQ(b->held(), expected) << b->name();
        EXPECT_EQ(b->icon_opacity(), expected ? 1.0f : 0.3f) << b->name();
        held += b->held() ? 1 : 0;
    }
    EXPECT_EQ(held, 2);
    EXPECT_EQ(view->count()->text(), "2/15");
    EXPECT_NE(view->sagas_won()->text().find('2'), std::string::npos);
    EXPECT_NE(view->settlements_won()->text().find("11"), std::string::npos);
    // One opacity for each difficulty icon: a further icon needs a further entry here, or the loop
    // reads past the end.
    const float lit[] = {1.0f, 1.0f, 0.5f, 0.5f};
    for (int d = 0; d < AchievementsScreenView::DIFFICULTY_ICONS; ++d)
        EXPECT_EQ(view->difficulty_icon(d)->opacity(), lit[d]) << d;

    // A medal reached by keys explains itself; Escape leads back to the menu.
    tap("ui_up");
    auto* medal = dynamic_cast<AchievementButton*>(focused());
    ASSERT_NE(medal, nullptr) << focused_name();
    EXPECT_TRUE(medal->tooltip_shown());
    EXPECT_TRUE(medal->headline_shown());
    EXPECT_TRUE(medal->text_shown());
    tap("ui_cancel");
    run(Screen::PAGE_SECONDS + 0.1);
    EXPECT_NE(menu(), nullptr);
}

// The screen is changed directly, with the title still up. One frame is enough because nothing is
// pressed here and the view already has its contents.
TEST_F(RenownView, a_new_profile_holds_no_medal_and_lights_no_difficulty) {
    logic().change_screen("achievements", PAGE_NEXT);
    frame();
    auto* view = screen<AchievementsScreenView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->count()->text(), "0/15");
    for (const auto* b : view->buttons()) EXPECT_FALSE(b->held()) << b->name();
    for (int d = 0; d < AchievementsScreenView::DIFFICULTY_ICONS; ++d)
        EXPECT_EQ(view->difficulty_icon(d)->opacity(), 0.5f) << d;
}

}  // namespace
}  // namespace hx::game::test
