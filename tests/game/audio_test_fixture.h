#pragma once
// The real mixer on SDL's dummy driver, reading the tones the build generated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_engine.h"

namespace hx::test {

inline std::filesystem::path built_audio_assets() {
#ifdef HEXSTEAD_BUILD_ASSETS
    return HEXSTEAD_BUILD_ASSETS;
#else
    return {};
#endif
}

struct AudioFixture : ::testing::Test {
    static engine::AudioEngine::Options dummy_device() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        return {};
    }
    engine::AudioEngine audio{dummy_device()};
    std::filesystem::path assets = built_audio_assets();

    void SetUp() override {
        ASSERT_TRUE(audio.is_open()) << "SDL's dummy audio driver should open";
        ASSERT_TRUE(std::filesystem::is_directory(assets / "sfx"))
            << "build the hexstead_audio_assets target";
    }
    // Frames of a sixtieth of a second, as the game loop would run them.
    void run(double seconds) {
        for (; seconds > 1e-9; seconds -= 1.0 / 60) audio.update(seconds < 1.0 / 60 ? seconds : 1.0 / 60);
    }
};

}  // namespace hx::test
