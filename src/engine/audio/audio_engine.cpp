#include "engine/audio/audio_engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ogg_length.h"

namespace hx::engine {

AudioEngine::AudioEngine(Options options) : options_(options) {
    buses_.push_back(std::make_unique<Bus>(std::string(BUS_MASTER), nullptr));
    const Bus* master = buses_.front().get();
    buses_.push_back(std::make_unique<Bus>(std::string(BUS_MUSIC), master));
    buses_.push_back(std::make_unique<Bus>(std::string(BUS_SFX), master));
    if (options.open_device) open_device();
}

bool AudioEngine::open_device() {
    if (open_) return true;
    // No sound card is no error: everything below runs silently with the same timing.
    if (!sdl_audio_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        sdl_audio_ = true;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    }
    if (Mix_OpenAudio(options_.frequency, AUDIO_S16SYS, 2, options_.chunk_size) != 0) return false;
    open_ = true;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    if (Mix_QuerySpec(&rate_, &format, &channels) == 0) {
        rate_ = options_.frequency;
        channels = 2;
    }
    frame_bytes_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * std::max(1, channels));
    // Players made while the device was closed keep their channels.
    Mix_AllocateChannels(std::max(8, static_cast<int>(players_.size())));
    Mix_ReserveChannels(static_cast<int>(players_.size()));
    refresh_volumes();
    return true;
}

AudioEngine::~AudioEngine() {
    // A track still decoding on its worker reads the mixer: it finishes before the mixer closes.
    for (const auto& [key, sound] : sounds_)
        if (auto held = sound.lock()) held->settle();
    *alive_ = false;
    players_.clear();
    sounds_.clear();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (sdl_audio_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

const Bus* AudioEngine::bus(std::string_view name) const {
    for (const auto& b : buses_)
        if (b->name() == name) return b.get();
    return nullptr;
}

Bus* AudioEngine::find_bus(std::string_view name) {
    for (auto& b : buses_)
        if (b->name() == name) return b.get();
    return nullptr;
}

bool AudioEngine::set_bus_volume_db(std::string_view name, double db) {
    Bus* b = find_bus(name);
    if (b == nullptr || std::isnan(db)) return false;
    b->volume_db_ = db;
    refresh_volumes();
    return true;
}

bool AudioEngine::set_bus_mute(std::string_view name, bool muted) {
    Bus* b = find_bus(name);
    if (b == nullptr) return false;
    b->muted_ = muted;
    refresh_volumes();
    return true;
}

Player& AudioEngine::create_player(std::string_view bus_name) {
    const Bus* b = bus(bus_name);
    if (b == nullptr) b = buses_.front().get();
    int channel = static_cast<int>(players_.size());
    if (open_) {
        // Every player owns its channel: none is handed out to Mix_PlayChannel(-1) callers.
        if (Mix_AllocateChannels(-1) < channel + 1) Mix_AllocateChannels(channel + 1);
        Mix_ReserveChannels(channel + 1);
    }
    players_.push_back(std::make_unique<Player>(*this, *b, channel));
    players_.back()->apply_volume();
    return *players_.back();
}

std::shared_ptr<const Sound> AudioEngine::load(const std::filesystem::path& path) {
    std::string key = path.string();
    if (auto it = sounds_.find(key); it != sounds_.end()) {
        if (auto held = it->second.lock()) return held;
        sounds_.erase(it);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::shared_ptr<Sound> sound;
    // An Ogg file tells its length from its pages: it is decoded only when it first plays, so a
    // start-up that names every track decodes only the one it plays.
    if (double seconds = ogg_vorbis_seconds(key); seconds >= 0) {
        std::weak_ptr<bool> alive = alive_;
        sound = std::make_shared<Sound>(
            key,
            [this, alive, seconds](const std::string& p) -> Sound::Job {
                if (auto a = alive.lock(); a && *a) {
                    // The mixer's format is taken now, on the main thread: the job may run on a worker.
                    const Format format{open_, frame_bytes_, rate_};
                    return [p, format] { return decode(p, format); };
                }
                return [seconds] { return Sound::Decoded{seconds, nullptr, 4, 44100, true}; };
            },
            [seconds](const std::string&) { return seconds; });
    } else {
        Sound::Decoded d = decode(key, Format{open_, frame_bytes_, rate_});
        if (!d.ok) return nullptr;
        sound = std::make_shared<Sound>(key, d.length, d.chunk, d.frame_bytes, d.rate);
    }
    sounds_.emplace(key, sound);
    return sound;
}

void AudioEngine::prepare(const std::shared_ptr<const Sound>& sound) const {
    // Decoded while the device is closed, a sound would stay silent once it opens.
    if (open_ && sound) sound->prepare();
}

std::size_t AudioEngine::live_sounds() const {
    std::size_t n = 0;
    for (const auto& [key, sound] : sounds_) n += sound.expired() ? 0 : 1;
    return n;
}

Sound::Decoded AudioEngine::decode(const std::string& path, Format format) {
    if (format.open) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) return {};
        double frames = static_cast<double>(chunk->alen / static_cast<Uint32>(format.frame_bytes));
        return {frames / format.rate, chunk, format.frame_bytes, format.rate, true};
    }
    // Silent: learn only the length, from a WAV's header and samples or an Ogg file's pages.
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        double seconds = ogg_vorbis_seconds(path);
        if (seconds < 0) return {};
        return {seconds, nullptr, 4, 44100, true};
    }
    SDL_FreeWAV(buffer);
    int frame =
        std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(spec.format)) / 8 * std::max<int>(1, spec.channels));
    double seconds = spec.freq > 0 ? static_cast<double>(length / static_cast<Uint32>(frame)) / spec.freq : 0;
    return {seconds, nullptr, frame, spec.freq, true};
}

void AudioEngine::refresh_volumes() {
    for (auto& p : players_) p->apply_volume();
}

void AudioEngine::update(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // By index: a finished notice may create players.
    for (std::size_t i = 0; i < players_.size(); ++i) players_[i]->advance(seconds);
    timeline_.update(seconds);
}

}  // namespace hx::engine
