/*
 * Has the bot play dailies inside the driver and keeps the last body each one posted, abandoning a
 * daily that is still running when its moons are up.
 */
#include "daily_runs.h"

#include "bot.h"
#include "core/driver/driver.h"
#include "support/played_run.h"

namespace hx::bench {

PlayedDaily bot_daily(double now, int moons) {
    PlayedDaily out;
    auto bodies = testing::posted_bodies(now, [&](driver::Driver& sim, const testing::DriverLine& line) {
        testing::start_todays_daily(line);
        BotOutcome played = Bot(sim.session()).play(moons);
        out.moons = played.turn;
        if (!played.ended) line({{"op", "menu"}, {"action", "abandon_daily"}});
    });
    if (!bodies.empty()) out.body = bodies.back();
    return out;
}

PlayedDaily thirty_year_daily() {
    PlayedDaily longest;
    // Stops at the first daily to reach 360 moons, thirty years of twelve.
    for (int day = 0; day < 30 && longest.moons < 360; ++day) {
        PlayedDaily d = bot_daily(1798632000.0 + 86400.0 * day, 360);
        // Strictly greater, so the earlier day wins a tie.
        if (d.moons > longest.moons) longest = std::move(d);
    }
    return longest;
}

}  // namespace hx::bench
