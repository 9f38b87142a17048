#pragma once
// The sound effects: a pool of players used in turn (a ninth effect cuts off the oldest), a random
// variant where a key has several, and a repeat of one key within 100 ms dropped so that bursts of
// clicks or appearing tiles do not pile up.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/audio.h"
#include "core/clock.h"
#include "engine/audio/audio_engine.h"

namespace hx::game {

class SFX final : public hx::Sfx {
  public:
    static constexpr int POOL_SIZE = 8;
    static constexpr std::uint64_t REPEAT_MSEC = 100;

    // Loads every sound of the table from <asset_dir>/sfx/. `clock` gives the milliseconds since start.
    SFX(engine::AudioEngine& audio, const Clock& clock, const std::filesystem::path& asset_dir);
    ~SFX() override;
    SFX(const SFX&) = delete;
    SFX& operator=(const SFX&) = delete;

    void play(std::string_view key) override { play(key, 0); }
    // On its own player, outside the pool, so that effects never cut it off.
    void set_looping(std::string_view key, bool on) override;
    const engine::Player& loop_player() const { return *loop_player_; }
    // After `delay` seconds when above 0. The repeat test is made now; the start time is noted when
    // the sound starts, so two delayed requests close together both play.
    void play(std::string_view key, double delay);

    const engine::Player& player(int index) const { return *pool_[static_cast<std::size_t>(index)]; }
    // The pool player the next effect takes.
    int next_player() const { return next_; }
    // The sound files a key can play, in table order; empty for an unknown key.
    std::vector<std::shared_ptr<const engine::Sound>> sounds_of(std::string_view key) const;

  private:
    void start(const std::string& key);

    engine::AudioEngine& audio_;
    const Clock& clock_;
    std::array<engine::Player*, POOL_SIZE> pool_{};
    int next_ = 0;
    engine::Player* loop_player_ = nullptr;
    std::string loop_key_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<const engine::Sound>>> sounds_;
    // When each key last started. A key never played is absent, so the first sound of a run always plays.
    std::unordered_map<std::string, std::uint64_t> last_started_;
    // Delayed starts check it, so none runs after the SFX is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hx::game
