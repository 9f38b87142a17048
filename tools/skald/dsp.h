#pragma once
// Small building blocks of the synthesiser: a seeded noise source, filters, band-limited wavetables and
// envelopes. Everything runs in double precision on plain arithmetic, so a render is the same bytes on
// every run of the same build.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace skald {

constexpr int RATE = 44100;  // the game's mixer rate: nothing is resampled on load
constexpr double PI = 3.14159265358979323846;

// xorshift64*: cheap, good enough for noise, and fixed by its seed.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (s_ == 0) s_ = 1;
    }
    std::uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double white() { return 2 * uniform() - 1; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t s_;
};

// FNV-1a: seeds from names, so reordering a score never reshuffles another part's noise.
inline std::uint64_t hash_name(std::string_view s, std::uint64_t salt = 0) {
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

inline double db_to_gain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double gain_to_db(double g) {
    return g > 0 ? 20.0 * std::log10(g) : -200.0;
}
inline double cents(double c) {
    return std::pow(2.0, c / 1200.0);
}

// One-pole low-pass, and the high-pass that is its complement.
struct OnePole {
    double a = 0, z = 0;
    void set(double hz) { a = 1 - std::exp(-2 * PI * std::min(hz, RATE * 0.49) / RATE); }
    double lp(double x) { return z += a * (x - z); }
    double hp(double x) { return x - lp(x); }
};

// RBJ biquad, transposed direct form II.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void bandpass(double hz, double q);  // 0 dB peak gain
    void lowpass(double hz, double q);
    void highpass(double hz, double q);
    double run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Chamberlin state-variable filter: cheap to retune every sample, for sweeps and gusts.
struct Svf {
    double low = 0, band = 0;
    // Returns the band-pass output; low and band hold the others.
    double run(double x, double hz, double q) {
        double f = 2 * std::sin(PI * std::min(hz, RATE / 6.5) / RATE);
        double high = x - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

// A band-limited single cycle of a sum of harmonics, read with linear interpolation.
class Wavetable {
  public:
    static constexpr int SIZE = 4096;
    // amplitude of harmonic n is amps[n-1]; harmonics above `top` are left out.
    explicit Wavetable(const std::vector<double>& amps);
    double at(double phase) const {
        double p = (phase - std::floor(phase)) * SIZE;
        auto i = static_cast<int>(p);
        double f = p - i;
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

  private:
    std::vector<double> table_;
};

// The amplitudes of a sawtooth-like spectrum with `n` harmonics, rolled off by `tilt` per octave (dB).
std::vector<double> saw_harmonics(int n, double tilt_db, double odd_boost = 1.0);

// Linear attack, exponential-feeling release; `t` seconds since the note began, `len` its held length.
inline double ar_envelope(double t, double len, double attack, double release) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    a = a * a * (3 - 2 * a);  // smooth start, so no onset clicks
    if (t <= len) return a;
    double r = (t - len) / std::max(release, 1e-4);
    if (r >= 1) return 0;
    return a * (1 - r) * (1 - r);
}

// A slowly wandering value in [-1, 1]: smoothed random steps, for gusts, bow pressure and drift.
class Drift {
  public:
    Drift(std::uint64_t seed, double hz) : noise_(seed), step_(hz / RATE) {
        a_ = noise_.white();
        b_ = noise_.white();
    }
    double next() {
        phase_ += step_;
        if (phase_ >= 1) {
            phase_ -= 1;
            a_ = b_;
            b_ = noise_.white();
        }
        double s = phase_ * phase_ * (3 - 2 * phase_);
        return a_ + (b_ - a_) * s;
    }

  private:
    Noise noise_;
    double step_, phase_ = 0, a_, b_;
};

}  // namespace skald
