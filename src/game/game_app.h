#pragma once
// The whole windowed game, wired in the order its parts need each other: the user data directory,
// the store platform, the sound (before the settings, which apply their volumes as they load), the
// session (settings, records, simulation, core router), the leaderboard client, the window, the
// text system, the input scheme tracker and the root screen. `hexstead` runs one; the benchmarks
// and the window tests start one too.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/clock.h"
#include "engine/app.h"

namespace hx {
class Backend;
class Session;
class Transport;
}  // namespace hx

namespace hx::engine::text {
class TextSystem;
}

namespace hx::game {

class Controls;
class GameAudio;
class ScreenRouter;

struct GameOptions {
    bool windowed = false;
    std::optional<std::filesystem::path> data_dir;  // default: the OS's per-user folder
    bool vsync = true;
    bool skip_title = false;  // for screenshots of the menu
    int width = 1600;
    int height = 900;
};

class GameApp {
  public:
    GameApp();
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False (with a line on the console) when the data folder or the window cannot be had.
    bool start(const GameOptions& options);
    // One frame of `delta` seconds (negative: real time); false once the game is quitting.
    bool frame(double delta = -1);
    int run();

    engine::App& app() { return *app_; }
    Session& session() { return *session_; }
    ScreenRouter& router() { return *router_; }
    Controls& controls() { return *controls_; }
    GameAudio& audio() { return *audio_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }

    // The per-user folder SDL names for the game; empty when the OS gives none.
    static std::filesystem::path default_data_dir();

    // Seconds of frames (real time when the loop runs by itself) between the picture being up and the
    // sound starting: opening the device and decoding the title's track take a while, and the picture
    // must stand before they begin.
    static constexpr double SOUND_AFTER_SECONDS = 0.25;
    // Blocks from this size on are mapped on their own and given back to the system when freed.
    static constexpr std::size_t LARGE_BLOCK_BYTES = 1u << 20;

  private:
    void start_sound();

    SystemClock clock_;
    std::filesystem::path data_dir_;
    std::unique_ptr<GameAudio> audio_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::text::TextSystem> text_;
    std::unique_ptr<Controls> controls_;
    ScreenRouter* router_ = nullptr;
    float pixel_scale_ = 0;
    std::uint64_t last_counter_ = 0;
    Connection focus_;
    Connection observed_;
    Connection controllers_;
    Connection picture_shown_;
    double sound_wait_ = -1;  // below 0: not waiting
};

}  // namespace hx::game
