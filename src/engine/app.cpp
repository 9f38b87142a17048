#include "engine/app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/startup_environment.h"

namespace hx::engine {

App::App() : tree_(std::make_unique<SceneTree>()) {}

App::~App() {
    // The tree's controls hold textures: they go before the renderer, the renderer before the window.
    tree_.reset();
    if (textures_) textures_->clear();
    textures_.reset();
    input_.reset();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_started_) {
        IMG_Quit();
        if (controllers_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool App::init(const AppConfig& config) {
    config_ = config;
    canvas_ = Canvas(config.logical);
    tree_ = std::make_unique<SceneTree>(config.logical);
    prepare_startup_environment();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
        return false;
    }
    sdl_started_ = true;
    IMG_Init(IMG_INIT_PNG);

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window larger than the screen it opens on would be cut off: shrink it, keeping its shape.
    // Drivers without a screen (benchmarks, tests) keep the size asked for.
    int width = config.width, height = config.height;
    SDL_Rect usable{};
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool screenless =
        driver != nullptr && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen");
    if (!config.fullscreen && !screenless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        const double k =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * k));
        height = std::max(1, static_cast<int>(height * k));
    }
    // A full-screen window starts at the desktop's size: without a window manager (a bare X server,
    // some kiosks) nobody resizes it afterwards, and its picture would stay at the windowed size.
    const int windowed_width = width, windowed_height = height;
    SDL_DisplayMode desktop{};
    if (config.fullscreen && !screenless && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 &&
        desktop.h > 0) {
        width = desktop.w;
        height = desktop.h;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    // Leaving full screen returns to the size asked for, not the desktop's.
    if (width != windowed_width || height != windowed_height)
        SDL_SetWindowSize(window_, windowed_width, windowed_height);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl_renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_renderer_) {
        std::fprintf(stderr, "cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    // SDL turns text input on with the window; only the text field may have it.
    SDL_StopTextInput();

    renderer_ = std::make_unique<Renderer>(sdl_renderer_);
    textures_ = std::make_unique<TextureCache>(*renderer_);
    input_ = std::make_unique<SdlInput>(canvas_);
    sync_canvas();
    // A new window may get its focus notice late; losing it later is what counts.
    focused_ = true;
    running_ = true;
    last_counter_ = SDL_GetPerformanceCounter();
    return true;
}

void App::start_controllers() {
    if (controllers_started_) return;
    controllers_started_ = true;
    // Without controller support (some headless set-ups) the game still plays by keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "no controller support: %s\n", SDL_GetError());
        return;
    }
    input_->open_controllers();
}

void App::sync_canvas() {
    if (!window_ || !sdl_renderer_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdl_renderer_, &dw, &dh) != 0) {
        dw = ww;
        dh = wh;
    }
    Vec2 window{static_cast<float>(ww), static_cast<float>(wh)},
        drawable{static_cast<float>(dw), static_cast<float>(dh)};
    if (window == canvas_.window_size() && drawable == canvas_.drawable_size()) return;
    canvas_.set_window(window, drawable);
    tree_->set_canvas_to_window(canvas_.to_window());
}

void App::set_fullscreen(bool on) {
    if (!window_ || on == is_fullscreen()) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sync_canvas();
    fullscreen_changed.emit(on);
}

bool App::is_fullscreen() const {
    return window_ &&
           (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void App::set_mouse_visible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void App::pump_events() {
    SDL_Event ev;
    std::vector<InputEvent> events;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) {
            quit_requested.emit();
            running_ = false;
            continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!focused_) {
                        focused_ = true;
                        focus_changed.emit(true);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (focused_) {
                        focused_ = false;
                        // Keys held while the window went away would otherwise stay down.
                        tree_->input_map().release_all();
                        focus_changed.emit(false);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    sync_canvas();
                    break;
                default:
                    break;
            }
            continue;
        }
        events.clear();
        input_->translate(ev, events);
        for (auto& e : events) {
            event_observed.emit(e);
            tree_->input(e);
        }
    }
}

bool App::step(double delta) {
    if (!window_) return false;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (delta < 0)
        delta = static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_counter_ = now;
    // A long stall (a debugger, a dragged window) is not fast-forwarded.
    delta = std::clamp(delta, 0.0, 0.25);

    pump_events();
    if (!running_) return false;
    sync_canvas();
    if (suspended_) {
        SDL_Delay(16);
        return running_;
    }
    std::uint64_t work_start = SDL_GetPerformanceCounter();
    fixed_accumulator_ += delta;
    int steps = 0;
    while (fixed_accumulator_ >= SceneTree::FIXED_STEP && steps < 8) {
        tree_->fixed_process(SceneTree::FIXED_STEP);
        fixed_accumulator_ -= SceneTree::FIXED_STEP;
        ++steps;
    }
    if (steps == 8) fixed_accumulator_ = 0;
    list_.set_pixel_scale(canvas_.scale());
    tree_->frame(delta, list_);
    last_frame_ms_ = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - work_start) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    if (!rasterising_) return running_;
    renderer_->render(list_, canvas_);
    if (screenshot_frames_ >= 0 && screenshot_frames_-- == 0) {
        screenshot_ok_ = renderer_->save_png(screenshot_path_);
        if (screenshot_quit_) running_ = false;
    }
    SDL_RenderPresent(sdl_renderer_);
    // The first frame may land in a window the X server has not yet exposed, so the picture is
    // sure to be up only with the second.
    if (presented_ < SHOWN_AFTER_FRAMES && ++presented_ == SHOWN_AFTER_FRAMES) {
        start_controllers();
        picture_shown.emit();
    }
    return running_;
}

int App::run() {
    while (step()) {
    }
    return 0;
}

void App::screenshot_after(int frames, std::string path, bool then_quit) {
    screenshot_frames_ = std::max(0, frames - 1);
    screenshot_path_ = std::move(path);
    screenshot_quit_ = then_quit;
}

}  // namespace hx::engine
