// The time-only pause on its key: Shift with Control and Space (Command on macOS) stops game time while
// the frames go on, and the Space under it presses nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

using TimePauseKeyTest = SettlementFixture;

#ifdef __APPLE__
constexpr std::uint16_t command = engine::MOD_META;
#else
constexpr std::uint16_t command = engine::MOD_CTRL;
#endif

void space(TimePauseKeyTest& t, std::uint16_t mods) {
    t.send(engine::InputEvent::key(SDLK_SPACE, SDL_SCANCODE_SPACE, true, mods));
    t.send(engine::InputEvent::key(SDLK_SPACE, SDL_SCANCODE_SPACE, false, mods));
}

TEST_F(TimePauseKeyTest, shift_command_space_toggles_the_time_only_pause_and_presses_nothing_else) {
    start_settlement();
    logic().clock().set_paused_hard(false);
    // The pause button has the focus: a Space that reached it would switch the hard pause on.
    ASSERT_TRUE(bottom_bar->pause_button()->grab_focus());
    const int turn = game().turn;

    space(*this, command | engine::MOD_SHIFT);
    EXPECT_TRUE(logic().clock().is_paused_time_only());
    EXPECT_FALSE(logic().clock().is_paused_hard()) << "the Space under the keys pressed no button";
    run(12);
    EXPECT_EQ(game().turn, turn) << "no moon passes";

    space(*this, command | engine::MOD_SHIFT);
    EXPECT_FALSE(logic().clock().is_paused_time_only());
    run(12);
    EXPECT_GT(game().turn, turn);

    // Other combinations of Space are not the pause's.
    for (std::uint16_t mods : {std::uint16_t(engine::MOD_SHIFT), command,
                               std::uint16_t(command | engine::MOD_SHIFT | engine::MOD_ALT)}) {
        logic().clock().set_paused_hard(false);
        space(*this, mods);
        EXPECT_FALSE(logic().clock().is_paused_time_only()) << mods;
    }
}

TEST_F(TimePauseKeyTest, outside_a_settlement_the_keys_change_nothing) {
    dismiss_title();
    space(*this, command | engine::MOD_SHIFT);
    EXPECT_FALSE(logic().clock().is_paused_time_only());
}

}  // namespace
}  // namespace hx::game::test
