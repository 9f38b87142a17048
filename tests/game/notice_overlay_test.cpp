// The notice overlay speaks of save files under "Your saves", and of a score the leaderboard refused
// under the leaderboard's own heading.
#include "game/overlays/notice_overlay.h"

#include <gtest/gtest.h>

#include "core/backend/backend.h"
#include "game_ui_fixture.h"

namespace hx::game::test {
namespace {

class NoticeOverlayTest : public GameUiFixture {};

// Runs the three notices one after another on one fixture, so a notice has to be gone before the
// next one opens. Each is looked up by type, and its heading is compared as translated text, not
// as a key.
TEST_F(NoticeOverlayTest, each_notice_has_the_heading_of_what_it_is_about) {
    dismiss_title();
    // The params go to the overlay as they stand, with the key of the notice first. A null text
    // leaves the body unchecked, as for the failed save, where the heading alone matters.
    const struct {
        nlohmann::ordered_json params;
        const char* heading;
        const char* text;
    } cases[] = {
        {{SCORE_REFUSED_NOTICE, "run_score_mismatch", nullptr},
         "The hall of records",
         "The leaderboard did not take this score: played again, its run does not give it."},
        {{SCORE_UNCHECKED_NOTICE, "run_over_budget", nullptr},
         "The hall of records",
         "The leaderboard did not take this score: it could not play its run again."},
        {{"T_UI_SAVE_FAILED", "v2_daily.bin", nullptr}, "Your saves", nullptr},
    };
    for (const auto& c : cases) {
        session->logic.open_overlay("notice", c.params);
        run(0.5);
        auto* notice = top<NoticeOverlay>();
        ASSERT_NE(notice, nullptr) << c.params.dump();
        EXPECT_EQ(notice->heading()->text(), c.heading) << c.params.dump();
        if (c.text) EXPECT_EQ(notice->text()->text(), c.text);
        notice->back_button()->press();
        // Closing takes time, so the null check waits half a second after the press.
        run(0.5);
        EXPECT_EQ(top<NoticeOverlay>(), nullptr);
    }
}

}  // namespace
}  // namespace hx::game::test
