/*
 * Table tests of two startup decisions. Each takes the current setting and one fact about the
 * machine, and answers with a value to use instead or with nullopt, which leaves things as they
 * are. Null and empty both count as unset, and a setting that is present wins.
 */
#include "engine/startup_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hx::engine {
namespace {

TEST(StartupEnvironment, a_missing_session_bus_is_never_started_for_us) {
    struct Case {
        const char* current;
        bool runtime_bus;
        std::optional<std::string> expected;
    };
    // Only the first two rows, with neither an address nor a runtime bus, expect an override.
    const std::vector<Case> cases = {
        {nullptr, false, "disabled:"},
        {"", false, "disabled:"},
        {nullptr, true, std::nullopt},  // libdbus finds the bus in the runtime folder itself
        {"unix:path=/run/user/1000/bus", false, std::nullopt},
        {"unix:path=/run/user/1000/bus", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session_bus_override(c.current, c.runtime_bus), c.expected)
            << (c.current ? c.current : "(unset)") << " runtime bus " << c.runtime_bus;
}

TEST(StartupEnvironment, the_software_renderer_only_where_no_gpu_is_and_nobody_chose) {
    struct Case {
        const char* hint;
        bool gpu;
        std::optional<std::string> expected;
    };
    // The fourth row has no GPU either, yet its hint alone is enough for nullopt.
    const std::vector<Case> cases = {
        {nullptr, false, "software"},     {"", false, "software"},
        {nullptr, true, std::nullopt},    {"opengl", false, std::nullopt},  // the player's choice stands
        {"software", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render_driver_override(c.hint, c.gpu), c.expected)
            << (c.hint ? c.hint : "(unset)") << " gpu " << c.gpu;
}

}  // namespace
}  // namespace hx::engine
