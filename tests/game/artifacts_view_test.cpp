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
    data().create_saga(GAME_TYPE_SAGA);
    logic().is_in_game = false;
    {
        ArtifactList empty(data(), logic());
        EXPECT_TRUE(empty.no_effects_shown());
    }
    data().saga->artifacts.set("T_UI_DIFFICULTY_NORMAL",
                               artifact("T_UI_DIFFICULTY_NORMAL", FX_TYPE_SAGA, std::nullopt));
    data().saga->artifacts.set("T_LANDMARK_0", artifact("T_LANDMARK_0", FX_TYPE_SAGA, std::nullopt));
    data().game()->artifacts.set("T_CLAN_0", artifact("T_CLAN_0", FX_TYPE_SETTLEMENT, std::nullopt));
    ArtifactList between(data(), logic());
    ASSERT_EQ(between.panels().size(), 2u);
    EXPECT_EQ(between.panels()[1]->name_key(), "T_LANDMARK_0");
    EXPECT_FALSE(between.no_effects_shown());
    // While a settlement is played, the game record's.
    logic().is_in_game = true;
    ArtifactList playing(data(), logic());
    ASSERT_EQ(playing.panels().size(), 1u);
    EXPECT_EQ(playing.panels()[0]->name_key(), "T_CLAN_0");
    logic().is_in_game = false;
}

TEST_F(ArtifactsViewTest, a_tooltip_button_shows_only_its_filled_texts_and_follows_focus_and_pointer) {
    dismiss_title();
    auto* b = tree.root()->make_child<UiButtonTooltip>("T_UI_BACK");
    b->set_rect({200, 300, 240, 80});
    b->set_tooltip_headline("T_UI_SETTINGS");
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
    frame();
    // Shifted toward the middle of the screen from a button on the left.
    EXPECT_GT(b->tooltip()->global_rect().center().x, b->global_rect().center().x);
    b->release_focus();
    EXPECT_FALSE(b->tooltip_shown());

    send(engine::InputEvent::mouse_motion(b->global_rect().center(), {}));
    EXPECT_TRUE(b->tooltip_shown()) << "the pointer opens it too";
    send(engine::InputEvent::mouse_motion({1800, 1000}, {}));
    EXPECT_FALSE(b->tooltip_shown()) << "a pointer event elsewhere closes it";
    b->queue_free();
    frame();
}

TEST_F(ArtifactsViewTest, building_region_and_effects_tooltips_hold_their_panels) {
    UiButtonTooltipBuilding smithy(data(), "smithy");
    EXPECT_EQ(smithy.details()->key(), "smithy");
    EXPECT_FALSE(smithy.details()->yield_shown());
    EXPECT_FALSE(smithy.details()->effects_text().empty());
    EXPECT_EQ(smithy.details()->category_key(), "T_UI_PRODUCTION");

    UiButtonTooltipFx fx(data(), logic());
    EXPECT_TRUE(fx.list()->no_effects_shown());

    // The region one follows its index whenever it is set.
    UiButtonTooltipRegion region;
    EXPECT_EQ(region.details()->region(), 0);
    const std::string first = region.details()->name()->key();
    region.set_region(3);
    EXPECT_EQ(region.region(), 3);
    EXPECT_NE(region.details()->name()->key(), first);
}

TEST(TooltipPlacement, panels_shift_toward_the_middle_of_the_screen) {
    struct Case {
        float owner_x, width, offset;
    };
    for (const Case& c : {Case{100, 400, 660}, Case{960, 400, -200}, Case{1800, 300, -990}})
        EXPECT_FLOAT_EQ(TooltipPanel::offset_toward_middle(1920, c.owner_x, c.width), c.offset) << c.owner_x;
}

}  // namespace
}  // namespace hx::game::test
