#include "game/audio/music.h"

#include <utility>

#include "core/config/enums.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "game/audio/audio_assets.h"
#include "game/audio/sound_table.h"

namespace hx::game {

using engine::FadeCurve;

Music::Music(engine::AudioEngine& audio, Logic& logic, const std::filesystem::path& asset_dir)
    : audio_(audio), logic_(logic), asset_dir_(asset_dir) {
    for (auto& p : players_) {
        p = &audio_.create_player(engine::AudioEngine::BUS_MUSIC);
        p->set_loop(true);
    }
    // The bridge is heard once through; its length sets the crossfades around it.
    at(BRIDGE_PLAYER).set_loop(false);
    title_ = load(MUSIC_TITLE);
    saga_ = load(MUSIC_SAGA);
    at(WINTER_PLAYER).set_sound(load(MUSIC_WINTER));
    at(BRIDGE_PLAYER).set_sound(load(MUSIC_BRIDGE));
    at(TOLL_PLAYER).set_sound(load(MUSIC_TOLL));
    at(NOISE_PLAYER).set_sound(load(MUSIC_NOISE));
    crossfade_ = at(BRIDGE_PLAYER).length() / 2;
    screen_watch_ =
        logic_.screen_changed.connect([this](const std::string& key, int) { on_screen_changed(key); });
    play_title_track("title", title_);
}

Music::~Music() {
    *alive_ = false;
    for (auto* p : players_) {
        audio_.timeline().cancel(*p);
        p->stop();
    }
}

Music::Sound Music::load(std::string_view name) const {
    std::filesystem::path path = resolve_audio_asset(asset_dir_, name);
    return path.empty() ? nullptr : audio_.load(path);
}

template <class F>
void Music::then(F fn) {
    std::weak_ptr<bool> alive = alive_;
    audio_.timeline().wait([alive, fn = std::move(fn)]() mutable {
        if (auto a = alive.lock(); a && *a) fn();
    });
}

void Music::fade_out(Slot slot, double seconds) {
    audio_.timeline().fade(at(slot), 0, SILENT_DB, seconds, FadeCurve::EASE_IN_QUAD);
}

void Music::fade_in(Slot slot, double seconds) {
    audio_.timeline().fade(at(slot), SILENT_DB, 0, seconds, FadeCurve::EASE_OUT_QUAD);
}

void Music::start_silent(Slot slot, double from) {
    audio_.timeline().cancel(at(slot));
    at(slot).set_volume_db(SILENT_DB);
    at(slot).play(from);
}

void Music::remember(Slot season) {
    // A player stopped meanwhile (by the title music) has nothing worth keeping.
    if (at(season).is_playing()) remembered_[season] = at(season).position();
}

void Music::on_screen_changed(const std::string& key) {
    if (key == "menu")
        play_title_track("title", title_);
    else if (key == "saga")
        play_title_track("saga", saga_);
    else if (key == "game")
        enter_settlement();
}

void Music::play_title_track(const std::string& name, const Sound& track) {
    // Compared with the last request, not the track now heard: going menu, saga, menu during the fade
    // must end on the title music.
    if (name == title_request_) return;
    title_request_ = name;
    std::uint64_t epoch = ++epoch_;
    // The noise player too: leaving a settlement after the toll was rolled must not keep it playing.
    for (Slot s : {BRIDGE_PLAYER, TOLL_PLAYER, NOISE_PLAYER, SUMMER_PLAYER, WINTER_PLAYER}) {
        audio_.timeline().cancel(at(s));
        at(s).stop();
    }
    // The region's track goes with its settlement: kept, every region visited would stay decoded.
    at(SUMMER_PLAYER).set_sound(nullptr);
    auto start = [this, name, track, epoch] {
        if (epoch != epoch_) return;
        engine::Player& title = at(TITLE_PLAYER);
        audio_.timeline().cancel(title);
        title.set_volume_db(0);
        title.set_sound(track);
        title.play(0);
        title_track_ = name;
    };
    if (at(TITLE_PLAYER).is_playing()) {
        // Decoded during the fade, the new track starts on time.
        audio_.prepare(track);
        audio_.timeline().fade(at(TITLE_PLAYER), 0, SILENT_DB, TITLE_FADE, FadeCurve::LINEAR);
        then(start);
    } else {
        start();
    }
}

void Music::enter_settlement() {
    title_request_.clear();
    std::uint64_t epoch = ++epoch_;
    const GameRecord* game = logic_.data.game();
    const Config::RegionRecord* region = game != nullptr ? Config::region_of(game->region) : nullptr;
    at(SUMMER_PLAYER).set_sound(region != nullptr ? load(region->music) : nullptr);
    // The season's track is decoded while the title music fades, so it starts on time; the bridge,
    // heard first at mid-year, meanwhile too.
    audio_.prepare(at(game != nullptr && game->season == WINTER ? WINTER_PLAYER : SUMMER_PLAYER).sound());
    audio_.prepare(at(BRIDGE_PLAYER).sound());
    audio_.timeline().fade(at(TITLE_PLAYER), 0, SILENT_DB, TITLE_FADE, FadeCurve::LINEAR);
    then([this, epoch] {
        if (epoch != epoch_) return;
        at(TITLE_PLAYER).stop();
        title_track_.clear();
        const GameRecord* g = logic_.data.game();
        // A settlement starts its season's track from the beginning, at full volume.
        Slot season = g != nullptr && g->season == WINTER ? WINTER_PLAYER : SUMMER_PLAYER;
        audio_.timeline().cancel(at(season));
        at(season).set_volume_db(0);
        at(season).play(0);
    });
}

void Music::fade_to_winter() {
    std::uint64_t epoch = epoch_;
    double time = crossfade_;
    // Winter comes in after the bridge, the toll at the year's end: both are decoded meanwhile.
    audio_.prepare(at(WINTER_PLAYER).sound());
    audio_.prepare(at(TOLL_PLAYER).sound());
    start_silent(BRIDGE_PLAYER, 0);
    fade_out(SUMMER_PLAYER, time);
    fade_in(BRIDGE_PLAYER, time);
    then([this, epoch, time] {
        if (epoch != epoch_) return;
        remember(SUMMER_PLAYER);
        at(SUMMER_PLAYER).stop();
        start_silent(WINTER_PLAYER, remembered_[WINTER_PLAYER]);
        fade_out(BRIDGE_PLAYER, time);
        fade_in(WINTER_PLAYER, time);
        then([this, epoch] {
            if (epoch == epoch_) at(BRIDGE_PLAYER).stop();
        });
    });
}

void Music::fade_to_toll() {
    std::uint64_t epoch = epoch_;
    audio_.prepare(at(NOISE_PLAYER).sound());
    start_silent(TOLL_PLAYER, 0);
    fade_out(WINTER_PLAYER, TOLL_FADE);
    fade_in(TOLL_PLAYER, TOLL_FADE);
    then([this, epoch] {
        if (epoch != epoch_) return;
        remember(WINTER_PLAYER);
        at(WINTER_PLAYER).stop();
    });
}

void Music::fade_to_noise() {
    std::uint64_t epoch = epoch_;
    // The noise variant runs in step with the toll music.
    start_silent(NOISE_PLAYER, at(TOLL_PLAYER).position());
    fade_out(TOLL_PLAYER, NOISE_FADE);
    fade_in(NOISE_PLAYER, NOISE_FADE);
    then([this, epoch] {
        if (epoch == epoch_) at(TOLL_PLAYER).stop();
    });
}

void Music::fade_to_summer() {
    std::uint64_t epoch = epoch_;
    double time = crossfade_ / 2;
    // The toll music is faded too should the winter end without a roll, so it never lingers.
    bool toll = at(TOLL_PLAYER).is_playing();
    start_silent(SUMMER_PLAYER, remembered_[SUMMER_PLAYER]);
    fade_out(NOISE_PLAYER, time);
    if (toll) fade_out(TOLL_PLAYER, time);
    fade_in(SUMMER_PLAYER, time);
    then([this, epoch, toll] {
        if (epoch != epoch_) return;
        at(NOISE_PLAYER).stop();
        if (toll) at(TOLL_PLAYER).stop();
    });
}

void Music::set_muted(bool muted) {
    audio_.set_bus_mute(engine::AudioEngine::BUS_MUSIC, muted);
}

}  // namespace hx::game
