// The pieces that explain effects: artifact panels and lists, and the buttons that carry a tooltip,
// opened and closed by the focus and the pointer.
#include <gtest/gtest.h>

#include "core/text/translation.h"
#include "game/artifacts/artifact_list.h"
#include "game/artifacts/artifact_panel.h"
#include "game/artifacts/tooltip_button.h"
#include "game/overlays/build_details.h"
#include "game/screens/region_details.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

using ArtifactsViewTest = GameUiFixture;

// Builds an artifact in one expression for the tests below. Passing std::nullopt for the effects
// gives one that has nothing to tell, and leaving out the icon gives one without a picture.
Artifact artifact(const std::string& name, int type, std::optional<EffectRecord> effects,
                  std::string icon = {}) {
    Artifact a;
    a.name = name;
    a.type = type;
    a.effects = std::move(effects);
    a.icon = std::move(icon);
    return a;
}

TEST_F(ArtifactsViewTest, a_panel_shows_the_name_the_effect_text_or_the_neutral_line) {
    ArtifactPanel plain(artifact("T_BLESSINGS", FX_TYPE_POSITIVE, std::nullopt));
    EXPECT_EQ(plain.name_key(), "T_BLESSINGS");
    EXPECT_EQ(plain.effects_text(), tr("T_UI_CLAN_NEUTRAL")) << "nothing to say: the neutral line";
    EXPECT_FALSE(plain.has_icon());

    // The effect lowers the currency cap by 5. Only the digit is looked for, so the wording and
    // the way the sign is written may change without breaking the test.
    ArtifactPanel capped(artifact("T_CURSES", FX_TYPE_NEGATIVE,
                                  fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", -5.0}})}}),
                                  "assets/icons/icon_curses.png"));
    EXPECT_TRUE(capped.has_icon());
    EXPECT_NE(capped.effects_text(), tr("T_UI_CLAN_NEUTRAL"));
    EXPECT_NE(capped.effects_text().find("5"), std::string::npos) << capped.effects_text();
}

TEST_F(ArtifactsViewTest, the_list_reads_the_saga_between_settlements_and_says_when_there_is_nothing) {
    {
        ArtifactList none(data(), logic());
        EXPECT_TRUE(none.panels().empty());
        EXPECT_TRUE(none.no_effects_shown()) << "no saga at all";
    }
    // A saga now exists, and ending the game puts the logic between settlements, where the list
    // takes its artifacts from the saga. That saga is still empty, so the same message is
    // expected.
    data().create_saga(GAME_TYPE_SAGA);
    logic()._handle_game_end();
    {
        ArtifactList empty(data(), logic());
        EXPECT_TRUE(empty.no_effects_shown());
    }
    data().saga->artifacts.set("T_UI_DIFFICULTY_NORMAL",
                               artifact("T_UI_DIFFICULTY_NORMAL", FX_TYPE_SAGA, std::nullopt));
    data().saga->artifacts.set("T_LANDMARK_0", artifact("T_LANDMARK_0", FX_TYPE_SAGA, std::nullopt));
    // This one goes into the game record on purpose: the list made between settlements must leave
    // it out and show two panels, not three.
    data().game()->artifacts.set("T_CLAN_0", artifact("T_CLAN_0", FX_TYPE_SETTLEMENT, std::nullopt));
    ArtifactList between(data(), logic());
    ASSERT_EQ(between.panels().size(), 2u);
    // Panels follow the order in which the artifacts were set, so the landmark comes second.
    EXPECT_EQ(between.panels()[1]->name_key(), "T_LANDMARK_0");
    EXPECT_FALSE(between.no_effects_shown());
    // While a settlement is played, the game record's.
    logic().clock().handle_game_ready();
    // A new list is made after the switch to play. It now shows the single artifact of the game
    // record and neither of the saga's two.
    ArtifactList playing(data(), logic());
    ASSERT_EQ(playing.panels().size(), 1u);
    EXPECT_EQ(playing.panels()[0]->name_key(), "T_CLAN_0");
    logic()._handle_game_end();
}

TEST_F(ArtifactsViewTest, a_tooltip_button_shows_only_its_filled_texts_and_follows_focus_and_pointer) {
    dismiss_title();
    // The tree owns the button and the test only borrows the pointer, which is why it is released
    // with queue_free at the end and not deleted.
    auto* b = tree.root()->make_child<UiButtonTooltip>("T_UI_BACK");
    b->set_rect({200, 300, 240, 80});
    b->set_tooltip_headline("T_UI_SETTINGS");
    // Headline and text are filled while the narrative is left out, so the checks can tell a shown
    // part from a hidden one.
    b->set_tooltip_text("[b]text[/b]");
    frame();
    EXPECT_TRUE(b->headline_shown());
    EXPECT_FALSE(b->narrative_shown()) << "an empty narrative is not shown";
    EXPECT_TRUE(b->text_shown());
    b->set_tooltip_narrative("T_UI_CREDITS_TEXT");
    EXPECT_TRUE(b->narrative_shown()) << "setting it later shows it at once";

    ASSERT_FALSE(b->tooltip_shown());
    ASSERT_TRUE(b->grab_focus());
    EXPECT_TRUE(b->tooltip_shown());
    // The tooltip has just opened; a frame passes before its rectangle is read, so that it has
    // been placed.
    frame();
    // Right below the button it explains, centred on it.
    const engine::Rect tip = b->tooltip()->global_rect(), owner = b->global_rect();
    EXPECT_FLOAT_EQ(tip.center().x, owner.center().x);
    EXPECT_FLOAT_EQ(tip.y, owner.y + owner.h + TooltipPanel::GAP);
    b->release_focus();
    EXPECT_FALSE(b->tooltip_shown());

    // The focus was released before, so only the pointer can have opened the tooltip this time.
    send(engine::InputEvent::mouse_motion(b->global_rect().center(), {}));
    EXPECT_TRUE(b->tooltip_shown()) << "the pointer opens it too";
    // The button covers 200 to 440 across and 300 to 380 down, so this point is well clear of it.
    send(engine::InputEvent::mouse_motion({1800, 1000}, {}));
    EXPECT_FALSE(b->tooltip_shown()) << "a pointer event elsewhere closes it";
    // The frame after queue_free lets the tree drop the button before the fixture is torn down.
    b->queue_free();
    frame();
}

TEST_F(ArtifactsViewTest, building_region_and_effects_tooltips_hold_their_panels) {
    UiButtonTooltipBuilding smithy(data(), "smithy");
    EXPECT_EQ(smithy.details()->key(), "smithy");
    EXPECT_FALSE(smithy.details()->yield_shown());
    EXPECT_FALSE(smithy.details()->effects_text().empty());
    EXPECT_EQ(smithy.details()->category_key(), "T_UI_PRODUCTION");

    // No saga and no settlement has been started here, so the list inside the tooltip has nothing
    // to show.
    UiButtonTooltipFx fx(data(), logic());
    EXPECT_TRUE(fx.list()->no_effects_shown());

    // The region one follows its index whenever it is set.
    UiButtonTooltipRegion region;
    EXPECT_EQ(region.details()->region(), 0);
    // Kept as a copy, since the name it is compared with changes when the region is set.
    const std::string first = region.details()->name()->key();
    region.set_region(3);
    EXPECT_EQ(region.region(), 3);
    EXPECT_NE(region.details()->name()->key(), first);
}

TEST(TooltipPlacement, a_panel_sits_beside_its_owner_and_inside_the_window) {
    using Side = TooltipPanel::Side;
    struct Case {
        const char* what;
        engine::Rect owner;
        engine::Vec2 size;
        Side side;
        engine::Rect at;
    };
    const engine::Vec2 window{1920, 1080};
    // The expected places follow from a gap of 8 to the owner and a margin of 8 to the window.
    // Centred below: 900 + 60 - 200 = 760 across and 20 + 60 + 8 = 88 down. Without room below,
    // the panel goes above: 980 - 8 - 200 = 772. At the right edge it is held at 1920 - 8 - 400 =
    // 1512. A panel too tall for either side ends at the bottom margin, 1080 - 8 - 1000 = 72, and
    // one wider than the window keeps the left margin.
    const Case cases[] = {
        {"centred below", {900, 20, 120, 60}, {400, 200}, Side::BELOW, {760, 88, 400, 200}},
        {"held off the left edge", {0, 20, 60, 60}, {400, 200}, Side::BELOW, {8, 88, 400, 200}},
        {"held off the right edge", {1880, 20, 40, 60}, {400, 200}, Side::BELOW, {1512, 88, 400, 200}},
        {"above, no room below", {900, 980, 120, 90}, {400, 200}, Side::BELOW, {760, 772, 400, 200}},
        {"taller than either side: kept in",
         {900, 500, 120, 60},
         {400, 1000},
         Side::BELOW,
         {760, 72, 400, 1000}},
        {"wider than the window", {900, 20, 120, 60}, {2000, 100}, Side::BELOW, {8, 88, 2000, 100}},
        {"to the right", {300, 400, 40, 40}, {400, 200}, Side::RIGHT, {348, 400, 400, 200}},
        {"to the left, no room right", {1700, 400, 40, 40}, {400, 200}, Side::RIGHT, {1292, 400, 400, 200}},
        {"right, lifted above the bottom",
         {300, 1000, 40, 40},
         {400, 200},
         Side::RIGHT,
         {348, 872, 400, 200}},
    };
    // The placement is computed from the two rectangles, the window and the side alone, so no
    // widget or fixture is needed.
    for (const Case& c : cases)
        EXPECT_EQ(TooltipPanel::placement(c.owner, c.size, window, c.side), c.at) << c.what;
}

}  // namespace
}  // namespace hx::game::test
