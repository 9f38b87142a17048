#pragma once
// The long replay's script lines and how one is played. A line is a driver command, or
// {"restart": {"now", "local_time", "locale"}}: a new driver on the same data directory at another date, or
// {"bot": {"moons", "build"}}: the bench's scripted player plays that many moons of the settlement on
// screen (or to its end) on the driver's own session, answering with what it did.
#include <memory>
#include <string>

#include "../../bench/bot.h"
#include "core/driver/driver.h"
#include "sim_process.h"

namespace hx::test {

struct ReplayPlayer {
    std::string data_dir;
    std::unique_ptr<driver::Driver> sim;

    // The line's answer; false when the line cannot be played at all.
    bool play(const std::string& line, std::string& answer) {
        Json command = Json::parse(line, nullptr, false);
        if (command.is_object() && command.contains("restart")) {
            sim.reset();
            const Json& r = command["restart"];
            driver::Options options;
            options.data_dir = data_dir;
            options.now = driver::parse_utc(r.value("now", ""));
            options.local_seconds = driver::parse_time_of_day(r.value("local_time", ""));
            options.locale = r.value("locale", "en");
            sim = std::make_unique<driver::Driver>(options);
            answer.clear();
            return sim->ok();
        }
        if (!sim) return false;
        if (command.is_object() && command.contains("bot")) {
            answer = bot(command["bot"].value("moons", 0), command["bot"].value("build", true)).dump();
            return true;
        }
        answer = sim->handle_line(line);
        return true;
    }

    Json bot(int moons, bool build) {
        bench::Bot bot(sim->session());
        bot.build = build;
        const GameRecord* game = sim->session().data.game();
        bench::BotOutcome out = bot.play(game != nullptr ? game->turn + moons : 0);
        return Json{{"result", out.result},
                    {"ended", out.ended},
                    {"turn", out.turn},
                    {"frames", out.frames},
                    {"explored", out.explored},
                    {"built", out.built},
                    {"vegvisirs_used", out.vegvisirs_used},
                    {"winters", out.winters}};
    }

    std::string state() { return sim->handle_line(R"({"op": "state"})"); }
};

}  // namespace hx::test
