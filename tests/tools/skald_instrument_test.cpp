#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "instruments.h"

namespace skald {
namespace {

// The fundamental of `s` between `from` and `to` seconds, by the autocorrelation's peak near the
// expected period, refined between samples.
double pitch_of(const std::vector<double>& s, double from, double to, double expected) {
    auto a = static_cast<std::size_t>(from * RATE), b = static_cast<std::size_t>(to * RATE);
    double period = RATE / expected;
    auto lo = static_cast<std::size_t>(period * 0.85), hi = static_cast<std::size_t>(period * 1.18);
    auto corr = [&](std::size_t lag) {
        double sum = 0;
        for (std::size_t i = a; i + lag < b; ++i) sum += s[i] * s[i + lag];
        return sum;
    };
    std::size_t best = lo;
    double best_v = corr(lo);
    for (std::size_t lag = lo + 1; lag <= hi; ++lag)
        if (double v = corr(lag); v > best_v) best_v = v, best = lag;
    double l = corr(best - 1), r = corr(best + 1);
    double shift = 0.5 * (l - r) / (l - 2 * best_v + r);
    return RATE / (static_cast<double>(best) + shift);
}

double cents_off(double got, double want) {
    return 1200 * std::log2(got / want);
}

// Every pitched instrument sounds the note it is given, so the parts of a piece are in tune with
// one another: a bright and a dark string, and the wind and bowed voices, at low and high notes.
TEST(SkaldInstruments, play_in_tune_across_their_range) {
    struct Case {
        const char* what;
        Kind kind;
        std::map<std::string, double> params;
        double from, to;  // seconds measured: past the onset, before any vibrato
    } cases[] = {
        {"bright string", Kind::PLUCK, {{"bright", 0.9}, {"detune", 0}}, 0.05, 0.3},
        {"dark string", Kind::PLUCK, {{"bright", 0.2}, {"detune", 0}}, 0.05, 0.3},
        {"bone flute", Kind::FLUTE, {{"vibrato", 0}}, 0.15, 0.4},
        {"bowed lead", Kind::BOWED, {{"vibrato", 0}, {"detune", 0}}, 0.2, 0.5},
        {"horn", Kind::HORN, {{"vibrato", 0}}, 0.2, 0.5},
    };
    for (const auto& c : cases)
        for (double hz : {110.0, 440.0, 880.0}) {
            Instrument inst{.name = c.what, .kind = c.kind, .params = c.params};
            Noise noise(7);
            auto s = render_note(inst, Note{.start = 0, .dur = 0.6, .freq = hz, .vel = 0.8}, noise);
            ASSERT_GT(s.size(), static_cast<std::size_t>(0.5 * RATE)) << c.what;
            EXPECT_NEAR(cents_off(pitch_of(s, c.from, c.to, hz), hz), 0.0, 3.0)
                << c.what << " at " << hz << " Hz";
        }
}

// Every voice starts from silence and dies away to it: no note clicks on or off.
TEST(SkaldInstruments, every_note_begins_and_ends_at_silence) {
    for (Kind kind : {Kind::PLUCK, Kind::BOWED, Kind::FLUTE, Kind::VOICES, Kind::DRUM, Kind::BELL, Kind::HORN,
                      Kind::NOISE, Kind::KNOCK}) {
        Instrument inst{.name = "x", .kind = kind};
        Noise noise(3);
        auto s = render_note(inst, Note{.start = 0, .dur = 0.3, .freq = 330, .vel = 1}, noise);
        ASSERT_GT(s.size(), 100u);
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.01) << static_cast<int>(kind) << ": the note sounds";
        EXPECT_LT(std::abs(s.front()), 1e-9) << static_cast<int>(kind);
        EXPECT_LT(std::abs(s.back()), 1e-6 * peak + 1e-9) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace skald
