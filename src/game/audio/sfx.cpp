/*
 * Plays short effects by key on a pool of players used in turn, and one looping sound on a player
 * of its own. The constructor loads the files of every key up front, so playing only looks them
 * up. play() drops unknown keys and quick repeats, then start() runs at once or from the engine's
 * timeline after the delay.
 */
#include "game/audio/sfx.h"

#include "core/rng.h"
#include "game/audio/audio_assets.h"
#include "game/audio/sound_table.h"

namespace hx::game {

SFX::SFX(engine::AudioEngine& audio, const Clock& clock, const std::filesystem::path& asset_dir)
    : audio_(audio), clock_(clock) {
    for (auto& p : pool_) p = &audio_.create_player(engine::AudioEngine::BUS_SFX);
    loop_player_ = &audio_.create_player(engine::AudioEngine::BUS_SFX);
    loop_player_->set_loop(true);
    for (const auto& entry : sound_table()) {
        auto& list = sounds_[std::string(entry.key)];
        for (std::string_view file : entry.files) {
            std::filesystem::path path = resolve_audio_asset(asset_dir, "sfx/" + std::string(file) + ".wav");
            // A file that can't be found keeps its place in the list as null.
            list.push_back(path.empty() ? nullptr : audio_.load(path));
        }
    }
}

SFX::~SFX() {
    *alive_ = false;
    for (auto* p : pool_) p->stop();
    loop_player_->stop();
}

void SFX::set_looping(std::string_view key, bool on) {
    if (!on) {
        // Switching off a key that isn't the one looping leaves the current loop alone.
        if (key == loop_key_) {
            loop_player_->stop();
            loop_key_.clear();
        }
        return;
    }
    if (key == loop_key_ && loop_player_->is_playing()) return;
    auto found = sounds_.find(std::string(key));
    // A key without a usable first sound returns before loop_key_ changes, so a loop already
    // running goes on.
    if (found == sounds_.end() || found->second.empty() || !found->second.front()) return;
    loop_key_ = key;
    loop_player_->set_sound(found->second.front());
    loop_player_->play(0);
}

std::vector<std::shared_ptr<const engine::Sound>> SFX::sounds_of(std::string_view key) const {
    auto it = sounds_.find(std::string(key));
    return it == sounds_.end() ? std::vector<std::shared_ptr<const engine::Sound>>{} : it->second;
}

void SFX::play(std::string_view key_view, double delay) {
    std::string key(key_view);
    if (!sounds_.contains(key)) return;
    if (auto it = last_started_.find(key); it != last_started_.end()) {
        std::uint64_t now = clock_.ticks_msec();
        // The first test guards the unsigned subtraction, which would wrap to a huge number if the
        // clock had gone back.
        if (now >= it->second && now - it->second <= REPEAT_MSEC) return;
    }
    if (delay > 0) {
        // The timeline may still hold this callback after the SFX is gone; the flag is then false
        // or expired and nothing is touched.
        std::weak_ptr<bool> alive = alive_;
        audio_.timeline().after(delay, [this, alive, key] {
            if (auto a = alive.lock(); a && *a) start(key);
        });
        return;
    }
    start(key);
}

void SFX::start(const std::string& key) {
    const auto& list = sounds_.at(key);
    std::size_t pick = 0;
    if (list.size() > 1) pick = process_rng().array_random_index(list.size()).value_or(0);
    engine::Player& p = *pool_[static_cast<std::size_t>(next_)];
    // Wraps to the first player after the last, so the one reused is the one whose turn was
    // longest ago.
    next_ = (next_ + 1) % POOL_SIZE;
    // A player still sounding is cut off: its turn has come.
    p.set_sound(list[pick]);
    p.play();
    last_started_[key] = clock_.ticks_msec();
}

}  // namespace hx::game
