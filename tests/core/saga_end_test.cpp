// The saga's end is one rule: the rules' check and the saga screens' tally answer alike for every mix
// of won, lost and abandoned settlements, and the moon of the year wraps every turn into 0 to 11.
#include <gtest/gtest.h>

#include "core/logic/logic.h"
#include "core/screens/saga_tally.h"
#include "core/util.h"

using namespace hx;

namespace {

SagaRecord saga_of(int won, int lost, int abandoned) {
    SagaRecord saga;
    for (int i = 0; i < won; ++i) saga.games.push_back({.result = GAME_WON, .region = i % 6});
    for (int i = 0; i < lost; ++i) saga.games.push_back({.result = GAME_LOST});
    for (int i = 0; i < abandoned; ++i) saga.games.push_back({.result = GAME_ABANDONED});
    return saga;
}

TEST(SagaEnd, the_rules_and_the_tally_end_a_saga_at_six_won_or_three_failed) {
    struct Case {
        int won, lost, abandoned;
        bool over;
    };
    const Case cases[] = {{0, 0, 0, false}, {5, 2, 0, false}, {6, 0, 0, true}, {6, 2, 0, true},
                          {0, 3, 0, true},  {1, 1, 1, false}, {1, 2, 1, true}, {4, 0, 2, false},
                          {0, 0, 3, true},  {5, 0, 2, false}, {7, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.won) + " won, " + std::to_string(c.lost) + " lost, " +
                     std::to_string(c.abandoned) + " abandoned");
        const SagaRecord saga = saga_of(c.won, c.lost, c.abandoned);
        EXPECT_EQ(ModeSystem::saga_is_over(saga), c.over);
        EXPECT_EQ(tally_saga(&saga).over(), c.over);
    }
}

TEST(SagaEnd, the_moon_of_the_year_wraps_any_turn) {
    struct Case {
        int turn, moon;
    };
    for (const Case& c : {Case{0, 0}, Case{11, 11}, Case{12, 0}, Case{25, 1}, Case{-1, 11}, Case{-13, 11}})
        EXPECT_EQ(Util::moon_of_year(c.turn), c.moon) << c.turn;
}

}  // namespace
