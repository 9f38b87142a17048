/*
 * Checks how the session's confirmation overlay ties a question to the operation it stands for. A
 * question is opened with request(), which brings its operation along, or as a plain overlay whose
 * caller and method names find an operation registered with bind(). Answering yes closes the top
 * question before its operation runs, while back() or a change of screen drops the operation
 * unrun. The texts shown are chosen separately, from the same parameter list.
 */
#include "core/screens/confirm.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/backend/backend.h"
#include "core/clock.h"
#include "core/io/storage.h"
#include "core/session.h"

namespace hx {
namespace {

using Json = Logic::Json;

// The session is given the clock, so the clock is declared first and outlives it. Operations add
// their name to ran, which shows both which ones ran and in what order.
struct Confirmation : ::testing::Test {
    FixedClock clock;
    Session s{std::make_unique<MemoryStorage>(), clock};
    std::vector<std::string> ran;
};

TEST_F(Confirmation, yes_runs_the_operation_after_the_overlay_is_gone) {
    s.logic.open_overlay("menu");
    // No layer count can be -1, so the check below also fails if the operation never ran.
    int layers_seen = -1;
    s.confirm.request("T_UI_ABANDON_SAGA", "ui_menu", "abandon_saga", [&] {
        layers_seen = s.logic.modal_layers();
        ran.push_back("abandon");
    });
    ASSERT_NE(s.router.top(), nullptr);
    EXPECT_EQ(Router::describe(*s.router.top()),
              Json::array({"confirm", "T_UI_ABANDON_SAGA", "ui_menu", "abandon_saga"}));
    // The menu and the confirmation on top of it make two layers.
    EXPECT_EQ(s.logic.modal_layers(), 2);
    EXPECT_TRUE(s.confirm.is_open());
    EXPECT_TRUE(s.confirm.confirm());
    EXPECT_EQ(ran, std::vector<std::string>{"abandon"});
    EXPECT_EQ(layers_seen, 1);  // the menu below is still open, the confirmation is not
    EXPECT_EQ(s.router.top()->key, "menu");
    // Nothing left to confirm: refused, nothing runs twice.
    EXPECT_FALSE(s.confirm.confirm());
    EXPECT_FALSE(s.confirm.back());
    EXPECT_EQ(ran.size(), 1u);
}

// Questions stack: back() answers "second", the top one, and confirm() then reaches "first" with
// its own operation.
TEST_F(Confirmation, back_runs_nothing_and_nested_questions_keep_their_own_operations) {
    s.confirm.request("first", "a", "one", [&] { ran.push_back("one"); });
    s.confirm.request("second", "b", "two", [&] { ran.push_back("two"); });
    EXPECT_TRUE(s.confirm.back());
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(s.confirm.confirm());
    EXPECT_EQ(ran, std::vector<std::string>{"one"});
    EXPECT_EQ(s.logic.modal_layers(), 0);
}

TEST_F(Confirmation, a_plain_request_finds_its_bound_operation_by_caller_and_method) {
    // Opened without request(), so the list of text, caller and method is all the question
    // carries. The operation is looked up when the answer comes, which is why bind() may follow
    // the opening.
    s.logic.open_overlay("confirm", Json::array({"T_UI_SCORE_RETRY", "Backend", "send_data"}));
    s.confirm.bind("Backend", "send_data", [&] { ran.push_back("send"); });
    EXPECT_TRUE(s.confirm.confirm());
    EXPECT_EQ(ran, std::vector<std::string>{"send"});
    // Unbound, or with a malformed parameter list: it closes and runs nothing.
    s.confirm.unbind("Backend", "send_data");
    s.logic.open_overlay("confirm", Json::array({"T_UI_SCORE_RETRY", "Backend", "send_data"}));
    // This malformed question lies on top, so the first confirm() below meets the null list and
    // the second the unbound pair.
    s.logic.open_overlay("confirm", Json(nullptr));
    EXPECT_TRUE(s.confirm.confirm());
    EXPECT_TRUE(s.confirm.confirm());
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(s.logic.modal_layers(), 0);
}

TEST_F(Confirmation, a_change_of_screen_drops_the_question) {
    s.confirm.request("T_UI_ABANDON_SAGA", "ui_menu", "abandon_saga", [&] { ran.push_back("stale"); });
    s.logic.change_screen("saga");
    EXPECT_FALSE(s.confirm.is_open());
    // Uses the same caller and method as the dropped question, so a stale operation left under
    // that pair would show up in ran.
    s.confirm.request("again", "ui_menu", "abandon_saga", [&] { ran.push_back("fresh"); });
    EXPECT_TRUE(s.confirm.confirm());
    EXPECT_EQ(ran, std::vector<std::string>{"fresh"});
}

// A score's retry is no act that cannot be undone: it has texts of its own, told by its caller and
// operation whatever its label; every other question keeps the warning.
TEST(ConfirmTexts, the_scores_retry_has_its_own_heading_and_every_other_question_the_warning) {
    const ConfirmTexts retry{"T_UI_SCORE_RETRY_HEADING", "T_UI_SCORE_RETRY_DESC"};
    const ConfirmTexts warning{"T_UI_CONFIRM_HEADING", "T_UI_CONFIRM_DESC"};
    // The first case has a free label but the retry's caller and method, and gets the retry texts.
    // The fourth and fifth have a retry label but lack the caller or the method, and get the
    // warning.
    const struct {
        Json params;
        ConfirmTexts texts;
    } cases[] = {
        {Json::array({"The score could not be sent. Try again?", SCORE_RETRY_CALLER, SCORE_RETRY_METHOD}), retry},
        {Json::array({"T_UI_ABANDON_SAGA", "ui_menu", "abandon_saga"}), warning},
        {Json::array({"T_UI_CANCEL_ACTION", "tile", "_cancel_action"}), warning},
        {Json::array({"T_UI_SCORE_RETRY", nullptr, SCORE_RETRY_METHOD}), warning},
        {Json::array({"T_UI_SCORE_RETRY", SCORE_RETRY_CALLER}), warning},
        {Json(), warning},
    };
    for (const auto& c : cases) EXPECT_EQ(confirm_texts(c.params), c.texts) << c.params.dump();
}

// The retry the leaderboard client asks for when a score does not arrive is such a retry.
TEST_F(Confirmation, the_leaderboards_retry_opens_with_the_retry_texts) {
    Json seen;
    // Takes the parameters as the signal delivers them, so the test covers what request() really
    // passes on and not a list built by hand.
    Connection watch = s.logic.overlay_opened.connect([&](const std::string& key, const Json& params) {
        if (key == "confirm") seen = params;
    });
    s.confirm.request("T_UI_SCORE_RETRY", SCORE_RETRY_CALLER, SCORE_RETRY_METHOD, [] {});
    EXPECT_EQ(confirm_texts(seen).heading, "T_UI_SCORE_RETRY_HEADING");
}

}  // namespace
}  // namespace hx
