// Effect texts read through the pseudo-locale "keys": each line is its key followed by the values that
// filled its placeholders, so a test can see which text was chosen and with what.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/config/buildings.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/events.h"
#include "core/config/terrain.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"
#include "support/text_fault_guard.h"

namespace hx {
namespace {

using namespace Stringify;

// These icons reach the output as placeholder values, which the "keys" locale prints after the
// key, so they have to match the constants the effect code fills in.
const std::string heart(ICON_HEART), quality(ICON_QUALITY), winter(ICON_WINTER), home(ICON_HOME);

// Base fixture for tests that compare rendered effect text with text built here from keys and
// values. Both sides go through the same pseudo-locale, so rewording a translation breaks nothing,
// while a change of key, value or line order does.
class EffectText : public ::testing::Test {
  protected:
    // translation() is shared by the tests and by the code that renders effects, so the asset
    // directory and locale are set anew for each test rather than inherited from whichever ran
    // before.
    void SetUp() override {
        translation().set_asset_dir(std::filesystem::path(HEXSTEAD_SOURCE_DIR) / "assets");
        translation().clear();
        translation().set_locale("keys");
    }
    // The shared translation object outlives the fixture. Without this, a later test that expects
    // English would get keys instead.
    void TearDown() override { translation().set_locale("en"); }

    // One line as the pseudo-locale renders it.
    static std::string line(std::string_view key, const TextArgs& args = {}) { return tr(key, args); }
    // A condition line, set in italics. It stands above the lines that hold only under that
    // condition, so its place in a list matters.
    static std::string header(std::string_view key, const TextArgs& args) {
        return "[i]" + line(key, args) + "[/i]";
    }
    // Joins parts with a newline between them and none at the end: {"a", "b"} gives "a\nb", one
    // part gives itself, and an empty list gives "".
    static std::string lines(const std::vector<std::string>& parts) {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "\n" : "") + parts[i];
        return out;
    }
    // The lookup is dereferenced unchecked, here and in name(), so the key must be that of a
    // configured building.
    static const EffectRecord& building_fx(std::string_view key) { return Config::building_of(key)->effects; }
    // The configured name is itself a text key. Under "keys" it reads back as that key, which is
    // how it then appears as a value inside other lines.
    static std::string name(std::string_view building) { return tr(Config::building_of(building)->name); }
};

TEST_F(EffectText, the_pseudo_locale_reads_back_key_and_values) {
    {
        // The inner block limits the collector's life to the deliberate fault, so it is gone
        // before the check on global() below.
        test::CollectTextFaults unfilled;  // shown bare on purpose
        EXPECT_EQ(line("T_EFFECT_HEART_CAP"), "T_EFFECT_HEART_CAP {heart} {amount}");
        // Two placeholders stay open, {heart} and {amount}, yet one fault is expected: faults are
        // counted per text shown, not per placeholder.
        EXPECT_EQ(unfilled.faults.size(), 1u);
    }
    // The caller passes just the rule and the number. global() adds the heart icon and the sign
    // itself, turning 5 into "+5".
    EXPECT_EQ(global("currency_cap", 5), "T_EFFECT_HEART_CAP " + heart + " +5");
}

// The clan is taken by its position in Config::clans, so reordering that table breaks this test
// though no text has changed. The home is named by T_UI_HOME here, not by a building's name.
TEST_F(EffectText, bears_clan_renders_starting_bonus_then_ability) {
    EXPECT_EQ(effects(Config::clans[0].effects),
              lines({line("T_EFFECT_STARTING_HEART", {{"heart", heart}, {"amount", "+5"}}),
                     line("T_EFFECT_TILE_GAIN_BUILDING",
                          {{"heart", heart}, {"building", line("T_UI_HOME")}, {"amount", "+1"}})}));
}

TEST_F(EffectText, every_clan_renders_exactly_two_lines) {
    for (const auto& clan : Config::clans) {
        std::string text = effects(clan.effects);
        // Lines are joined without a trailing newline, so two lines mean exactly one '\n'. An
        // effect that stopped rendering, or a third one, changes the count.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << clan.name << ": " << text;
    }
}

// The doubled harvest has a key of its own and prints no amount. The winter line comes after the
// quality header because it applies only under that condition; swapping the two would change what
// the text says.
TEST_F(EffectText, kiln_renders_doubled_harvest_quality_header_and_winter_line) {
    EXPECT_EQ(
        effects(building_fx("kiln")),
        lines({line("T_EFFECT_HARVEST_DOUBLED", {{"building", name("peat_farm")}}),
               header("T_ADJACENT_FX_QUALITY", {{"quality", quality}}),
               line("T_EFFECT_WINTER_MODIFIER", {{"heart", heart}, {"winter", winter}, {"amount", "-2"}})}));
}

TEST_F(EffectText, skali_renders_two_tripled_harvests_then_the_homestead_on_quality) {
    EXPECT_EQ(effects(building_fx("skali")),
              lines({line("T_EFFECT_HARVEST_TRIPLED", {{"building", name("weaver")}}),
                     line("T_EFFECT_HARVEST_TRIPLED", {{"building", name("tanner")}}),
                     header("T_ADJACENT_FX_QUALITY", {{"quality", quality}}),
                     line("T_EFFECT_TILE_GAIN_BUILDING",
                          {{"heart", heart}, {"building", line("T_UI_HOME")}, {"amount", "+1"}})}));
}

// The whole text is compared, so a bonus that leaked out as a fifth line would fail here. The two
// cap lines share a key and differ in amount, +10 and +5; only the header above tells a reader
// which condition gives which.
TEST_F(EffectText, house_renders_four_lines_and_leaves_its_hidden_bonus_out) {
    EXPECT_EQ(effects(building_fx("house")),
              lines({header("T_ADJACENT_FX_BUILDING_EXCEPT", {{"building", name("house")}}),
                     line("T_EFFECT_HEART_CAP", {{"heart", heart}, {"amount", "+10"}}),
                     header("T_ADJACENT_FX_QUALITY", {{"quality", quality}}),
                     line("T_EFFECT_HEART_CAP", {{"heart", heart}, {"amount", "+5"}})}));
}

// The gothi's harvest bonus is printed as an amount, "+1", and not through the doubled or tripled
// keys that the kiln and the skali use.
TEST_F(EffectText, sacred_site_renders_gothi_multiplier_then_quality_bonus) {
    EXPECT_EQ(effects(building_fx("sacred_grove")),
              lines({line("T_EFFECT_HARVEST_MULTIPLIER", {{"amount", "+1"}, {"building", name("gothi")}}),
                     header("T_ADJACENT_FX_QUALITY", {{"quality", quality}}),
                     line("T_EFFECT_TILE_GAIN_BUILDING",
                          {{"heart", heart}, {"building", name("gothi")}, {"amount", "+1"}})}));
}

// With both flags set, effects() puts a line naming the type of effect first and passes the whole
// text through bb_wrap. The tests above leave the flags out and get the bare lines.
TEST_F(EffectText, type_lines_for_curiosity_landmark_and_burning_event) {
    const std::string settlement =
        "[i]" + std::string(ICON_SETTLEMENT_FX) + " " + line("T_UI_SETTLEMENT_EFFECT") + "[/i]";
    const std::string saga = "[i]" + std::string(ICON_SAGA_FX) + " " + line("T_UI_SAGA_EFFECT") + "[/i]";

    EXPECT_EQ(effects(Config::curiosities[0].effects, true, true),
              bb_wrap(lines({settlement, line("T_EFFECT_HEART_CAP", {{"heart", heart}, {"amount", "+5"}})})));
    EXPECT_EQ(effects(Config::regions[0].landmark.effects, true, true),
              bb_wrap(lines({saga, line("T_EFFECT_EXPLORATION_CONCURRENCY", {{"amount", "+1"}})})));

    const Event* fire = Config::events.find("negative_4");
    // Checks both the event and its effects, since the next statement dereferences both. ASSERT
    // leaves the test here instead of going on with a null pointer.
    ASSERT_TRUE(fire && fire->effects);
    EXPECT_EQ(effects(*fire->effects, true, true),
              bb_wrap(lines(
                  {"[i]" + line("T_UI_IMMEDIATE_EFFECT") + "[/i]", line("T_UI_DESTROYS_RANDOM_BUILDING")})));

    // A plain rule change with no artifact lasts the settlement.
    EXPECT_EQ(fx_type(fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"builders", 1}})}})),
              std::string(ICON_SETTLEMENT_FX) + " " + line("T_UI_SETTLEMENT_EFFECT"));
    // A lone currency change is over at once, so its type is immediate. That label carries no
    // icon, unlike the settlement and saga ones.
    EXPECT_EQ(fx_type(fx::record({{FX_CURRENCY_CHANGE, fx::currency(3)}})), line("T_UI_IMMEDIATE_EFFECT"));
}

// Nothing to show must give a truly empty string even with both flags set. A type line or a
// bb_wrap around no content would break these checks.
TEST_F(EffectText, objects_without_effects_render_nothing) {
    // The cast gives the null a type, so that the overload taking a pointer is chosen.
    EXPECT_EQ(effects(static_cast<const EffectRecord*>(nullptr), true, true), "");
    EXPECT_EQ(effects(EffectRecord{}, true, true), "");
    EXPECT_EQ(effects(building_fx("homestead")), "");
    const Event* arrival = Config::events.find("arrival_0");
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(effects(arrival->effects, true, true), "");
}

// An artifact adds no heading of its own: its lines follow the currency line directly, in the
// order of the record. The loss of 4 shows its sign in the change word, so the amount reads "4",
// and the event ratio 0.5 reads "50%".
TEST_F(EffectText, artifact_effects_render_inside_the_record_that_adds_them) {
    Artifact a{.type = FX_TYPE_SAGA,
               .name = "T_UI_HAGALAZ",
               .effects = fx::record(
                   {{FX_UPDATE_GLOBAL, fx::globals({{"threshold_win", 10}, {"negative_events", 0.5}})}})};
    EffectRecord r = fx::record({{FX_CURRENCY_CHANGE, fx::currency(-4)}, {FX_ADD_ARTIFACT, fx::artifact(a)}});
    EXPECT_EQ(effects(r),
              lines({line("T_EFFECT_HEART_CHANGE",
                          {{"heart", heart}, {"changeword", line("T_UI_GAIN_MINUS")}, {"amount", "4"}}),
                     line("T_EFFECT_THRESHOLD_WIN", {{"heart", heart}, {"amount", "+10"}}),
                     line("T_EFFECT_EVENT_RATIO", {{"amount", "50%"}})}));
}

TEST_F(EffectText, number_forms) {
    struct Case {
        std::string got, want;
    };
    // The edge cases guard the formatting. Negative zero must not print as "-0", and NaN or
    // infinity falls back to zero. 0.29 * 100 is slightly below 29 in a double, so cutting off the
    // fraction would give "+28%" where rounding gives "+29%".
    const Case cases[] = {
        {signed_number(1), "+1"},    {signed_number(-3), "-3"},  {signed_number(0), "+0"},
        {signed_number(-0.0), "+0"}, {unsigned_number(3), "3"},  {unsigned_number(0), "0"},
        {percent(-0.2), "-20%"},     {percent(0.1), "+10%"},     {percent(0), "+0%"},
        {percent(-0.02), "-2%"},     {percent(0.29), "+29%"},    {percent(-0.25), "-25%"},
        {percent(0.05), "+5%"},      {ratio(0.25), "25%"},       {ratio(0), "0%"},
        {ratio(1), "100%"},          {signed_number(NAN), "+0"}, {percent(INFINITY), "+0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The change word splits at greater than zero, so 0 falls on the loss side. The amount beside it
// has no sign, because the word already carries the direction.
TEST_F(EffectText, change_word_reads_zero_as_a_loss) {
    EXPECT_EQ(_get_changeword(1), line("T_UI_GAIN_PLUS"));
    EXPECT_EQ(_get_changeword(0), line("T_UI_GAIN_MINUS"));
    EXPECT_EQ(_get_changeword(-2), line("T_UI_GAIN_MINUS"));
    EXPECT_EQ(currency_change(-4),
              line("T_EFFECT_HEART_CHANGE",
                   {{"heart", heart}, {"changeword", line("T_UI_GAIN_MINUS")}, {"amount", "4"}}));
    EXPECT_EQ(currency_change(0),
              line("T_EFFECT_HEART_CHANGE",
                   {{"heart", heart}, {"changeword", line("T_UI_GAIN_MINUS")}, {"amount", "0"}}));
    EXPECT_EQ(global("winter_interest_per_5", 1),
              line("T_EFFECT_WINTER_INTEREST",
                   {{"heart", heart}, {"changeword", line("T_UI_GAIN_PLUS")}, {"amount", "1"}}));
}

// Maps a rule and its value to the expected line. Costs and times show signed changes ("-3",
// "-20%"), while negative_events shows a plain share ("0%", "100%").
TEST_F(EffectText, rule_value_lines_pick_their_key_and_forms) {
    struct Case {
        const char* rule;
        double value;
        std::string want;
    };
    const std::string construction = line("T_ACTION_CONSTRUCTION"),
                      exploration = line("T_ACTION_EXPLORATION");
    // Some rows pin down less obvious choices. Mastery points nest a second text whose key depends
    // on the count: 6 takes T_UI_MASTERY_POINTS, 1 takes T_UI_MASTERY_POINT. The house cap bonus
    // prints "+10" for 1 and for 3, so its value does not scale the amount. The homestead level
    // and an unknown rule give "".
    const Case cases[] = {
        {"negative_events", 0, line("T_EFFECT_EVENT_RATIO", {{"amount", "0%"}})},
        {"negative_events", 1, line("T_EFFECT_EVENT_RATIO", {{"amount", "100%"}})},
        {"construction_cost", -3,
         line("T_EFFECT_ACTION_COST", {{"heart", heart}, {"action", construction}, {"amount", "-3"}})},
        {"exploration_cost", 1,
         line("T_EFFECT_ACTION_COST", {{"heart", heart}, {"action", exploration}, {"amount", "+1"}})},
        {"exploration_time", -0.2,
         line("T_EFFECT_ACTION_TIME", {{"action", exploration}, {"amount", "-20%"}})},
        {"homestead_upgrade_time", -0.5,
         line("T_EFFECT_ACTION_TIME", {{"action", line("T_ACTION_UPGRADE")}, {"amount", "-50%"}})},
        {"quality_roll_chance", 0.1,
         line("T_EFFECT_QUALITY_CHANCE", {{"quality", quality}, {"amount", "+10%"}})},
        {"mastery_point_at_start", 6,
         line("T_EFFECT_MASTERY_AT_START",
              {{"mastery_points", line("T_UI_MASTERY_POINTS", {{"amount", "6"}})}})},
        {"mastery_point_at_start", 1,
         line("T_EFFECT_MASTERY_AT_START",
              {{"mastery_points", line("T_UI_MASTERY_POINT", {{"amount", "1"}})}})},
        {"house_on_quality_cap_bonus", 1,
         line("T_EFFECT_HOUSE_CAP_BONUS", {{"heart", heart}, {"quality", quality}, {"amount", "+10"}})},
        {"house_on_quality_cap_bonus", 3,
         line("T_EFFECT_HOUSE_CAP_BONUS", {{"heart", heart}, {"quality", quality}, {"amount", "+10"}})},
        {"woodcutter_bonus_terrain", 1,
         line("T_EFFECT_BONUS_TERRAIN",
              {{"heart", heart}, {"building", name("woodcutter")}, {"terrain", line("T_TERRAIN_BOG")}})},
        {"hunter_bonus_terrain", 1,
         line("T_EFFECT_BONUS_TERRAIN",
              {{"heart", heart}, {"building", name("hunter")}, {"terrain", line("T_TERRAIN_WOODLAND")}})},
        {"pasture_bonus_building", 1, line("T_EFFECT_BONUS_BUILDING", {{"building", name("pasture")}})},
        {"fisherman_bonus_quality", 1,
         line("T_EFFECT_QUALITY_ADJACENT", {{"quality", quality}, {"building", name("fisherman")}})},
        {"peat_farm_multiplier", 1,
         line("T_EFFECT_HARVEST_MULTIPLIER", {{"amount", "+1"}, {"building", name("peat_farm")}})},
        {"first_n_quality", 3, line("T_EFFECT_FIRST_N_QUALITY", {{"quality", quality}, {"amount", "3"}})},
        {"first_n_terraform", 3, line("T_EFFECT_TERRAFORM", {{"amount", "3"}, {"quality", quality}})},
        {"vacant_sum", 0, line("T_EFFECT_TILE_GAIN_VACANT_SUM", {{"heart", heart}, {"amount", "+0"}})},
        {"winter_per_year", 1,
         line("T_EFFECT_WINTER_PER_YEAR", {{"heart", heart}, {"winter", winter}, {"amount", "+1"}})},
        {"vegvisir", 1, line("T_EFFECT_WINTER_SAVES", {{"amount", "+1"}})},
        {"everything_instant", 1, line("T_EFFECT_EVERYTHING_INSTANT")},
        {"homestead_upgrade", 1, ""},
        {"no_such_rule", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(global(c.rule, c.value), c.want) << c.rule << " " << c.value;
}

// Walks the configured rules, so a new one added without a line fails here by name. The homestead
// level is the one exception, and it must stay empty.
TEST_F(EffectText, every_rule_value_but_the_homestead_level_has_a_line) {
    for (const auto& g : Config::globals) {
        std::string text = global(g.key, 1);
        if (g.key == "homestead_upgrade") {
            EXPECT_EQ(text, "");
            continue;
        }
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        // An empty text gives npos and fails.
        EXPECT_EQ(text.rfind("T_EFFECT_", 0), 0u) << g.key << ": " << text;
    }
}

// Every effect text of the content, in English: no placeholder may be left unfilled.
TEST_F(EffectText, english_effect_texts_of_all_content_leave_no_placeholder_unfilled) {
    // Replaces the "keys" locale chosen in SetUp, since this test is about the real wording.
    translation().set_locale("en");
    // Pairs of a label for the failure message and the rendered text. Everything is collected
    // first so that one loop can apply both checks to all kinds of content.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& b : Config::buildings) texts.emplace_back(b.name, effects(b.effects, true, true));
    for (const auto& c : Config::clans) texts.emplace_back(c.name, effects(c.effects));
    for (const auto& d : Config::difficulty) texts.emplace_back(d.name, effects(d.effects, true));
    for (const auto& p : Config::perks) texts.emplace_back(p.name, effects(p.effects, true));
    for (const auto& m : Config::masteries)
        for (const auto& t : m.tiers) texts.emplace_back(m.name, effects(t.effects));
    for (const auto& c : Config::curiosities) texts.emplace_back(c.name, effects(c.effects, true, true));
    for (const auto& r : Config::regions)
        texts.emplace_back(r.landmark.name, effects(r.landmark.effects, true, true));
    for (const auto& [key, e] : Config::events) texts.emplace_back(key, effects(e.effects, true, true));
    for (const auto& d : Config::daily) texts.emplace_back("daily", effects(d.effects, true));
    texts.emplace_back("gauntlet", effects(Config::gauntlet().effects, true));
    for (const auto& [what, text] : texts) {
        EXPECT_TRUE(placeholders_of(text).empty()) << what << ": " << text;
        // A key without a translation is shown as the key itself, so "T_" anywhere in the text
        // reveals a missing entry, including one nested inside another line.
        EXPECT_EQ(text.find("T_"), std::string::npos) << what << " shows a key: " << text;
    }
}

// Adds a small board to the text setup: the homestead at the origin and an empty bog tile, site,
// beside it. Tests place more tiles and then read the hint for building on site. The three
// coordinates of a Cube add up to 0, and neighbours differ by 1 and -1 in two of them.
class RequirementHint : public EffectText {
  protected:
    void SetUp() override {
        // This override replaces the base SetUp, so it has to be called by hand. Without it the
        // hints would not be rendered in the "keys" locale.
        EffectText::SetUp();
        put({0, 0, 0}, TERRAIN_HOMESTEAD, "homestead");
        put(site, TERRAIN_BOG);
    }
    // Puts a tile on the board, with its state following from whether a building is given. Calling
    // it again for the same place sets a new tile, but game.buildings only grows, so a building
    // replaced this way would still be listed there.
    void put(Cube c, int terrain, std::optional<std::string> building = std::nullopt,
             int q = QUALITY_NORMAL) {
        TileRecord t;
        t.terrain = terrain;
        t.quality = q;
        t.state = building ? STATE_BUILDING : STATE_BUILDABLE;
        t.building = building;
        game.world.set(c, t);
        // The homestead stands on its tile but is kept out of the list of buildings, so code that
        // looks for it has to go by the board.
        if (building && *building != "homestead") game.buildings.push_back(*building);
    }
    // Asks about site only. A test that needs another place calls requirements() directly.
    std::string hint(std::string_view building) const {
        return requirements(Config::building_of(building)->requirements, game, site);
    }
    GameRecord game;
    const Cube site{1, 0, -1};  // next to the homestead
};

// Two different kinds of requirement are missing, a neighbour and a homestead level. Both appear
// in one hint, separated by a comma, with the level shown by its name after the home icon.
TEST_F(RequirementHint, kiln_before_the_first_upgrade_without_a_peat_farm_lists_both) {
    EXPECT_EQ(hint("kiln"),
              line("T_UI_REQUIRES_X", {{"x", line("T_ADJACENT_BUILDING", {{"building", name("peat_farm")}}) +
                                                 ", " + home + " " + line("T_BUILDING_FARMSTEAD")}}));
}

TEST_F(RequirementHint, met_requirements_and_objects_without_requirements_give_the_empty_hint) {
    // (2, -1, -1) differs from site by (1, -1, 0), so the peat farm is a neighbour. Together with
    // level 1 below, it meets both things the previous test found missing.
    put({2, -1, -1}, TERRAIN_BOG, "peat_farm");
    game.globals.set("homestead_upgrade", 1);
    EXPECT_EQ(hint("kiln"), "");
    EXPECT_EQ(hint("hunter"), "");
    EXPECT_EQ(requirements(static_cast<const Requirements*>(nullptr), game, site), "");
}

TEST_F(RequirementHint, lists_missing_buildings_and_every_adjacency_choice) {
    // A high homestead level keeps that requirement out of the hints, leaving just the buildings
    // to compare.
    game.globals.set("homestead_upgrade", 3);
    // The two parts differ in kind: the woodcutter is listed by its bare name, while the fisherman
    // is wrapped in the text for an adjacent building.
    EXPECT_EQ(
        hint("shipbuilder"),
        line("T_UI_REQUIRES_X", {{"x", name("woodcutter") + ", " +
                                           line("T_ADJACENT_BUILDING", {{"building", name("fisherman")}})}}));
    // Either neighbour would do, so the choices share a single adjacency text, joined by " / ".
    // The comma is kept for requirements that must all be met.
    EXPECT_EQ(
        hint("skali"),
        line("T_UI_REQUIRES_X",
             {{"x", line("T_ADJACENT_BUILDING", {{"building", name("weaver") + " / " + name("tanner")}})}}));
}

TEST_F(RequirementHint, quality_is_named_only_when_high_quality_is_missing) {
    Requirements high{.quality = QUALITY_HIGH}, normal{.quality = QUALITY_NORMAL};
    EXPECT_EQ(requirements(&high, game, site),
              line("T_UI_REQUIRES_X", {{"x", line("T_UI_HIGH_QUALITY_TILE", {{"quality", quality}})}}));
    // Sets the same place again, now with high quality. The earlier hint must vanish, and asking
    // for normal quality gives no hint on this better tile either.
    put(site, TERRAIN_BOG, std::nullopt, QUALITY_HIGH);
    EXPECT_EQ(requirements(&high, game, site), "");
    EXPECT_EQ(requirements(&normal, game, site), "");
}

TEST_F(RequirementHint, house_needs_a_neighbour_other_than_a_house) {
    EXPECT_EQ(hint("house"), "");  // the homestead counts
    // Far enough from the origin that the homestead is no neighbour. The only one is the house at
    // (6, -6, 0), which does not count, so the hint appears.
    Cube lonely{5, -5, 0};
    put(lonely, TERRAIN_GRASSLAND);
    put({6, -6, 0}, TERRAIN_GRASSLAND, "house");
    EXPECT_EQ(
        requirements(Config::building_of("house")->requirements, game, lonely),
        line("T_UI_REQUIRES_X", {{"x", line("T_ADJACENT_TO_OTHER_THAN", {{"building", name("house")}})}}));
}

}  // namespace
}  // namespace hx
