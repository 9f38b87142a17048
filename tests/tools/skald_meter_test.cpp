#include <gtest/gtest.h>

#include <cmath>

#include "dsp.h"
#include "loudness.h"

namespace skald {
namespace {

Stereo sine(double hz, double amp_db, double seconds, double phase = 0) {
    Stereo s(static_cast<std::size_t>(seconds * RATE));
    double a = db_to_gain(amp_db);
    for (std::size_t i = 0; i < s.size(); ++i) s.l[i] = s.r[i] = a * std::sin(2 * PI * hz * i / RATE + phase);
    return s;
}

Stereo joined(const Stereo& a, const Stereo& b) {
    Stereo s = a;
    s.l.insert(s.l.end(), b.l.begin(), b.l.end());
    s.r.insert(s.r.end(), b.r.begin(), b.r.end());
    return s;
}

// The reference cases a loudness meter is checked against: a stereo 1 kHz sine reads its level in
// LUFS, silence and quiet passages below the gates do not count.
TEST(SkaldMeter, reads_the_reference_tones_and_gates_silence_and_quiet_passages) {
    struct Case {
        const char* what;
        Stereo signal;
        double lufs;
    } cases[] = {
        {"1 kHz at -23 dBFS", sine(1000, -23, 10), -23.0},
        {"1 kHz at -16 dBFS", sine(1000, -16, 10), -16.0},
        {"half silence", joined(sine(1000, -20, 10), Stereo(10 * RATE)), -20.0},
        {"half 20 dB quieter", joined(sine(1000, -20, 10), sine(1000, -40, 10)), -20.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(measure_loudness(c.signal).integrated, c.lufs, 0.1) << c.what;
    // A single channel counts half: a full-scale sine on the left alone is -3 LUFS.
    Stereo left = sine(1000, 0, 5);
    left.r.assign(left.size(), 0.0);
    EXPECT_NEAR(measure_loudness(left).integrated, -3.01, 0.1);
    EXPECT_LE(measure_loudness(Stereo(5 * RATE)).integrated, -150) << "silence has no loudness";
    // High frequencies weigh more than low ones.
    EXPECT_GT(measure_loudness(sine(4000, -20, 5)).integrated,
              measure_loudness(sine(100, -20, 5)).integrated + 2);
}

TEST(SkaldMeter, true_peak_finds_the_peak_between_samples) {
    // A quarter of the sample rate at 45 degrees: every sample sits 3 dB under the wave's crest.
    Stereo s = sine(RATE / 4.0, -6, 1, PI / 4);
    double sample_peak = 0;
    for (double v : s.l) sample_peak = std::max(sample_peak, std::abs(v));
    EXPECT_NEAR(gain_to_db(sample_peak), -9.0, 0.1);
    EXPECT_NEAR(true_peak_db(s), -6.0, 0.3);
    EXPECT_NEAR(true_peak_db(sine(440, -1, 1)), -1.0, 0.05);
}

TEST(SkaldMeter, dc_offset_is_the_mean) {
    Stereo s = sine(300, -10, 1);
    EXPECT_NEAR(dc_offset(s), 0.0, 1e-3);
    for (double& v : s.r) v += 0.01;
    EXPECT_NEAR(dc_offset(s), 0.01, 1e-3);
}

TEST(SkaldLimiter, holds_peaks_under_the_ceiling_and_leaves_quiet_sound_alone) {
    Noise noise(3);
    Stereo loud(2 * RATE);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        double burst = (i / 4410) % 3 == 0 ? 1.5 : 0.2;  // bursts well above full scale
        loud.l[i] = burst * noise.white();
        loud.r[i] = burst * noise.white();
    }
    for (bool cyclic : {false, true}) {
        Stereo s = loud;
        limit(s, -2, cyclic);
        EXPECT_LE(true_peak_db(s), -1.9) << cyclic;
    }
    Stereo quiet = sine(500, -12, 1);
    Stereo kept = quiet;
    limit(kept, -2, false);
    for (std::size_t i = 0; i < quiet.size(); i += 97) EXPECT_DOUBLE_EQ(kept.l[i], quiet.l[i]);
}

}  // namespace
}  // namespace skald
