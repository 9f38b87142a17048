// Writes the long replay's script, long_replay.jsonl, by playing: the flows through the driver's
// commands, the first year of each settlement by a plain player that reads only the driver's JSON and
// tries its moves (so the refusals and notices it meets are in the script too), the rest by the bench's
// scripted player. Once committed the script is replayed as it stands and never written again, so the
// rules can be reshaped under it; this writer only says how it was made. To write it anew:
//   HEXSTEAD_WRITE_REPLAY_SCRIPT=FILE driver_tests --gtest_also_run_disabled_tests
//       --gtest_filter='LongReplayScript.*'   (one command line)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/events.h"
#include "core/util.h"
#include "long_replay.h"

namespace hx::test {
namespace {

// Chooses its commands from live answers: Writer::write puts a line in the file and plays that
// same line through one ReplayPlayer, so what comes next depends on what the driver really said.
// play_commands is the plain player's loop: it reads the state, deals with one open overlay or
// lets think make its moves, then advances. settle joins that loop to one bot line, start and saga
// walk the choice screens around it, and the test at the end strings the parts together. A restart
// has to come first, because the player holds no driver until one is played. The data directory
// lives as long as the Writer, so later parts build on what earlier ones earned.
const std::string saga_day = "2026-12-30T12:00:00Z";
const std::string daily_day = "2027-01-19T12:00:00Z";  // its daily makes every action instant
// One day after daily_day, so the restart at this date is offered another daily than the one just
// finished.
const std::string next_day = "2027-01-20T09:30:00Z";
// Earlier than both daily dates though it is used after them: the restart sets the clock back on
// the same data directory.
const std::string gauntlet_day = "2027-01-06T12:00:00Z";
const std::string local_time = "10:00:00";

// Turns a tile key such as "2,-3,1" into the array [2,-3,1] that the commands take. The key must
// hold three numbers. On the last one find returns npos, substr then takes the rest of the string,
// and the start that wraps round to 0 is not read again; a key with fewer numbers would be read
// from its beginning once more.
Json cube_json(const std::string& key) {
    Json c = Json::array();
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = key.find(',', start);
        c.push_back(std::stoi(key.substr(start, comma - start)));
        start = comma + 1;
    }
    return c;
}

// Steps from the centre tile 0,0,0: in cube coordinates that sum to zero the largest absolute
// value is the hex distance, so [2,-3,1] is 3 away.
int distance(const Json& cube) {
    return std::max(
        {std::abs(cube[0].get<int>()), std::abs(cube[1].get<int>()), std::abs(cube[2].get<int>())});
}

// The script being written and the game it is played on, kept in step. The order of the members
// matters: player is initialised from dir, and as members are destroyed in reverse, the driver is
// gone before its directory.
struct Writer {
    std::ofstream out;
    TempDir dir;
    ReplayPlayer player{dir.path(), nullptr};
    int lines = 0;
    // Counts the think passes and the confirm overlays over the whole script and is not reset
    // between settlements. Its remainders by 2, 5, 11 and 13 decide when the rarer moves come,
    // which varies the play without a random source.
    int moves = 0;
    // Tiles whose exploration met a notice, left alone until the moon changes.
    std::set<std::string> refused;
    // The turn at which a building was last turned down on a tile, by (cube, building key).
    std::map<std::pair<std::string, std::string>, int> blocked;
    // True when no razing is wanted, either because it has been tried or because play_commands was
    // not asked for it.
    bool razed = false;

    // Every line of the script passes through here. It is written whether the driver accepts or
    // refuses it, since a refusal is an answer worth replaying too; the expectation fails just
    // when the line cannot be played at all.
    std::string write(const Json& line) {
        out << line.dump() << "\n";
        ++lines;
        std::string answer;
        EXPECT_TRUE(player.play(line.dump(), answer)) << line.dump();
        // With the variable set, the rarer commands are shown on stderr with the first 200
        // characters of their answers. The operations listed below come so often that they would
        // drown the rest; restart and bot lines have no op and are shown.
        if (std::getenv("HEXSTEAD_REPLAY_SCRIPT_TRACE")) {
            const std::string op = line.contains("op") ? line["op"].get<std::string>() : "";
            if (op != "state" && op != "text" && op != "build" && op != "explore" && op != "advance" &&
                op != "activate")
                std::cerr << line.dump() << " -> " << answer.substr(0, 200) << "\n";
        }
        return answer;
    }
    // For commands that answer with JSON. A restart leaves the answer empty, which would not
    // parse, so restart calls write directly.
    Json send(const Json& command) { return Json::parse(write(command)); }
    Json state() { return send({{"op", "state"}}); }
    void restart(const std::string& now, const std::string& locale = "en") {
        write({{"restart", {{"now", now}, {"local_time", local_time}, {"locale", locale}}}});
    }
    Json bot(int moons, bool build = true) {
        return Json::parse(write({{"bot", {{"moons", moons}, {"build", build}}}}));
    }

    // Answers the one overlay named by the key. The caller reads the state again afterwards, so an
    // overlay opened by this answer gets its own turn.
    void handle_overlay(const std::string& key) {
        if (key == "winter") {
            Json rolled = send({{"op", "overlay"}, {"action", "roll"}});
            // Saving is tried when it is offered and the winter was not paid; an answer without
            // "paid" counts as paid.
            if (rolled.value("save_offered", false) && !rolled.value("paid", true))
                send({{"op", "overlay"}, {"action", "save"}});
            send({{"op", "overlay"}, {"action", "continue"}});
        } else if (key == "home") {
            // Ending is tried first. If it is refused, masteries are chosen before the overlay is
            // closed.
            if (send({{"op", "overlay"}, {"action", "end"}})["ok"].get<bool>()) return;
            // Each round takes the first of the indexes 0 to 4 that is accepted, and the rounds
            // stop once all five are refused. The limit of 16 keeps the script finite should a
            // choice be accepted again and again.
            for (int guard = 0; guard < 16; ++guard) {
                bool chose = false;
                for (int i = 0; i < 5 && !chose; ++i)
                    chose = send({{"op", "overlay"}, {"action", "choose_mastery"}, {"index", i}})["ok"]
                                .get<bool>();
                if (!chose) break;
            }
            send({{"op", "overlay"}, {"action", "close"}});
        } else if (key == "settlement_over") {
            send({{"op", "overlay"}, {"action", "accept"}});
        } else if (key == "confirm") {
            // Odd counts confirm and even ones go back, so both answers get into the script. think
            // raises the same counter, so the two need not alternate strictly.
            send({{"op", "overlay"}, {"action", ++moves % 2 ? "confirm" : "back"}});
        } else if (key == "build" || key == "raze") {
            send({{"op", "overlay"}, {"action", "close"}});
        } else {
            send({{"op", "overlay"}, {"action", "continue"}});
        }
    }

    // What may be spent now without touching the winter's share. From the eighth moon of a year
    // (remainder 7) the winter's maximum is held back, rounded up: on turn 21 the remainder is 9,
    // and with 6 in hand and a maximum of 4.2 the reserve is 5, which leaves 1. It does not go
    // below 0.
    int spendable(const Json& g) {
        int moon = g["turn"].get<int>() % 12;
        int reserve = moon >= 7 ? static_cast<int>(g["winter"]["max"].get<double>() + 0.999) : 0;
        return std::max(0, g["currency"].get<int>() - reserve);
    }

    // Gathers each affordable pair of free tile and building that the terrain allows, sorts them
    // best first and sends them until one is taken.
    void build_something(const Json& g) {
        const int spend = spendable(g);
        struct Choice {
            // The score negated, so that an ascending sort puts the best first.
            double rank;
            std::string cube, key;
        };
        std::vector<Choice> choices;
        for (const auto& [cube, tile] : g["world"].items()) {
            if (tile["state"] != STATE_BUILDABLE || !tile["status"].empty() || cube == "0,0,0" ||
                !tile["building"].is_null())
                continue;
            for (const auto& b : Config::buildings) {
                // Buildings without a construction entry cannot be ordered and have no cost to
                // read.
                if (!b.construction || b.construction->cost > spend) continue;
                if (std::find(b.terrain.begin(), b.terrain.end(), tile["terrain"].get<int>()) ==
                    b.terrain.end())
                    continue;
                // A building with a yield scores 1, or 2 on high quality land, and others 0.5;
                // each unit of cost takes off 0.01. At a cost of 20 a yielding building on high
                // quality land gets 2 - 0.2 = 1.8 and is stored as -1.8.
                double score = b.yield ? 1.0 + (tile["quality"] == QUALITY_HIGH ? 1 : 0) : 0.5;
                choices.push_back({-(score - b.construction->cost * 0.01), cube, std::string(b.key)});
            }
        }
        // Stable, so equal ranks keep the order in which they were gathered and the choice follows
        // from the state alone.
        std::stable_sort(choices.begin(), choices.end(),
                         [](const Choice& a, const Choice& b) { return a.rank < b.rank; });
        int tries = 0;
        const int turn = g["turn"].get<int>();
        for (const Choice& c : choices) {
            auto at = blocked.find({c.cube, c.key});
            // A refused building is tried on that tile again a year later, when the land has changed.
            if ((at != blocked.end() && turn - at->second < 12) || tries >= 4) continue;
            // At most four attempts a call, which lets some refusals into the script without
            // filling it with them.
            ++tries;
            Json a = send({{"op", "build"}, {"cube", cube_json(c.cube)}, {"building", c.key}});
            // An ok that comes with a notice still counts as turned down: the pair is blocked and
            // the next choice is tried.
            if (a["ok"].get<bool>() && !a.contains("notice")) break;
            blocked[{c.cube, c.key}] = turn;
        }
    }

    // Sends an exploration to the nearest unexplored tile that can be paid for. At equal distance
    // the first one met stays, because a later tile has to be strictly nearer.
    void explore_something(const Json& g) {
        const int spend = spendable(g);
        std::optional<std::string> best;
        int best_rank = 0;
        for (const auto& [cube, tile] : g["world"].items()) {
            if (tile["state"] != STATE_UNEXPLORED || !tile["status"].empty() || refused.contains(cube))
                continue;
            const int d = distance(cube_json(cube));
            // The price grows with the distance and is shifted by the exploration_cost global; a
            // large discount stops at 0.
            const int cost = std::max(
                0, Util::scale_additive(d) + static_cast<int>(g["globals"].value("exploration_cost", 0.0)));
            if (cost > spend) continue;
            if (!best || d < best_rank) {
                best = cube;
                best_rank = d;
            }
        }
        if (!best) return;
        const Json cube = cube_json(*best);
        // Accept twice, as a player does, now and then; otherwise the explore command, once in a while
        // cancelled at once.
        if (moves % 5 == 0) {
            // This path returns without reading the answers, so a tile turned down here does not
            // enter refused.
            send({{"op", "activate"}, {"cube", cube}});
            send({{"op", "activate"}, {"cube", cube}});
            return;
        }
        Json a = send({{"op", "explore"}, {"cube", cube}});
        // Without this the same nearest tile would be picked again on each pass of the moon.
        if (a.contains("notice")) refused.insert(*best);
        if (a.value("result", "") == "explore" && moves % 11 == 0) send({{"op", "cancel"}, {"cube", cube}});
    }

    // One pass of the plain player over the state its caller has just read. Building comes before
    // exploring, and both work from that same snapshot, so the currency explore_something sees is
    // the amount before the building was ordered.
    void think(const Json& st) {
        const Json& g = st["game"];
        const Json& lg = st["logic"];
        ++moves;
        // A missing builders global counts as 0, and then nothing is built; the explorers are
        // treated alike.
        if (lg["busy_builders"].get<int>() < g["globals"].value("builders", 0.0)) build_something(g);
        if (lg["busy_explorers"].get<int>() < g["globals"].value("explorers", 0.0)) explore_something(g);
        // From turn 9 on, the first idle building away from the centre is razed, once. While there
        // is no such tile the search is repeated on the next pass.
        if (!razed && g["turn"].get<int>() > 8) {
            for (const auto& [cube, tile] : g["world"].items()) {
                if (tile["building"].is_null() || cube == "0,0,0" || !tile["status"].empty()) continue;
                // Set before sending, so a refused raze is not tried again.
                razed = true;
                send({{"op", "raze"}, {"cube", cube_json(cube)}});
                break;
            }
        }
        if (moves % 13 == 0) {
            send({{"op", "activate"}, {"cube", {0, 0, 0}}});
            send({{"op", "activate"}, {"cube", {0, 0, 0}}});
        }
    }

    // Plays the settlement on screen through the driver's commands up to the given moon; the screen
    // it is on afterwards.
    std::string play_commands(int stop_at_moon, bool raze = false) {
        // Both are keyed by tile, and the same keys may stand for other land in the next
        // settlement.
        refused.clear();
        blocked.clear();
        razed = !raze;
        int last_turn = -1;
        // Bounds the passes, those spent on overlays included, in case the game stops moving on.
        for (int guard = 0; guard < 3000; ++guard) {
            Json st = state();
            const Json& overlays = st["logic"]["overlays"];
            if (!overlays.empty()) {
                // The last overlay in the list is dealt with first. Since overlays come before the
                // moon test below, the loop stops at its moon with none left open.
                handle_overlay(overlays.back()[0].get<std::string>());
                continue;
            }
            if (st["logic"]["screen"] != "game" || st["game"].is_null()) break;
            const int turn = st["game"]["turn"].get<int>();
            // The moon is the settlement's own turn number, not a count from here: after
            // play_commands(5), a call with 9 plays on from turn 5 to turn 9.
            if (turn >= stop_at_moon) break;
            // Several passes can fall in one moon, and refusals hold for that moon.
            if (turn != last_turn) {
                last_turn = turn;
                refused.clear();
            }
            if (st["logic"]["is_paused_hard"].get<bool>()) send({{"op", "pause"}, {"hard", false}});
            think(st);
            // Stops early when an overlay opens, so the next pass can answer it.
            send({{"op", "advance"}, {"seconds", 1}, {"until", "overlay"}});
        }
        return state()["logic"]["screen"].get<std::string>();
    }

    // A settlement from the arrival on: its first moons by commands, the rest by the bench's player.
    Json settle(int command_moons = 2, bool build = true, bool raze = false) {
        // With command_moons at 0 this answers the overlays of the arrival and then stops at the
        // moon test before any move of its own.
        play_commands(command_moons, raze);
        if (state()["logic"]["screen"] != "game") return Json{{"ended", true}};
        // One line for the whole play: its way of thinking spans the settlement (cut into pieces it
        // plays another game).
        Json out = bot(400, build);
        // What the bench's player left open or unfinished, the commands take on for a year at most.
        Json st = state();
        if (st["logic"]["screen"] == "game" && !st["game"].is_null())
            play_commands(st["game"]["turn"].get<int>() + 12);
        // The bench player's outcome as it stood before the extra year of commands.
        return out;
    }

    // Asks for the rules' texts. The test calls it under "en" and again under "de", so both
    // languages are in the script.
    void texts() {
        std::vector<std::string> keys{"vacant_sum", "no_such_value"};
        for (const auto& g : Config::globals) keys.emplace_back(g.key);
        // Four values a key: zero, one, a fraction and a negative number.
        for (const std::string& key : keys)
            for (double value : {0.0, 1.0, 2.5, -1.0})
                send({{"op", "text"}, {"what", "global"}, {"key", key}, {"value", value}});
        for (const auto& b : Config::buildings)
            send({{"op", "text"},
                  {"what", "effects"},
                  {"object", {{"building", b.key}}},
                  {"wrap", true},
                  {"type", true}});
        for (const auto& [key, event] : Config::event_table())
            send({{"op", "text"}, {"what", "effects"}, {"object", {{"event", key}}}});
        // Indexes are asked upwards until the first refusal, which so becomes part of the script
        // as well; 40 is merely a ceiling.
        for (const char* kind : {"clan", "difficulty", "perk", "curiosity", "landmark", "daily"})
            for (int i = 0; i < 40; ++i)
                if (!send({{"op", "text"}, {"what", "effects"}, {"object", {{kind, i}}}})["ok"].get<bool>())
                    break;
        // A fixed grid of 5 by 4, twenty lines, sent whatever the answers are.
        for (int i = 0; i < 5; ++i)
            for (int tier = 0; tier < 4; ++tier)
                send({{"op", "text"}, {"what", "effects"}, {"object", {{"mastery", i}, {"tier", tier}}}});
        send({{"op", "text"}, {"what", "effects"}, {"object", {{"gauntlet", true}}}});
    }

    // Depends on the game on screen; without a game record just the state command is written.
    void artifact_texts() {
        Json st = state();
        if (st["game"].is_null()) return;
        for (const auto& [name, artifact] : st["game"]["artifacts"].items())
            send({{"op", "text"}, {"what", "effects"}, {"object", {{"artifact", name}}}});
    }

    // Tries the wished clan and region first, then 0 to 5 until one is taken. A closed clan still
    // answers ok, with "available" false, so clans are judged by that field and regions by ok.
    void start(int clan, int region) {
        for (int c : {clan, 0, 1, 2, 3, 4, 5})
            if (send({{"op", "choose_clan"}, {"clan", c}}).value("available", false)) break;
        for (int r : {region, 0, 1, 2, 3, 4, 5})
            if (send({{"op", "choose_region"}, {"region", r}})["ok"].get<bool>()) break;
        send({{"op", "start_game"}});
    }

    void saga() {
        send({{"op", "start_saga"}});
        send({{"op", "select_difficulty"}, {"level", 0}});
        // The bench's settled order at this level and seed, with a lost and an abandoned settlement.
        const int clans[] = {0, 1, 1, 1, 2, 4, 3, 5, 0, 1, 2, 3};
        const int regions[] = {0, 1, 1, 5, 1, 2, 3, 4, 0, 1, 2, 3};
        // Twelve is the upper limit; the saga screen's answer below can end the loop sooner.
        for (int n = 0; n < 12; ++n) {
            start(clans[n], regions[n]);
            if (n == 2) {
                send({{"op", "menu"}, {"action", "abandon_settlement"}});
            } else if (n == 1) {
                play_commands(5);
                send({{"op", "save"}});
                send({{"op", "menu"}, {"action", "save_and_quit"}});
                send({{"op", "reload"}});
                send({{"op", "continue_game"}, {"type", "saga"}});
                // Goes on by commands from about moon 5 to moon 14. The false reaches the bench's
                // player alone; the plain player builds as before.
                settle(14, false);
            } else if (n == 0) {
                play_commands(13, true);
                artifact_texts();
                settle(0);
            } else {
                // The bench's player alone from the arrival: it wins these at this level and seed.
                settle(0);
            }
            // An answer without "over", such as a refusal, also ends the saga.
            if (send({{"op", "saga_screen"}}).value("over", true)) break;
        }
    }
};

// The DISABLED_ prefix makes GoogleTest pass over it in a normal run, so the script is not
// rewritten by accident.
TEST(LongReplayScript, DISABLED_write_the_script) {
    const char* path = std::getenv("HEXSTEAD_WRITE_REPLAY_SCRIPT");
    ASSERT_NE(path, nullptr);
    Writer w;
    w.out.open(path);
    w.restart(saga_day);
    w.state();
    w.send({{"op", "achievements"}});
    w.send({{"op", "skip_tutorial"}});
    w.send({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
    w.texts();
    w.restart(saga_day, "de");
    w.texts();
    // Back to "en", the default locale of restart, for the play that follows.
    w.restart(saga_day);
    w.saga();
    w.send({{"op", "achievements"}});

    // Renown: clans bought, favours taken and given back.
    for (auto [action, index] : std::vector<std::pair<const char*, int>>{{"buy_clan", 0},
                                                                         {"buy_clan", 1},
                                                                         {"perk_more", 0},
                                                                         {"perk_more", 0},
                                                                         {"perk_less", 0},
                                                                         {"perk_more", 3},
                                                                         {"perk_more", 11},
                                                                         {"perk_less", 5},
                                                                         {"perk_more", 7}})
        w.send({{"op", "renown"}, {"action", action}, {"index", index}});

    // A single settlement quit, continued and abandoned; another played to its end.
    w.send({{"op", "start_expedition"}});
    w.send({{"op", "select_difficulty"}, {"level", 1}});
    w.start(1, 3);
    w.play_commands(5);
    w.send({{"op", "menu"}, {"action", "save_and_quit"}});
    w.send({{"op", "start_expedition"}});
    w.send({{"op", "continue_game"}, {"type", "single"}});
    w.play_commands(9);
    w.send({{"op", "menu"}, {"action", "reset_tutorial"}});
    w.send({{"op", "menu"}, {"action", "abandon_single"}});
    // The tutorial was reset during the run just abandoned, so it is skipped again before the next
    // settlement.
    w.send({{"op", "skip_tutorial"}});
    w.send({{"op", "start_expedition"}});
    w.send({{"op", "select_difficulty"}, {"level", 0}});
    w.start(0, 0);
    w.settle();

    // A second saga, begun and abandoned from the in-game menu.
    w.send({{"op", "start_saga"}});
    w.send({{"op", "select_difficulty"}, {"level", 2}});
    w.start(2, 2);
    w.play_commands(3);
    w.send({{"op", "menu"}, {"action", "abandon_saga"}});
    w.send({{"op", "achievements"}});

    // The daily: today's draw played, quit, reloaded, continued and finished.
    w.restart(daily_day);
    Json draw = w.send({{"op", "daily"}});
    // The drawn clan and region are sent twice, first with setup 0 and then with the drawn setup,
    // and both answers go into the script.
    w.send({{"op", "start_daily"}, {"clan", draw["clan"]}, {"region", draw["region"]}, {"setup", 0}});
    w.send({{"op", "start_daily"},
            {"clan", draw["clan"]},
            {"region", draw["region"]},
            {"setup", draw["setup"]}});
    w.play_commands(6);
    w.send({{"op", "menu"}, {"action", "save_and_quit"}});
    w.send({{"op", "reload"}});
    w.send({{"op", "continue_game"}, {"type", "daily"}});
    // Two more moons by commands, from 6 to 8, before the bench's player takes over.
    w.settle(8);
    w.artifact_texts();
    w.send({{"op", "daily"}});

    // The next day's daily, begun and abandoned.
    w.restart(next_day);
    // Drawn anew, as the clan, region and setup held from before belong to the earlier date.
    draw = w.send({{"op", "daily"}});
    w.send({{"op", "start_daily"},
            {"clan", draw["clan"]},
            {"region", draw["region"]},
            {"setup", draw["setup"]}});
    w.play_commands(3);
    w.send({{"op", "menu"}, {"action", "abandon_daily"}});
    w.send({{"op", "daily"}});

    // The gauntlet: an attempt played mission by mission, last first, then one abandoned.
    w.restart(gauntlet_day);
    Json select;
    for (int round = 0; round < 3; ++round) {
        select = w.send({{"op", "gauntlet_select"}});
        if (!select["ok"].get<bool>()) break;
        std::optional<Json> mission;
        // Runs to the end without a break, so the last mission not yet done is the one kept.
        for (const Json& each : select["missions"])
            if (!each["done"].get<bool>()) mission = each;
        if (!mission) break;
        w.send({{"op", "start_gauntlet"},
                {"quest", (*mission)["quest"]},
                {"region", (*mission)["region"]},
                {"clan", (*mission)["clan"]}});
        w.settle(0);
        // A settlement still on screen is abandoned, so that the next round can ask for the
        // selection again.
        if (w.state()["logic"]["screen"] == "game") w.send({{"op", "menu"}, {"action", "abandon_gauntlet"}});
    }
    select = w.send({{"op", "gauntlet_select"}});
    Json m = select["missions"][1];
    w.send({{"op", "start_gauntlet"}, {"quest", m["quest"]}, {"region", m["region"]}, {"clan", m["clan"]}});
    w.play_commands(3);
    w.send({{"op", "menu"}, {"action", "save_and_quit"}});
    w.send({{"op", "continue_game"}, {"type", "gauntlet"}});
    w.play_commands(5);
    w.send({{"op", "menu"}, {"action", "abandon_gauntlet"}});
    w.send({{"op", "gauntlet_select"}});
    w.send({{"op", "achievements"}});
    // A new driver at the same date has just the data directory to go by, so the renown lines
    // below act on what was saved.
    w.restart(gauntlet_day);
    // Asks for clans 0 to 11 whether or not they can be bought, so sales and refusals are both
    // recorded.
    for (int i = 0; i < 12; ++i) w.send({{"op", "renown"}, {"action", "buy_clan"}, {"index", i}});
    w.send({{"op", "renown"}, {"action", "perk_less"}, {"index", 3}});
    w.send({{"op", "renown"}, {"action", "perk_more"}, {"index", 5}});
    w.state();
    std::cerr << w.lines << " lines\n";
}

}  // namespace
}  // namespace hx::test
