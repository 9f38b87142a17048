#pragma once
// The music: title and saga music on the title player, and inside a settlement the region's summer
// track crossfading through the bridge into winter, into the toll music, into its noise variant when
// the toll is rolled and back to summer. All fades run on the audio engine's shared timeline; each
// step of a crossfade waits for the fades under way, as a continuation.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/audio.h"
#include "core/signal.h"
#include "engine/audio/audio_engine.h"

namespace hx {
class Logic;
}

namespace hx::game {

class Music final : public hx::Music {
  public:
    static constexpr double SILENT_DB = -80;
    static constexpr double TITLE_FADE = 0.7;
    static constexpr double TOLL_FADE = 1.0;
    static constexpr double NOISE_FADE = 0.5;

    enum Slot {
        SUMMER_PLAYER = 0,
        WINTER_PLAYER = 1,
        TITLE_PLAYER,
        BRIDGE_PLAYER,
        TOLL_PLAYER,
        NOISE_PLAYER
    };

    // Creates the six players, takes the crossfade time from the bridge, follows logic's screens and
    // starts the title music.
    Music(engine::AudioEngine& audio, Logic& logic, const std::filesystem::path& asset_dir);
    ~Music() override;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    void fade_to_winter() override;
    void fade_to_toll() override;
    void fade_to_noise() override;
    void fade_to_summer() override;
    // Mutes the bus "Music" (the settlement-over overlay).
    void set_muted(bool muted) override;

    const engine::Player& player(Slot slot) const { return *players_[slot]; }
    // "title", "saga" or "" for none.
    const std::string& title_track() const { return title_track_; }
    // Half the bridge's length, in seconds.
    double crossfade_time() const { return crossfade_; }
    // Where the season player of SUMMER or WINTER resumes; carried from one settlement to the next.
    double remembered_position(int season) const { return remembered_[season == 1 ? 1 : 0]; }

  private:
    using Sound = std::shared_ptr<const engine::Sound>;
    engine::Player& at(Slot slot) { return *players_[slot]; }
    void on_screen_changed(const std::string& key);
    void play_title_track(const std::string& name, const Sound& track);
    void enter_settlement();
    // Runs fn when the fades under way have ended, unless the Music is gone by then.
    template <class F>
    void then(F fn);
    void fade_in(Slot slot, double seconds);
    void fade_out(Slot slot, double seconds);
    void start_silent(Slot slot, double from);
    void remember(Slot season);
    Sound load(std::string_view name) const;

    engine::AudioEngine& audio_;
    Logic& logic_;
    std::filesystem::path asset_dir_;
    std::array<engine::Player*, 6> players_{};
    Sound title_, saga_, winter_, bridge_, toll_, noise_;
    std::string title_track_;
    std::string title_request_;  // the title track asked for last; "" once a settlement took over
    double crossfade_ = 0;
    std::array<double, 2> remembered_{0, 0};
    // Each screen's music request counts up: a sequence still waiting from before starts no player of
    // its own once the screens have moved on (it only stops and remembers).
    std::uint64_t epoch_ = 0;
    Connection screen_watch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hx::game
