#pragma once
// Dailies the bot plays in the driver, as the game sends them: the body with its run. The replay
// benchmark plays their runs again; the service benchmark sends them.
#include <string>

namespace hx::bench {

struct PlayedDaily {
    std::string body;  // empty when the game sent nothing
    int moons = 0;
};

// The bot's daily of the day of `now`, played for at most `moons` moons and abandoned if it still
// stands then.
PlayedDaily bot_daily(double now, int moons);

// The first daily from 30 December 2026 on that the bot neither wins nor loses in 30 years (or the
// longest of a month of days).
PlayedDaily thirty_year_daily();

}  // namespace hx::bench
