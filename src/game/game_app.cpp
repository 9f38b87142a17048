#include "game/game_app.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <iostream>

#include "core/backend/backend.h"
#include "core/io/asset_dir.h"
#include "core/io/storage.h"
#include "core/rng.h"
#include "core/run/recorded_run.h"
#include "core/session.h"
#include "core/text/translation.h"
#include "core/util.h"
#include "engine/text/text_system.h"
#include "game/audio/audio_assets.h"
#include "game/audio/game_audio.h"
#include "game/controls.h"
#include "game/overlays/title_overlay.h"
#include "game/router.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"
#include "platform/curl_transport.h"
#include "platform/store_platform.h"

namespace hx::game {

namespace {
constexpr const char* TEXTS_MARKER = "i18n/en.po";
constexpr const char* PICTURES_MARKER = "tiles/compositions";

// Session owns its applier; the real one lives in the sound, which must outlive the session.
class AppliesThrough final : public SettingsApplier {
  public:
    explicit AppliesThrough(SettingsApplier& to) : to_(to) {}
    void set_locale(const std::string& locale) override { to_.set_locale(locale); }
    void set_fullscreen(bool on) override { to_.set_fullscreen(on); }
    void set_bus_volume_db(const std::string& bus, double db) override { to_.set_bus_volume_db(bus, db); }
    void set_bus_mute(const std::string& bus, bool muted) override { to_.set_bus_mute(bus, muted); }

  private:
    SettingsApplier& to_;
};
// Decoded music, a track's turned copy and the window's picture are megabytes each. Once the first
// such block is freed, glibc raises its mmap threshold past it and carves the next ones from the heap,
// where the holes they leave stay resident: an hour of settlements then held twice the memory it
// used. With the threshold fixed, each large block has its own mapping and goes back when freed.
void keep_large_blocks_in_their_own_mappings() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(GameApp::LARGE_BLOCK_BYTES));
#endif
}
}  // namespace

GameApp::GameApp() = default;

GameApp::~GameApp() {
    // The views go before the session they read, the text system's textures before the renderer.
    if (app_) {
        while (app_->tree().root()->child_count() > 0)
            app_->tree().root()->remove_child(app_->tree().root()->child(0));
    }
    router_ = nullptr;
    engine::text::set_text_system(nullptr);
    text_.reset();
    if (session_) session_->logic.backend = nullptr;
    backend_.reset();
    app_.reset();
}

std::filesystem::path GameApp::default_data_dir() {
    char* path = SDL_GetPrefPath("Hexstead", "hexstead");
    if (path == nullptr) return {};
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

bool GameApp::start(const GameOptions& options) {
    keep_large_blocks_in_their_own_mappings();
    // Without its data the game could only show an empty window: say where it looked instead.
    const AssetSearch search = asset_search();
    for (const char* marker : {TEXTS_MARKER, PICTURES_MARKER}) {
        const std::filesystem::path dir = find_asset_dir_in(search, marker);
        std::error_code ec;
        if (dir.empty() || !std::filesystem::exists(dir / marker, ec)) {
            std::cerr << missing_assets_message(search, marker) << "\n";
            return false;
        }
    }
    data_dir_ = options.data_dir ? *options.data_dir : default_data_dir();
    if (data_dir_.empty()) {
        std::cerr << "hexstead: no user data folder; give one with --data-dir\n";
        return false;
    }
    auto storage = std::make_unique<DirStorage>(data_dir_.string());
    if (!storage->ok()) {
        std::cerr << "hexstead: cannot use the data folder " << data_dir_ << "\n";
        return false;
    }
    auto platform = make_platform(build_platform_kind(), data_dir_);
    // The sound device opens and the sounds load once the first frames are up: a slow sound server
    // must not hold the window back, and until then the null players stand in.
    engine::AudioEngine::Options audio_options;
    audio_options.open_device = false;
    audio_ = std::make_unique<GameAudio>(audio_options);
    session_ = std::make_unique<Session>(std::move(storage), clock_, std::move(platform),
                                         std::make_unique<AppliesThrough>(audio_->applier()));

    transport_ = std::make_unique<CurlTransport>();
    BackendHooks hooks;
    hooks.profile = [this] { return &session_->data.profile; };
    hooks.save_profile = [this] { session_->data.save_profile(); };
    hooks.saga = [this]() -> const SagaRecord* { return session_->data.saga.get(); };
    hooks.day_string = [this] { return Util::get_day_string(clock_); };
    hooks.randi_range = [](int lo, int hi) { return process_rng().randi_range(lo, hi); };
    hooks.confirm_retry = [this](const std::string& label) {
        session_->confirm.request(ConfirmModel::label_of({label}), SCORE_RETRY_CALLER, SCORE_RETRY_METHOD,
                                  [this] { backend_->send_data(); });
    };
    hooks.log = [](const std::string& line) { std::cerr << line << "\n"; };
    hooks.run = [this](Board board) { return recorded_run(session_->data, board); };
    hooks.refused = [this](const std::string& key) {
        session_->logic.open_overlay("notice",
                                     nlohmann::ordered_json::array({refusal_notice(key), key, nullptr}));
    };
    backend_ = std::make_unique<Backend>(*transport_, default_leaderboard_settings(), std::move(hooks));
    session_->logic.backend = backend_.get();

    engine::AppConfig config;
    // A --windowed start is this run's window mode: the record says so too (the file is left as it
    // is), so the settings' toggle and the full-screen key start from the window the player sees.
    if (options.windowed) {
        session_->settings.user.video.fullscreen = false;
        audio_->applier().set_fullscreen(false);
    }
    config.fullscreen = session_->settings.user.video.fullscreen;
    config.vsync = options.vsync;
    config.width = options.width;
    config.height = options.height;
    app_ = std::make_unique<engine::App>();
    if (!app_->init(config)) return false;
    app_->set_clear_color(palette::page);
    app_->renderer().set_letterbox_color(palette::brown);
    // Pictures are rendered into the build's asset tree, which need not hold the texts.
    const std::filesystem::path assets = find_asset_dir(PICTURES_MARKER);
    app_->textures().set_root(assets.parent_path().string());

    text_ = std::make_unique<engine::text::TextSystem>();
    text_->set_renderer(app_->renderer().sdl(), app_->renderer().alive());
    text_->set_image_provider([this](std::string_view p) { return app_->textures().get(std::string(p)); });
    engine::text::set_text_system(text_.get());

    // The window follows the settings record, its one source of truth.
    audio_->applier().set_fullscreen_handler([this](bool on) { app_->set_fullscreen(on); });

    controls_ = std::make_unique<Controls>(&session_->logic);
    Controls::install_bindings(app_->tree().input_map());
    controls_->set_mouse_visible = [this](bool on) { app_->set_mouse_visible(on); };
    controls_->first_controller_name = [this] { return app_->input().controller_name(0); };
    observed_ = app_->event_observed.connect([this](const engine::InputEvent& e) { controls_->observe(e); });
    controllers_ = app_->input().controller_connection_changed.connect(
        [this](int device, bool connected) { controls_->controller_connection(device, connected); });

    RouterHooks router_hooks;
    router_hooks.suspend = [this](bool on) { app_->set_suspended(on); };
    router_hooks.quit = [this] { app_->quit(); };
    router_hooks.open_url = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    router_ =
        app_->tree().root()->make_child<ScreenRouter>(*session_, controls_.get(), std::move(router_hooks));
    ui_context().textures = &app_->textures();
    focus_ = app_->focus_changed.connect([this](bool focused) { router_->set_window_focused(focused); });
    picture_shown_ = app_->picture_shown.connect([this] { sound_wait_ = SOUND_AFTER_SECONDS; });
    router_->boot();
    if (options.skip_title)
        if (auto* title = dynamic_cast<TitleOverlay*>(router_->top_overlay())) {
            title->advance();
            title->advance();
        }
    last_counter_ = SDL_GetPerformanceCounter();
    return true;
}

bool GameApp::frame(double delta) {
    if (!app_) return false;
    const float scale = app_->canvas().scale();
    if (scale > 0 && scale != pixel_scale_) {
        pixel_scale_ = scale;
        text_->set_pixel_scale(scale);
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    double real =
        static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_counter_ = now;
    // The frame's own time: what the caller steps (a test, a recording), else the real time passed.
    const double elapsed = delta >= 0 ? delta : real;
    if (sound_wait_ >= 0) {
        sound_wait_ -= elapsed;
        if (sound_wait_ < 0) start_sound();
    }
    const bool running = app_->step(delta);
    audio_->update(elapsed);
    transport_->poll();
    session_->platform().poll();
    text_->end_frame();
    return running;
}

void GameApp::start_sound() {
    audio_->engine().open_device();
    audio_->attach(session_->logic, clock_, audio_asset_dir());
}

int GameApp::run() {
    while (frame()) {
    }
    return 0;
}

}  // namespace hx::game
