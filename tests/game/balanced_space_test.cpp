// Pages composed with their spare room shared: words, pictures and actions that stand in a room of
// their own stand in its middle, with as much room above them as below, instead of packed against
// one edge with a hole left at the other.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/overlays/event_overlay_view.h"
#include "game/overlays/title_overlay.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/difficulty_screen_view.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

using engine::Rect;

// The canvas rectangle the label's text covers (its lines, not its box).
Rect text_rect(const engine::Label& label) {
    const engine::Vec2 at = label.global_rect().position() + label.text_origin();
    const auto& layout = label.text_layout();
    return {at.x, at.y, static_cast<float>(layout.content_width), static_cast<float>(layout.height)};
}

// What the visible children of a container cover, top to bottom.
Rect children_span(const engine::Control& parent) {
    float top = 1e9f, bottom = -1e9f;
    for (std::size_t i = 0; i < parent.child_count(); ++i) {
        const auto* c = dynamic_cast<const engine::Control*>(parent.child(i));
        if (c == nullptr || !c->is_visible()) continue;
        top = std::min(top, c->global_rect().y);
        bottom = std::max(bottom, c->global_rect().y + c->global_rect().h);
    }
    return {parent.global_rect().x, top, parent.global_rect().w, bottom - top};
}

// The room left above `inner` and below it inside `room`.
struct Margins {
    float above, below;
};
Margins margins(const Rect& inner, float room_top, float room_bottom) {
    return {inner.y - room_top, room_bottom - (inner.y + inner.h)};
}

using BalancedSpace = SettlementFixture;

TEST_F(BalancedSpace, the_title_and_its_prompt_stand_in_the_middle_of_their_band) {
    auto* title = top<TitleOverlay>();
    ASSERT_NE(title, nullptr);
    run(1.5);
    tap("ui_accept");
    run(0.8);
    ASSERT_EQ(title->step(), 1);
    const float band_top = TitleOverlay::BAND_TOP * 1080, band_bottom = 1080;
    const Rect words = text_rect(*title->title_label());
    const Rect prompt = text_rect(*title->prompt_label());
    EXPECT_GE(words.y, band_top) << "the title stands on the moving picture, not on its band";
    EXPECT_GT(prompt.y, words.y + words.h) << "the prompt stands under the title";
    const Margins m =
        margins({words.x, words.y, words.w, prompt.y + prompt.h - words.y}, band_top, band_bottom);
    EXPECT_GT(m.above, 16);
    EXPECT_NEAR(m.above, m.below, 20) << "the band's room is all on one side of its words";
}

TEST_F(BalancedSpace, the_clan_page_stands_between_its_heading_and_its_buttons) {
    dismiss_title();
    logic().modes().start_saga();
    run(0.6);
    logic().modes().select_difficulty(0);
    run(0.6);
    auto* clan = dynamic_cast<ClanScreenView*>(router->current_screen());
    ASSERT_NE(clan, nullptr);
    const Rect heading = clan->heading()->global_rect();
    const float room_top = heading.y + heading.h, room_bottom = clan->footer()->global_rect().y;
    const Margins m = margins(children_span(*clan->body()), room_top, room_bottom);
    EXPECT_GT(m.below, 0);
    EXPECT_NEAR(m.above, m.below, 40) << "the clan is told at the top, with the page's room left under it";
}

TEST_F(BalancedSpace, a_short_difficulty_text_stands_in_the_middle_of_the_room_kept_for_the_longest) {
    dismiss_title();
    logic().modes().start_saga();
    run(0.6);
    auto* difficulty = dynamic_cast<DifficultyScreenView*>(router->current_screen());
    ASSERT_NE(difficulty, nullptr);
    // Level by level: each text, short or long, has as much room above it as below.
    for (int level = 0; level < DIFFICULTY_LEVELS; ++level) {
        SCOPED_TRACE(level);
        difficulty->select(level);
        frame();
        const TrRichLabel& effects = *difficulty->effects();
        const Rect box = effects.global_rect();
        const Margins m = margins(text_rect(effects), box.y, box.y + box.h);
        EXPECT_GE(m.above, 0);
        EXPECT_NEAR(m.above, m.below, 2);
    }
}

TEST_F(BalancedSpace, an_event_page_is_as_tall_as_what_it_tells) {
    dismiss_title();
    logic().modes().start_saga();
    run(0.6);
    logic().modes().select_difficulty(0);
    run(0.6);
    logic().modes().start_game();
    run(1.0);
    screen = dynamic_cast<GameScreenView*>(router->current_screen());
    ASSERT_NE(screen, nullptr);
    auto* event = top_settlement_overlay<EventOverlayView>();
    ASSERT_NE(event, nullptr) << "the arrival's event opens with the settlement";
    run(1.0);
    // The body holds its heading's picture, text and effects with no spare room round them.
    const Rect body = event->body()->global_rect();
    const Rect span = children_span(*event->body());
    EXPECT_NEAR(span.y, body.y, 2) << "room is left between the heading and the picture";
    EXPECT_NEAR(span.y + span.h, body.y + body.h, 2) << "room is left between the text and the action";
    // And the page's frame sits as close round the footer as round the heading.
    const Rect page = event->page()->global_rect();
    const Margins m = margins({page.x, event->heading()->global_rect().y, page.w,
                               event->footer()->global_rect().y + event->footer()->global_rect().h -
                                   event->heading()->global_rect().y},
                              page.y, page.y + page.h);
    EXPECT_NEAR(m.above, m.below, 4);
}

}  // namespace
}  // namespace hx::game::test
