#pragma once
// A small scripted player over the same C++ API the window and the driver use: it starts settlements
// through the menu screen models and plays them greedily. Every decision reads the records in world
// order and draws nothing at random, so the same seed and the same bot give the same settlement.
//
// Its play: explore the cheapest tile it may explore, build the best-yielding building it can pay
// for, spend every mastery point, roll every winter and spend a vegvisir on a toll it cannot pay.
#include <cstdint>
#include <functional>
#include <string>

#include "core/session.h"
#include "core/world/tile_actions.h"

namespace hx::bench {

struct BotOutcome {
    int result = GAME_LOST;  // the settlement-over overlay's result; GAME_LOST if it never came
    bool ended = false;      // the settlement-over overlay was accepted
    int turn = 0;            // moons played
    std::int64_t frames = 0;
    int explored = 0;
    int built = 0;
    int vegvisirs_used = 0;
    int winters = 0;
};

// The resident memory of this process in kB (Linux), -1 when it cannot be read.
long rss_kb();
// What the allocator has handed out and not had back, in kB (glibc); -1 elsewhere. Against rss_kb()
// it tells a leak (both grow) from memory the heap holds free but cannot give back (only RSS grows).
long heap_in_use_kb();

class Bot {
  public:
    explicit Bot(Session& session) : s_(session) {}

    // From the main menu, through the difficulty, clan and region screens, into the settlement.
    bool start_single(int difficulty, int clan, int region);
    bool start_saga_settlement(int difficulty, int clan, int region);
    // From the saga screen (after a settlement) through the artifacts and clan screens.
    bool next_saga_settlement(int clan, int region);
    // Today's daily, or one given set-up of the daily table with today's region and clan.
    bool start_daily(int setup = -1);

    // Plays the settlement on screen until it ends or `max_turns` moons have passed, in frames of
    // `step` real seconds; the bot looks at the map every `think_every` frames.
    BotOutcome play(int max_turns = 360, double step = 1.0 / 60.0, int think_every = 15);

    // Handles the topmost overlay the way the bot plays; false when none is open.
    bool handle_overlay(BotOutcome& out);
    // One look at the map: at most one exploration and one construction.
    void think(BotOutcome& out);

    // The moon of the year (0 to 11) from which the toll's upper bound is kept on hand; 12: never.
    int reserve_from_moon = 2;
    // When false the bot only explores and never builds.
    bool build = true;
    // Runs one frame of the given seconds; unset, the bot steps the simulation alone. The windowed
    // benchmarks step the whole window with it.
    std::function<void(double)> step_frame;

  private:
    // The heart the bot may spend now: all of it, less the toll's upper bound once winter has begun.
    int spendable() const;
    bool through_choice_screens(int difficulty, int clan, int region);
    // A press on a tile through the map's command, as the player's accept key does.
    TileActions::Activation press(TileActions& actions, const Cube& cube);
    bool explore_cheapest(BotOutcome& out);
    bool build_best(BotOutcome& out);

    Session& s_;
};

}  // namespace hx::bench
