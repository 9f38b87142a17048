// What a challenge is played with, on its screens. The buttons that name the region, the clan and the
// effects of a run: each is reached with the arrows alone from the screen's first focus, shows its
// tooltip while it has the focus or the pointer and hides it when they leave, and its tooltip
// explains what was drawn. The mission choice shows the selected quest's illustration.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/quests.h"
#include "core/config/terrain.h"
#include "core/text/stringify.h"
#include "game/screens/daily_screen_view.h"
#include "game/screens/gauntlet_screen_view.h"
#include "game/screens/region_details.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

// Opens the daily screen and the gauntlet's mission choice through the session and compares their
// controls with the models and config tables behind them. open() turns to a page, and the tests
// check its result for null before using it. A breadth-first walk from the main button collects
// what the arrows lead to; the two follow checks then bring focus or pointer to a button and away
// again. The helpers move the fixture's one focus, so order matters: the focus checks leave it on
// the main button, and the tests park it on back before trying the pointer.
struct ChallengeTooltips : GameUiFixture {
    // Gives null when the screen reached is not a T, so `key` and T have to name the same screen.
    // The saga win is recorded before the page changes, so the new screen finds it in the profile.
    template <class T>
    T* open(const char* key) {
        data().profile.saga.wins = 1;
        dismiss_title();
        logic().change_screen(key, PAGE_NEXT);
        run(Screen::PAGE_SECONDS + 0.2);
        return dynamic_cast<T*>(router->current_screen());
    }

    // Every control the four arrows lead to from `start`, one step at a time.
    std::set<engine::Control*> reachable_by_arrows(engine::Control* start) {
        std::set<engine::Control*> seen{start};
        std::deque<engine::Control*> todo{start};
        // Breadth-first: a control is queued just once, when it first enters `seen`, so the walk
        // ends after four presses for each control found. `start` is in the set from the outset
        // and counts as reached.
        while (!todo.empty()) {
            engine::Control* from = todo.front();
            todo.pop_front();
            for (const char* arrow : {"ui_up", "ui_down", "ui_left", "ui_right"}) {
                // The previous arrow may have moved the focus, so it is put back on `from` before
                // each press; otherwise "ui_down" would be tried from wherever "ui_up" had led.
                from->grab_focus();
                frame();
                tap(arrow);
                frame();
                // insert().second is true just for a control not met before. If right leads from A
                // to B and left leads back to A, A is not queued again.
                if (engine::Control* to = focused(); to != nullptr && seen.insert(to).second)
                    todo.push_back(to);
            }
        }
        start->grab_focus();
        frame();
        return seen;
    }

    // The tooltip follows the focus: shown on the button, gone once the focus moves on, and no other
    // of `all` is open meanwhile.
    void expect_tooltip_follows_focus(TooltipButtonBase* b, const std::vector<TooltipButtonBase*>& all,
                                      engine::Control* elsewhere) {
        SCOPED_TRACE(b->name());
        b->grab_focus();
        frame();
        EXPECT_TRUE(b->tooltip_shown());
        EXPECT_TRUE(b->tooltip()->is_visible());
        // The other buttons are checked while b still has the focus; after the move below, a
        // second open tooltip could already have closed.
        for (auto* other : all)
            if (other != b) {
                EXPECT_FALSE(other->tooltip_shown()) << other->name() << " is open too";
            }
        // `elsewhere` must be a control other than b, or the focus would not leave and the tooltip
        // would rightly stay open.
        elsewhere->grab_focus();
        frame();
        EXPECT_FALSE(b->tooltip_shown());
    }

    void expect_tooltip_follows_pointer(TooltipButtonBase* b) {
        SCOPED_TRACE(b->name());
        // A tooltip already open would prove nothing about the pointer, so the focus has to be off
        // b beforehand. A failure here leaves this helper alone, and the caller's loop goes on to
        // the next button.
        ASSERT_FALSE(b->tooltip_shown());
        send(engine::InputEvent::mouse_motion(b->global_rect().center(), {}));
        frame();
        EXPECT_TRUE(b->tooltip_shown());
        // Far from the button and its tooltip: the corner of the window.
        send(engine::InputEvent::mouse_motion({2, 2}, {}));
        frame();
        EXPECT_FALSE(b->tooltip_shown());
    }
};

TEST_F(ChallengeTooltips, the_daily_draw_explains_itself_to_the_keys_and_the_pointer) {
    auto* daily = open<DailyScreenView>("daily");
    ASSERT_NE(daily, nullptr);
    const DailyDraw draw = daily->model().draw();
    EXPECT_FALSE(daily->region_button()->tooltip_shown()) << "nothing open before it is asked";

    std::vector<TooltipButtonBase*> buttons{daily->region_button(), daily->clan_button(),
                                            daily->trial_button()};
    const auto reached = reachable_by_arrows(daily->main_button());
    for (auto* b : buttons) EXPECT_TRUE(reached.count(b)) << b->name() << " cannot be reached by the arrows";
    for (auto* b : buttons) expect_tooltip_follows_focus(b, buttons, daily->main_button());
    // The pointer, with the focus on a button that explains nothing.
    daily->back_button()->grab_focus();
    frame();
    for (auto* b : buttons) expect_tooltip_follows_pointer(b);

    // What each explains is the day's draw.
    EXPECT_EQ(daily->region_button()->details()->region(), draw.region);
    EXPECT_EQ(daily->region_button()->label()->text(),
              tr(Config::regions[static_cast<std::size_t>(draw.region)].name));
    const Clan& clan = Config::clans[static_cast<std::size_t>(draw.clan)];
    EXPECT_EQ(daily->clan_button()->clan(), draw.clan);
    EXPECT_EQ(daily->clan_button()->headline_label()->text(), tr(clan.name) + " \u2013 " + tr(clan.nick));
    const std::string clan_effects = Stringify::effects(clan.effects);
    // A clan without effects yields an empty string, and the button must then show the neutral
    // text instead of a blank tooltip.
    EXPECT_EQ(daily->clan_button()->text_label()->text(),
              clan_effects.empty() ? tr("T_UI_CLAN_NEUTRAL") : clan_effects);
    const Artifact* trial = Config::daily.at(draw.setup);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(daily->trial_button()->text_label()->text(), Stringify::effects(trial->effects));
    // The comparison above would also hold for two empty strings, so the text is checked for
    // content as well.
    EXPECT_FALSE(daily->trial_button()->text_label()->text().empty());
}

TEST_F(ChallengeTooltips, the_selected_missions_region_and_clan_follow_the_choice_and_explain_themselves) {
    auto* select = open<GauntletSelectView>("gauntlet_select");
    ASSERT_NE(select, nullptr);
    std::vector<TooltipButtonBase*> buttons{select->region_button(), select->clan_button(),
                                            select->modifiers()};
    const auto reached = reachable_by_arrows(select->main_button());
    for (auto* b : buttons) EXPECT_TRUE(reached.count(b)) << b->name() << " cannot be reached by the arrows";
    for (int m = 0; m < GAUNTLET_MISSIONS; ++m)
        EXPECT_TRUE(reached.count(select->mission_button(m))) << "mission " << m;
    for (auto* b : buttons) expect_tooltip_follows_focus(b, buttons, select->main_button());
    select->back_button()->grab_focus();
    frame();
    for (auto* b : buttons) expect_tooltip_follows_pointer(b);

    // Out of order on purpose of coverage: from 0 the choice jumps to 2 and then steps back to 1,
    // so the panels must follow in both directions.
    for (int m : {0, 2, 1}) {
        SCOPED_TRACE(m);
        click(select->mission_button(m));
        frame();
        const GauntletMission& mission = select->model().missions()[static_cast<std::size_t>(m)];
        EXPECT_EQ(select->region_button()->details()->region(), mission.region);
        EXPECT_EQ(select->region_button()->label()->text(),
                  tr(Config::regions[static_cast<std::size_t>(mission.region)].name));
        EXPECT_EQ(select->clan_button()->clan(), mission.clan);
    }
    // The modifiers come from the model and not from a mission, so they are compared once, outside
    // the loop.
    EXPECT_EQ(select->modifiers()->text_label()->text(), Stringify::effects(select->model().modifiers()));
}

TEST_F(ChallengeTooltips, the_mission_choice_shows_the_rendered_illustration_of_the_selected_quest) {
    auto* select = open<GauntletSelectView>("gauntlet_select");
    ASSERT_NE(select, nullptr);
    const std::filesystem::path assets = find_asset_dir("gauntlet");
    ASSERT_FALSE(assets.empty()) << "no built gauntlet pictures";
    std::set<std::string> shown;
    // Mission 0 comes round again at the end: its picture must return, and the set, which drops
    // duplicates, must still hold three paths.
    for (int m : {0, 1, 2, 0}) {
        SCOPED_TRACE(m);
        select->select(m);
        frame();
        const Quest& q = Config::quests[static_cast<std::size_t>(
            select->model().missions()[static_cast<std::size_t>(m)].quest)];
        EXPECT_EQ(select->illustration_path(), Config::illustration_picture(q));
        // The picture's path starts with "assets/", and `assets` already stands for that
        // directory, so the first seven characters are cut before the two are joined.
        const std::string inside = select->illustration_path().substr(std::string("assets/").size());
        EXPECT_TRUE(std::filesystem::is_regular_file(assets / inside)) << assets / inside;
        shown.insert(select->illustration_path());
    }
    EXPECT_EQ(shown.size(), 3u) << "three quests, three pictures";
    const engine::Rect at = select->illustration()->global_rect();
    EXPECT_EQ(at.w, GauntletSelectView::ILLUSTRATION_SIZE.x) << "shown at the size it is drawn at";
    EXPECT_EQ(at.h, GauntletSelectView::ILLUSTRATION_SIZE.y);
}

}  // namespace
}  // namespace hx::game::test
