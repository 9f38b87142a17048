// Writes the seed corpora of the fuzz targets: make_corpus <dir> fills <dir>/save_open,
// <dir>/save_parse and <dir>/settings_parse. The output depends on nothing but this file (sealed
// seeds use fixed nonces), so the committed corpus can be checked by regenerating it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/config/persistence.h"
#include "core/io/save_file.h"
#include "core/model/notation.h"

using namespace hx;

namespace {

// Fills the profile with non-default values, so its text gives the fuzzer lists, nested records
// and numbers to mutate. The fresh profile in record_texts is the sparse counterpart.
ProfileRecord rich_profile() {
    ProfileRecord p;
    // The two escaped letters lie outside ASCII, so the name takes more bytes in UTF-8 than it has
    // characters.
    p.name = "Ragnhild \u00de\u00f3r";
    p.uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    p.achievements = {"T_ACHIEVEMENT_1", "T_ACHIEVEMENT_7"};
    p.tutorial = 3;
    p.renown = 215;
    // Twelve entries, the same length that record_texts gives the fresh profile.
    p.perks = {0, 1, 2, 0, 0, 3, 0, 0, 0, 0, 1, 0};
    p.clans_unlocked = {"T_CLAN_DEVOUT"};
    p.daily = {.time = "2024-06-10", .score = "41"};
    p.gauntlet = {.week = "2024-17", .attempts = {0, 97}};
    p.saga = {.plays = 4, .wins = 1, .highscore = 0, .hagalaz = 2};
    p.settlement = {.plays = 30, .wins = 12};
    return p;
}

// Builds an artifact whose effects hold further effects in two ways: through a conditional effect
// with its own record, and through a whole second artifact. The seed thus leads the parser into
// its nested cases, which random bytes would seldom reach.
Artifact nested_artifact() {
    Artifact inner{.type = FX_TYPE_SAGA,
                   .name = "T_ARTIFACT_INNER",
                   .icon = "assets/icons_artifact/inner.png",
                   .effects = fx::record({{FX_CURRENCY_CHANGE, fx::currency(-2.5)}})};
    ConditionalEffect cond{
        .requirements = {.building = std::vector<std::string>{"gothi"},
                         .season = std::vector<int>{SUMMER},
                         .currency_min = 3.5,
                         .turns_max = 40},
        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"harvest_modifier", 0.25}})}}),
        .hidden = true};
    return Artifact{.type = FX_TYPE_SETTLEMENT,
                    .name = "T_CLAN_DEVOUT",
                    .icon = "assets/icons_artifact/devout.png",
                    .effects = fx::record({
                        {FX_UPDATE_GLOBAL, fx::globals({{"vegvisir", 1}, {"currency_cap", 5}})},
                        {FX_UPDATE_LOCAL, fx::local({"homestead", "pasture"}, {{"pasture", 1}})},
                        {FX_UPDATE_REQUIRED, fx::required({cond})},
                        {FX_ADD_ARTIFACT, fx::artifact(inner)},
                        {FX_DESTROY_RANDOM_BUILDINGS, fx::destroy(2)},
                    })};
}

// Builds a saga caught in the middle of a settlement. The parts agree with each other: the
// woodcutter under construction has a tile with a running status, and the sea direction points at
// the sea tile.
SagaRecord rich_saga() {
    SagaRecord s;
    s.type = GAME_TYPE_SAGA;
    s.hagalaz = 3;
    s.artifacts.set("T_UI_HAGALAZ", Artifact{.type = FX_TYPE_SAGA, .name = "T_HAGALAZ_3"});
    s.games = {SettlementSummary{
        .result = GAME_WON, .quest = QUEST_UPGRADE, .region = 0, .clan = 2, .turn = 33, .landmark = true}};
    GameRecord g;
    g.started = true;
    g.region = 1;
    g.clan = 4;
    g.artifacts.set("T_CLAN_DEVOUT", nested_artifact());
    g.uniques = {UNIQUE_EVENT, UNIQUE_LANDMARK, 3};
    g.buildings = {"pasture", "gothi"};
    g.under_construction = {"woodcutter"};
    g.upgrade_progress = 0.005;
    // Keys are cube coordinates whose three parts sum to zero, as in 1 + -1 + 0. Keep to that when
    // adding a tile.
    g.world.set(
        {0, 0, 0},
        TileRecord{
            .terrain = TERRAIN_HOMESTEAD, .variation = 1, .building = "homestead", .state = STATE_BUILDING});
    g.world.set({1, -1, 0}, TileRecord{.terrain = TERRAIN_SEA, .state = STATE_BUILDABLE});
    g.world.set({0, 1, -1}, TileRecord{.quality = QUALITY_HIGH,
                                       .building = "pasture",
                                       .cost = 4,
                                       .currency_gain = 1.75,
                                       .state = STATE_BUILDING});
    // A job partly done: 3.25 of 12.5 left, so 9.25 has passed. The exploring tile below has its
    // whole time left, the other end of the range.
    g.world.set({-1, 1, 0}, TileRecord{.status = {StatusEntry{.type = STATUS_BUILDING,
                                                              .time_total = 12.5,
                                                              .time_left = 3.25,
                                                              .cost = 3,
                                                              .building = "woodcutter"}}});
    g.world.set({-1, 0, 1}, TileRecord{.state = STATE_UNIQUE, .unique = 3});
    g.world.set({0, -1, 1},
                TileRecord{.status = {StatusEntry{
                               .type = STATUS_EXPLORING, .time_total = 8, .time_left = 8, .cost = 2}}});
    // Two entries on one tile, the first naming its source and the second leaving it at the
    // default, so both forms are written.
    g.locals[{0, 1, -1}] = {LocalEntry{.source = Cube{0, 0, 0}, .values = {{"pasture", 1}}},
                            LocalEntry{.values = {{"pasture_multiplier", 0.5}}}};
    g.global_required[{0, 0, 0}] = {0, 2};
    // The first of these places has no tile in the world above, while the second is the one being
    // built on.
    g.vacant[{0, 1, -1}] = {{1, 0, -1}, {-1, 1, 0}};
    g.sea_direction = Cube{1, -1, 0};
    g.landmark.found = true;
    g.turn = 17;
    // Two thirds has no finite decimal form, so the text must carry enough digits to read back to
    // the same double.
    g.turn_elapsed = 2.0 / 3.0;
    g.season = WINTER;
    g.mastery_points = 1;
    g.masteries = {0, -1, 2, -1, -1};
    g.currency = 11;
    // In doubles this sum is 0.30000000000000004, not 0.3; a writer that rounded to fewer digits
    // would change the value on the way back.
    g.currency_gain = 0.1 + 0.2;
    g.tiles_explored = 5;
    g.used_pause = true;
    g.winter = {.base_min = 3,
                .base_max = 4,
                .min = 3,
                .max = 4,
                .lost = 3,
                .interest = 1,
                .production = 7,
                .harvest_sum = 20};
    g.stats = {.uniques_explored = 1,
               .building_record = 2,
               .heart_gained = 40.5,
               .heart_lost = 3,
               .heart_spent = 12,
               .rerolls_used = 1,
               .seconds_played = 321,
               .yield_record = 7.25};
    // INT64_MIN has no positive counterpart in 64 bits, so a reader that took the digits first and
    // negated afterwards would overflow.
    g.rng = {.seed = -12, .state = INT64_MIN};
    s.game = std::move(g);
    return s;
}

// Pairs a seed name with its text; main turns the name into the file name, so names must differ or
// one seed overwrites another.
std::vector<std::pair<std::string, std::string>> record_texts() {
    ProfileRecord fresh;
    fresh.uuid = "9b2c1e4f-3a5d-4c6b-8e7f-1a2b3c4d5e6f";
    fresh.perks.assign(12, 0);
    SagaRecord single;
    single.type = GAME_TYPE_SINGLE;
    single.game = GameRecord{};
    // Copied after the game is set, so the daily saga carries a default game too. The gauntlet
    // below starts from a new record and sets no game, only a finished settlement.
    SagaRecord daily = single;
    daily.type = GAME_TYPE_DAILY;
    daily.time_string = "2024-06-10";
    SagaRecord gauntlet;
    gauntlet.type = GAME_TYPE_GAUNTLET;
    gauntlet.time_string = "2024-17";
    gauntlet.games = {SettlementSummary{.result = GAME_WON, .quest = 3, .turn = 20}};
    return {
        {"profile-fresh", notation::to_text(fresh)},   {"profile-rich", notation::to_text(rich_profile())},
        {"saga-rich", notation::to_text(rich_saga())}, {"single-fresh", notation::to_text(single)},
        {"daily", notation::to_text(daily)},           {"gauntlet-between", notation::to_text(gauntlet)},
    };
}

// The hand-edited entry mixes CRLF line ends, spaces around the equals sign, a volume of 2 where
// the settings target demands 0 to 1, a word for a number, and an unclosed section header.
const std::vector<std::pair<std::string, std::string>> settings_files = {
    {"all-keys",
     "[general]\nlocale=2\n\n[audio]\nvolume_master=0.5\nvolume_music=0.75\nvolume_sound=1.0\n\n"
     "[video]\nfullscreen=false\n\n[gameplay]\npause_winter=true\npause_event=false\npause_harvest=0\n"
     "pause_exploration=1\npause_construction=true\npause_upgrade=false\nspeed_index=2\n"},
    {"one-key", "[audio]\nvolume_music=0.3\n"},
    {"hand-edited",
     "; edited by hand\r\n[audio]\r\nvolume_master = 2\r\nvolume_sound=loud\r\n# note\r\n[network]\r\n"
     "proxy=none\r\n[general]\r\nlocale=13\r\n[broken\r\nx=1\r\n"},
    {"empty", ""},
};

// Binary mode keeps the bytes as given, CRLF included, on any platform. If the file can't be
// opened, the write does nothing and the result is false.
bool put(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_corpus <dir>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* sub : {"save_open", "save_parse", "settings_parse"}) {
        // Clearing first drops seeds that are no longer generated, but also deletes anything else
        // kept in these three directories, such as inputs a fuzzer added.
        std::filesystem::remove_all(root / sub);
        std::filesystem::create_directories(root / sub);
    }
    // Must be derived from the same pass phrase as in the save_open target, or the sealed seeds
    // would not open there.
    const auto key = save_file::derive_key(Config::save_pass_phrase);
    bool ok = true;
    unsigned char n = 0;
    auto texts = record_texts();
    texts.emplace_back("empty-object", "{}");
    texts.emplace_back("old-version", R"({"version":"0.5.0","name":"x"})");
    // Found by fuzzing: a building count that is not a whole number, or does not fit one.
    texts.emplace_back("regression-destroy-fraction",
                       R"({"game":{"artifacts":{"a":{"effects":{"27":2.5}}}}})");
    texts.emplace_back("regression-destroy-huge", R"({"game":{"artifacts":{"a":{"effects":{"27":1e300}}}}})");
    for (const auto& [name, text] : texts) {
        // Each text gets its own repeated byte: the first a nonce of 1s, the second of 2s. Adding
        // a text anywhere but at the end shifts the later nonces and so changes those .bin files.
        save_file::Nonce nonce{};
        nonce.fill(++n);
        // The call to put stands before ok, so one failed write does not short-circuit the writes
        // that follow.
        ok = put(root / "save_parse" / (name + ".json"), text) && ok;
        ok = put(root / "save_open" / (name + ".bin"), save_file::seal_with_nonce(text, key, nonce)) && ok;
    }
    for (const auto& [name, text] : settings_files)
        ok = put(root / "settings_parse" / (name + ".cfg"), text) && ok;
    // Exit code 1 means a seed could not be written, 2 a wrong argument count.
    return ok ? 0 : 1;
}
