/*
 * Works out filter coefficients and fills the wavetables for the synthesiser; setting a filter
 * changes its coefficients but keeps its running state, so it can be retuned while it sounds.
 */
#include "dsp.h"

#include <algorithm>

namespace skald {

namespace {
struct Coeffs {
    double w, cw, alpha;
};
// Holds the frequency between 10 and 19845 Hz, below half the sample rate, and q at 0.05 or more,
// so that alpha stays finite and positive.
Coeffs prepare(double hz, double q) {
    double w = 2 * PI * std::clamp(hz, 10.0, RATE * 0.45) / RATE;
    return {w, std::cos(w), std::sin(w) / (2 * std::max(q, 0.05))};
}
}  // namespace

void Biquad::bandpass(double hz, double q) {
    auto [w, cw, alpha] = prepare(hz, q);
    double a0 = 1 + alpha;
    b0 = alpha / a0;
    b1 = 0;
    b2 = -alpha / a0;
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
}

void Biquad::lowpass(double hz, double q) {
    auto [w, cw, alpha] = prepare(hz, q);
    double a0 = 1 + alpha;
    b0 = (1 - cw) / 2 / a0;
    b1 = (1 - cw) / a0;
    b2 = b0;
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
}

void Biquad::highpass(double hz, double q) {
    auto [w, cw, alpha] = prepare(hz, q);
    double a0 = 1 + alpha;
    b0 = (1 + cw) / 2 / a0;
    b1 = -(1 + cw) / a0;
    b2 = b0;
    a1 = -2 * cw / a0;
    a2 = (1 - alpha) / a0;
}

Wavetable::Wavetable(const std::vector<double>& amps) : table_(SIZE + 1, 0.0) {
    double peak = 0;
    for (int i = 0; i < SIZE; ++i) {
        double v = 0;
        for (std::size_t n = 0; n < amps.size(); ++n)
            v += amps[n] * std::sin(2 * PI * static_cast<double>(n + 1) * i / SIZE);
        table_[i] = v;
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0)
        for (double& v : table_) v /= peak;
    // The extra last entry repeats the first, so interpolation at the end of the cycle needs no
    // wrap.
    table_[SIZE] = table_[0];
}

std::vector<double> saw_harmonics(int n, double tilt_db, double odd_boost) {
    std::vector<double> amps;
    for (int k = 1; k <= n; ++k) {
        // With a tilt of 3 dB, harmonic 4 is two octaves up and gets 0.25 * 0.5 = 0.125.
        double a = 1.0 / k * std::pow(10.0, -tilt_db * std::log2(k) / 20.0);
        if (k % 2 == 1) a *= odd_boost;
        amps.push_back(a);
    }
    return amps;
}

}  // namespace skald
