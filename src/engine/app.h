#pragma once
// The window and its frame loop. One frame: pump the OS events into the tree, run the fixed steps
// that real time asks for (60 a second), the frame step, layout, build the draw list, rasterise and
// present. Works the same under a real window, Xvfb, SDL's offscreen driver and the dummy driver.
#include <memory>
#include <string>

#include "core/signal.h"
#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/renderer.h"
#include "engine/scene_tree.h"
#include "engine/sdl_input.h"
#include "engine/texture_cache.h"

struct SDL_Window;
struct SDL_Renderer;

namespace hx::engine {

struct AppConfig {
    std::string title = "Hexstead";
    bool fullscreen = true;
    int width = 1600;  // windowed size, in points
    int height = 900;
    bool vsync = true;
    Vec2 logical{1920, 1080};
};

class App {
  public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // False (with a line on the console) if no window or renderer could be made.
    bool init(const AppConfig& config);

    SceneTree& tree() { return *tree_; }
    Renderer& renderer() { return *renderer_; }
    TextureCache& textures() { return *textures_; }
    const Canvas& canvas() const { return canvas_; }
    SdlInput& input() { return *input_; }
    SDL_Window* window() const { return window_; }
    const DrawList& draw_list() const { return list_; }

    void set_fullscreen(bool on);
    bool is_fullscreen() const;
    bool has_focus() const { return focused_; }
    void set_mouse_visible(bool visible);
    void set_clear_color(Color c) { renderer_->set_clear_color(c); }

    // While suspended the frame step, fixed steps, tweens and timers stand still; events still arrive.
    void set_suspended(bool on) { suspended_ = on; }
    bool is_suspended() const { return suspended_; }

    // One frame of `delta` real seconds (negative: measure the time since the last frame). False
    // once the app is quitting.
    bool step(double delta = -1);
    // Frames until quit; returns the exit status.
    int run();
    void quit() { running_ = false; }
    bool is_running() const { return running_; }

    // After this many more frames have been drawn, saves the window to a PNG; then quits if asked.
    void screenshot_after(int frames, std::string path, bool then_quit);
    bool screenshot_saved() const { return screenshot_ok_; }
    // Off: frames run the tree and build the draw list but leave the window as it was (fast-forwarding
    // a staged scene to the moment worth a picture).
    void set_rasterising(bool on) { rasterising_ = on; }

    // Every event the OS gives, before the tree dispatches it (the input scheme tracker).
    Signal<const InputEvent&> event_observed;
    Signal<bool> focus_changed;
    Signal<bool> fullscreen_changed;
    // The window's close button or the OS asked; the app quits after the signal.
    Signal<> quit_requested;
    // Once, right after the first frames reached the screen: the moment to start what the first
    // picture does not need (controllers here, sound in the game), so none of it delays that picture.
    static constexpr int SHOWN_AFTER_FRAMES = 2;
    Signal<> picture_shown;

    // CPU time of the last frame's work before presenting, in milliseconds.
    double last_frame_ms() const { return last_frame_ms_; }

  private:
    void pump_events();
    void sync_canvas();
    void start_controllers();

    AppConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    bool sdl_started_ = false;
    Canvas canvas_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SceneTree> tree_;
    DrawList list_;
    bool running_ = false;
    bool focused_ = true;
    bool suspended_ = false;
    double fixed_accumulator_ = 0;
    std::uint64_t last_counter_ = 0;
    double last_frame_ms_ = 0;
    int screenshot_frames_ = -1;
    std::string screenshot_path_;
    bool screenshot_quit_ = false;
    bool screenshot_ok_ = false;
    int presented_ = 0;
    bool controllers_started_ = false;
    bool rasterising_ = true;
};

}  // namespace hx::engine
