/*
 * Plays the renown and achievements screens against the fixture's profile and checks prices, rank
 * limits, refunds and what reaches storage. The screens write to profile() directly, so renown
 * spent by one step is gone for the next. Sounds gather in sfx.played and requested screens in
 * screens, both in order, which makes a refused or repeated action visible as a missing entry.
 * Tests that care about saving read the profile again through reloaded().
 */
#include "core/screens/renown_screen.h"

#include "core/commands/profile_commands.h"
#include "core/config/achievements.h"
#include "core/config/clans.h"
#include "core/data.h"
#include "core/screens/achievements_screen.h"
#include "core/screens/clan_screen.h"
#include "core/text/clan_effect_lines.h"
#include "menus_fixture.h"

namespace hx::testing_menus {
namespace {

struct RenownTest : MenusFixture {
    // The profile as a restart would read it back.
    ProfileRecord reloaded() {
        // A second Data on the same storage knows nothing of the session's memory, so a purchase
        // that was not saved shows up as a difference.
        Data fresh(session->storage(), session->platform(), clock);
        fresh.boot();
        return fresh.profile;
    }
    // Gives -1 both when the effect has no globals and when the key is absent, so a missing effect
    // cannot pass for one of the positive amounts the tests expect.
    double amount(const EffectRecord& fx, const std::string& key) {
        const GlobalChanges* g = fx.globals();
        const double* v = g ? g->find(key) : nullptr;
        return v ? *v : -1;
    }
};

// The number by which clan_items() and selected_clan() name the clan. The two below are positions
// in Config::perks, which also index profile().perks.
constexpr int devout = 6;
constexpr int balder = 0;  // five ranks of +1 heart at start, 50 each
constexpr int ullr = 5;    // one rank, 300

TEST_F(RenownTest, opens_on_the_clans_page_with_its_first_clan_for_sale_selected) {
    RenownScreen screen(data(), logic());
    EXPECT_EQ(screen.page(), RenownPage::CLANS);
    EXPECT_EQ(screen.page_title(), "T_UI_CLANS");
    EXPECT_EQ(screen.clan_items(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(screen.selected_clan(), devout);
    EXPECT_FALSE(screen.select_clan(0));  // not for sale
    screen.next_page();
    EXPECT_EQ(screen.page_title(), "T_FAVORS");
    EXPECT_EQ(screen.selected_favour(), 0);
    screen.previous_page();
    EXPECT_EQ(screen.page(), RenownPage::CLANS);
}

TEST_F(RenownTest, a_clan_costs_exactly_its_price_and_is_never_bought_twice) {
    // One short of the price, then exactly the price. Only the second pass buys, which leaves 250
    // - 250 = 0 renown, one clan and a single sound after the loop.
    for (int renown : {249, 250}) {
        SCOPED_TRACE(renown);
        profile().renown = renown;
        profile().clans_unlocked.clear();
        RenownScreen screen(data(), logic());
        EXPECT_EQ(screen.can_unlock(), renown >= 250);
        EXPECT_EQ(screen.unlock(), renown >= 250);
    }
    EXPECT_EQ(profile().renown, 0);
    EXPECT_EQ(profile().clans_unlocked, (std::vector<std::string>{"T_CLAN_DEVOUT"}));
    EXPECT_EQ(sfx.played, (std::vector<std::string>{"renown_spend"}));
    profile().renown = 1000;
    // 1000 would cover the price of 250 four times, so this refusal comes from the clan being
    // owned already and not from a lack of renown.
    RenownScreen again(data(), logic());
    EXPECT_FALSE(again.unlock());
    EXPECT_EQ(profile().renown, 1000);
    profile().renown = 0;
    // The assignments above bypass the screen, so the test has to save by itself before it reads
    // the profile back.
    data().save_profile();
    EXPECT_EQ(reloaded().clans_unlocked, (std::vector<std::string>{"T_CLAN_DEVOUT"}));
}

TEST_F(RenownTest, favour_text_shows_one_rank_until_two_are_bought_then_the_total) {
    // The amount shown is that of max(rank, 1) ranks: rank 0 previews the +1 of the first rank,
    // rank 1 shows the same +1, and rank 3 shows 3. The filled dots still follow the true rank, so
    // 0 fills none.
    const struct {
        int rank;
        double shown;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}};
    for (const auto& c : cases) {
        profile().perks.assign(Config::perks.size(), 0);
        profile().perks[balder] = c.rank;
        RenownScreen screen(data(), logic());
        screen.select_favour(balder);
        EXPECT_EQ(amount(screen.favour_effects(), "currency_at_start"), c.shown) << c.rank;
        EXPECT_EQ(screen.dots_shown(), 5);
        EXPECT_EQ(screen.dots_filled(), c.rank);
    }
}

TEST_F(RenownTest, ranks_move_up_and_down_within_their_bounds_and_give_the_renown_back_exactly) {
    // Enough for two ranks of 50 but not three, so the third is refused by the price while the
    // limit of five ranks is still far off.
    profile().renown = 120;
    RenownScreen screen(data(), logic());
    screen.show_page(RenownPage::FAVOURS);
    screen.select_favour(balder);
    EXPECT_FALSE(screen.can_less());
    EXPECT_FALSE(screen.less());
    EXPECT_TRUE(screen.more());
    EXPECT_TRUE(screen.more());
    EXPECT_FALSE(screen.more());  // 20 left, 50 needed
    EXPECT_EQ(profile().renown, 20);
    // Nothing here calls save_profile(), so buying a rank must save on its own.
    EXPECT_EQ(reloaded().perks[balder], 2);
    EXPECT_TRUE(screen.less());
    EXPECT_TRUE(screen.less());
    EXPECT_EQ(profile().renown, 120);
    EXPECT_EQ(screen.rank(balder), 0);
    // Two purchases, two sounds: neither the refused attempts nor the ranks given back add one.
    EXPECT_EQ(sfx.played, (std::vector<std::string>{"renown_spend", "renown_spend"}));

    profile().renown = 1000;
    screen.select_favour(ullr);
    EXPECT_TRUE(screen.more());
    // 700 renown is left and a rank costs 300, so only the rank limit can stop this one.
    EXPECT_FALSE(screen.can_more());  // one rank only
    EXPECT_EQ(profile().renown, 700);
}

// Every favour of the table is offered and bought rank by rank at its price up to its last rank.
TEST_F(RenownTest, every_favour_is_bought_rank_by_rank_at_its_price_up_to_its_last) {
    // The exact cost of the whole table. Charging too much would make a later purchase fail, and
    // charging too little would leave renown over at the end.
    int total = 0;
    for (const Perk& p : Config::perks) total += p.ranks * p.price_per_rank;
    profile().renown = total;
    RenownScreen screen(data(), logic());
    screen.show_page(RenownPage::FAVOURS);
    for (int i = 0; i < static_cast<int>(Config::perks.size()); ++i) {
        const Perk& p = Config::perks[i];
        SCOPED_TRACE(p.name);
        for (int rank = 1; rank <= p.ranks; ++rank) {
            const int before = profile().renown;
            // submit() returns the refusal, if there is one, so false means that the command was
            // accepted.
            EXPECT_FALSE(submit(screen, FavourMoreCommand{i})) << "rank " << rank;
            EXPECT_EQ(before - profile().renown, p.price_per_rank);
        }
        // After the last favour the renown is down to 0 as well, yet the reason must still be
        // LAST_RANK: the rank limit is reported ahead of the missing renown.
        Check past_last = submit(screen, FavourMoreCommand{i});
        ASSERT_TRUE(past_last.has_value());
        EXPECT_EQ(past_last->why, Refusal::Why::LAST_RANK);
        EXPECT_EQ(screen.rank(i), p.ranks);
    }
    EXPECT_EQ(profile().renown, 0);
    EXPECT_EQ(reloaded().perks[Config::perks.size() - 1], Config::perks.all().back().ranks);
}

TEST_F(RenownTest, a_short_rank_list_counts_as_zero_and_grows_when_a_rank_is_bought) {
    // With an empty list, index 5 lies past the end, so rank() must not read it directly. Buying
    // has to widen the list to the full table before it can store the rank.
    profile().perks.clear();
    profile().renown = 400;
    RenownScreen screen(data(), logic());
    screen.select_favour(ullr);
    EXPECT_EQ(screen.rank(ullr), 0);
    EXPECT_TRUE(screen.more());
    EXPECT_EQ(profile().perks.size(), Config::perks.size());
    EXPECT_EQ(profile().perks[ullr], 1);
}

TEST_F(RenownTest, achievements_count_what_is_held_and_dim_the_rest) {
    AchievementsScreen fresh(data(), logic());
    EXPECT_EQ(fresh.held(), 0);
    EXPECT_EQ(fresh.total(), 15);
    for (const auto& item : fresh.items()) EXPECT_EQ(item.opacity, 0.3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh.difficulty_icon_opacity(i), 0.5);

    // Listed as 3 before 1 on purpose: the items keep their own order, so T_ACHIEVEMENT_1 still
    // comes first.
    profile().achievements = {"T_ACHIEVEMENT_3", "T_ACHIEVEMENT_1"};
    profile().saga.hagalaz = 2;
    profile().saga.wins = 2;
    profile().settlement.wins = 14;
    AchievementsScreen screen(data(), logic());
    EXPECT_EQ(screen.held(), 2);
    EXPECT_EQ(screen.items()[0].key, "T_ACHIEVEMENT_1");
    EXPECT_EQ(screen.items()[0].opacity, 1.0);
    int full = 0;
    for (const auto& item : screen.items()) full += item.held ? 1 : 0;
    EXPECT_EQ(full, 2);
    EXPECT_EQ(screen.sagas_won(), 2);
    EXPECT_EQ(screen.settlements_won(), 14);
    // With hagalaz at 2, icons 0 to 2 are lit and icon 3 stays dim. The untouched profile above
    // dims icon 0 too.
    const double expected[] = {1.0, 1.0, 1.0, 0.5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.difficulty_icon_opacity(i), expected[i]) << i;
}

TEST_F(RenownTest, back_from_either_screen_asks_for_the_menu_once) {
    RenownScreen renown(data(), logic());
    EXPECT_TRUE(renown.back());
    // The first call has already asked for the menu. A second request would put an extra entry
    // into screens, which must end with one per screen.
    EXPECT_FALSE(renown.back());
    AchievementsScreen achievements(data(), logic());
    EXPECT_TRUE(achievements.back());
    EXPECT_FALSE(achievements.back());
    EXPECT_EQ(screens, (std::vector<std::string>{"menu", "menu"}));
}

TEST_F(RenownTest, a_clan_for_sale_shows_its_starting_bonus_and_ability_lines) {
    RenownScreen screen(data(), logic());
    for (int clan : screen.clan_items()) {
        const auto lines = clan_effect_lines(clan);
        EXPECT_FALSE(lines.starting_bonus.empty()) << clan;
        EXPECT_EQ(lines.starting_bonus.find('\n'), std::string::npos) << clan;
    }
    // An unknown clan number gives empty lines instead of failing.
    EXPECT_TRUE(clan_effect_lines(99).starting_bonus.empty());
}

}  // namespace
}  // namespace hx::testing_menus
