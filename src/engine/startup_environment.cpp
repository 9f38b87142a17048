/*
 * Fills in an environment variable and SDL hints that the user left unset. Two functions decide
 * from their arguments alone and return nothing when no change is needed;
 * prepare_startup_environment gathers the facts from the system and applies the answers.
 */
#include "engine/startup_environment.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace hx::engine {

std::optional<std::string> session_bus_override(const char* current, bool runtime_bus_exists) {
    if (current != nullptr && *current != '\0') return std::nullopt;
    if (runtime_bus_exists) return std::nullopt;
    return std::string("disabled:");
}

std::optional<std::string> render_driver_override(const char* hint, bool has_gpu_device) {
    if (hint != nullptr && *hint != '\0') return std::nullopt;
    if (has_gpu_device) return std::nullopt;
    return std::string("software");
}

bool has_gpu_device() {
    namespace fs = std::filesystem;
    // With an error code, a missing /dev/dri gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        // A node the user cannot both read and write counts as no GPU.
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) &&
            ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return ::access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

void prepare_startup_environment() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    const bool runtime_bus = runtime != nullptr && *runtime != '\0' &&
                             std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
    // The overwrite flag matters: the variable may exist but be empty, which counts as unset.
    if (auto bus = session_bus_override(std::getenv("DBUS_SESSION_BUS_ADDRESS"), runtime_bus))
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);

    if (auto driver = render_driver_override(SDL_GetHint(SDL_HINT_RENDER_DRIVER), has_gpu_device()))
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver->c_str());
    // A software renderer draws into the window's own framebuffer; left to itself SDL would first
    // open an OpenGL context just to find out whether to present that framebuffer through OpenGL.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // The hint was read again after the step above, so a software driver chosen by the user gets
    // this too, while an acceleration hint already set is kept.
    if (driver != nullptr && std::string_view(driver) == "software" &&
        SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace hx::engine
