/*
 * Plays the real game in a driver whose transport stores each posted body instead of sending it,
 * then returns those bodies. They can be copied for other players by changing the uuid and hash.
 */
#include "support/played_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "core/driver/driver.h"
#include "support/keeps_bodies.h"

namespace hx::testing {

std::vector<std::string> posted_bodies(double now,
                                       const std::function<void(driver::Driver&, const DriverLine&)>& play) {
    std::string dir = (std::filesystem::temp_directory_path() / "hexstead-played-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return {};
    std::vector<std::string> bodies;
    {
        // The inner scope destroys the driver before its data folder is removed.
        driver::Options options;
        options.data_dir = dir;
        options.now = now;
        options.local_seconds = 36000;
        options.leaderboard_url = "http://127.0.0.1:9";
        // Each transport appends to the same outer vector, which outlives the driver.
        options.make_transport = [&bodies] { return std::make_unique<KeepsBodies>(bodies); };
        driver::Driver sim(options);
        DriverLine line = [&sim](const nlohmann::json& j) {
            return nlohmann::json::parse(sim.handle_line(j.dump()), nullptr, false);
        };
        if (sim.ok()) {
            line({{"op", "skip_tutorial"}});
            play(sim, line);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return bodies;
}

// The draw is read first and sent back unchanged, so the run starts with the day's own values.
void start_todays_daily(const DriverLine& line) {
    nlohmann::json draw = line({{"op", "daily"}});
    line({{"op", "start_daily"},
          {"clan", draw["clan"]},
          {"region", draw["region"]},
          {"setup", draw["setup"]}});
}

std::string as_player(const std::string& body, int player) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return body;
    char uuid[40];
    // Player 255 becomes 000000ff-0000-4000-8000-0000000000ff.
    std::snprintf(uuid, sizeof uuid, "%08x-0000-4000-8000-%012x", player, player);
    j["uuid"] = uuid;
    if (j.contains("run") && j["run"].contains("profile")) j["run"]["profile"]["uuid"] = uuid;
    const std::string salt = j["salt"].get<std::string>();
    // The hash covers the uuid, so the old one would no longer match; the salt is kept.
    j["hash"] = salted_hash(uuid, default_leaderboard_settings().check_text, salt);
    return j.dump();
}

}  // namespace hx::testing
