#pragma once
// Choices made before SDL starts, so that nothing slow or fallible stands between exec and the first
// frame: no session bus started on our behalf, no OpenGL emulated in software where SDL's own
// software renderer does the same job without loading a shader compiler.
#include <optional>
#include <string>

namespace hx::engine {

// The session bus address to set, if any. `current` is DBUS_SESSION_BUS_ADDRESS (null when unset).
// With no address and no bus socket in the runtime folder, libdbus would fork dbus-launch to start a
// bus for us (SDL asks for one to keep the screen saver off and for input methods); "disabled:" makes
// that ask fail at once instead.
std::optional<std::string> session_bus_override(const char* current, bool runtime_bus_exists);

// The render driver to ask SDL for, if any. `hint` is SDL_RENDER_DRIVER as the user set it (null when
// unset); with none, a machine without a GPU device gets the software renderer, since its OpenGL would
// be a software emulation that costs far more to start and to hold in memory.
std::optional<std::string> render_driver_override(const char* hint, bool has_gpu_device);

// Whether the machine has a GPU device the user may open (a DRM render or card node, or NVIDIA's).
bool has_gpu_device();

// Applies both to the process environment and SDL's hints. Call before SDL_Init.
void prepare_startup_environment();

}  // namespace hx::engine
