/*
 * Measures stereo audio and holds its peaks under a ceiling. For loudness, both channels are
 * filtered, their power is added and averaged over overlapping 400 ms blocks, and two gates drop
 * the quiet ones. The peak reading and the limiter share one envelope, which takes the larger
 * channel and looks between samples through a table built on first use. The limiter turns that
 * envelope into a gain curve, widens and smooths it, and only then touches the samples.
 */
#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "dsp.h"

namespace skald {

namespace {

// BS.1770's two K-weighting stages, derived for any rate from their analogue prototypes.
std::array<Biquad, 2> k_weighting(int rate) {
    std::array<Biquad, 2> k;
    {
        double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        double kk = std::tan(PI * f0 / rate), vh = std::pow(10.0, g / 20),
               vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1 + kk / q + kk * kk;
        k[0].b0 = (vh + vb * kk / q + kk * kk) / a0;
        k[0].b1 = 2 * (kk * kk - vh) / a0;
        k[0].b2 = (vh - vb * kk / q + kk * kk) / a0;
        k[0].a1 = 2 * (kk * kk - 1) / a0;
        k[0].a2 = (1 - kk / q + kk * kk) / a0;
    }
    {
        // This stage is a high-pass: the numerator 1, -2, 1 sums to zero, so a constant offset
        // dies out of the loudness reading.
        double f0 = 38.13547087602444, q = 0.5003270373238773;
        double kk = std::tan(PI * f0 / rate), a0 = 1 + kk / q + kk * kk;
        k[1].b0 = 1;
        k[1].b1 = -2;
        k[1].b2 = 1;
        k[1].a1 = 2 * (kk * kk - 1) / a0;
        k[1].a2 = (1 - kk / q + kk * kk) / a0;
    }
    return k;
}

// Interpolation taps for the three points between two samples (windowed sinc, 12 taps).
struct Oversampler {
    static constexpr int HALF = 6;
    std::array<std::array<double, 2 * HALF>, 3> taps{};
    Oversampler() {
        for (int k = 1; k <= 3; ++k)
            for (int m = -HALF + 1; m <= HALF; ++m) {
                // k runs from 1 to 3, so x is never a whole number and the division by PI * x
                // never meets a zero. It stays within 5.75 either way, inside the window's
                // half-width of 6.5.
                double x = m - k / 4.0;  // distance from the sample at n+m to the point n+k/4
                double sinc = std::sin(PI * x) / (PI * x);
                double w = 0.5 + 0.5 * std::cos(PI * x / (HALF + 0.5));
                taps[k - 1][m + HALF - 1] = sinc * w;
            }
    }
    // The largest magnitude at n and the three points after it.
    template <class Get>
    double peak_after(Get&& x, long n) const {
        double best = std::abs(x(n));
        for (int k = 0; k < 3; ++k) {
            double v = 0;
            for (int m = -HALF + 1; m <= HALF; ++m) v += x(n + m) * taps[k][m + HALF - 1];
            best = std::max(best, std::abs(v));
        }
        return best;
    }
};

const Oversampler& oversampler() {
    static const Oversampler o;
    return o;
}

std::vector<double> peak_envelope(const Stereo& s, bool cyclic) {
    auto n = static_cast<long>(s.size());
    std::vector<double> peaks(s.size(), 0.0);
    for (const auto* ch : {&s.l, &s.r}) {
        const std::vector<double>& c = *ch;
        auto get = [&](long i) {
            if (i >= 0 && i < n) return c[static_cast<std::size_t>(i)];
            // The second modulo brings negative indices home: with n = 100, -1 stays -1, then
            // becomes 99.
            if (cyclic) return c[static_cast<std::size_t>(((i % n) + n) % n)];
            return 0.0;
        };
        for (long i = 0; i < n; ++i) {
            double p = oversampler().peak_after(get, i);
            peaks[static_cast<std::size_t>(i)] = std::max(peaks[static_cast<std::size_t>(i)], p);
        }
    }
    return peaks;
}

}  // namespace

Loudness measure_loudness(const Stereo& s, int rate) {
    Loudness out;
    std::vector<double> power(s.size(), 0.0);
    for (const auto* ch : {&s.l, &s.r}) {
        auto k = k_weighting(rate);
        for (std::size_t i = 0; i < ch->size(); ++i) {
            double v = k[1].run(k[0].run((*ch)[i]));
            power[i] += v * v;
        }
    }
    // At 44100 Hz a block is 17640 samples and a step 4410. Audio shorter than one block keeps
    // both readings at -200.
    auto block = static_cast<std::size_t>(0.4 * rate), step = static_cast<std::size_t>(0.1 * rate);
    if (s.size() < block) return out;
    // Running sums over 100 ms steps, four to a block.
    std::vector<double> steps;
    for (std::size_t i = 0; i + step <= s.size(); i += step) {
        double sum = 0;
        for (std::size_t j = i; j < i + step; ++j) sum += power[j];
        steps.push_back(sum);
    }
    std::vector<double> blocks;
    for (std::size_t i = 0; i + 4 <= steps.size(); ++i)
        blocks.push_back((steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) /
                         static_cast<double>(block));
    auto lufs = [](double p) { return p > 0 ? -0.691 + 10 * std::log10(p) : -200.0; };
    double sum = 0;
    int count = 0;
    for (double b : blocks) {
        out.momentary_max = std::max(out.momentary_max, lufs(b));
        if (lufs(b) > -70) sum += b, ++count;
    }
    if (count == 0) return out;
    // The mean is taken over power, not decibels. If the blocks past the first gate average -14
    // LUFS, only those above -24 count in the final figure.
    double relative = lufs(sum / count) - 10;
    sum = 0;
    count = 0;
    for (double b : blocks)
        if (lufs(b) > -70 && lufs(b) > relative) sum += b, ++count;
    out.integrated = count > 0 ? lufs(sum / count) : -200;
    return out;
}

double true_peak_db(const Stereo& s) {
    auto peaks = peak_envelope(s, false);
    double best = 0;
    for (double p : peaks) best = std::max(best, p);
    return gain_to_db(best);
}

double dc_offset(const Stereo& s) {
    if (s.size() == 0) return 0;
    double l = 0, r = 0;
    for (std::size_t i = 0; i < s.size(); ++i) l += s.l[i], r += s.r[i];
    l /= static_cast<double>(s.size());
    r /= static_cast<double>(s.size());
    return std::abs(l) > std::abs(r) ? l : r;
}

void limit(Stereo& s, double ceiling_db, bool cyclic) {
    if (s.size() == 0) return;
    double ceiling = db_to_gain(ceiling_db);
    auto peaks = peak_envelope(s, cyclic);
    std::size_t n = s.size();
    std::vector<double> want(n);
    // With a ceiling of 0.5, a peak of 0.8 asks for a gain of 0.625.
    for (std::size_t i = 0; i < n; ++i) want[i] = peaks[i] > ceiling ? ceiling / peaks[i] : 1.0;
    // The lowest gain wanted within a few milliseconds either side: the gain is down before a peak.
    auto hold = static_cast<long>(0.002 * RATE);
    auto ln = static_cast<long>(n);
    auto at = [&](long i) {
        if (cyclic) return want[static_cast<std::size_t>(((i % ln) + ln) % ln)];
        return i < 0 || i >= ln ? 1.0 : want[static_cast<std::size_t>(i)];
    };
    std::vector<double> g(n);
    // The front holds the lowest gain in reach. An older entry no lower than the new one can't be
    // the minimum again, so it is dropped, and the pass stays linear in the track's length.
    std::deque<long> window;  // indices with increasing wanted gain
    for (long i = -hold; i < ln + hold; ++i) {
        while (!window.empty() && at(window.back()) >= at(i)) window.pop_back();
        window.push_back(i);
        while (window.front() < i - 2 * hold) window.pop_front();
        // The window ends at i, so its centre lies hold samples back; the loop overruns both ends
        // to give edge samples a full window.
        long c = i - hold;
        if (c >= 0 && c < ln) g[static_cast<std::size_t>(c)] = at(window.front());
    }
    // A slow release after and a quick ramp before, twice around when the track loops.
    double rel = 1 - std::exp(-1.0 / (0.12 * RATE)), att = 1 - std::exp(-1.0 / (0.0015 * RATE));
    // The second lap starts from the gain the first one ended with, so a peak near the end still
    // holds down the start of the loop.
    int laps = cyclic ? 2 : 1;
    double cur = 1;
    for (int lap = 0; lap < laps; ++lap)
        for (std::size_t i = 0; i < n; ++i) {
            // Drops to a lower gain at once and climbs back gradually: from 0.5 it reaches about
            // 0.82 after 0.12 s. The min keeps the smoothing from rising above the gain a peak
            // needs.
            cur = std::min(g[i], cur + (1 - cur) * rel);
            g[i] = cur;
        }
    cur = 1;
    for (int lap = 0; lap < laps; ++lap)
        for (std::size_t i = n; i-- > 0;) {
            // Run from the end backwards, the same rule becomes a ramp down ahead of each peak.
            cur = std::min(g[i], cur + (1 - cur) * att);
            g[i] = cur;
        }
    for (std::size_t i = 0; i < n; ++i) s.l[i] *= g[i], s.r[i] *= g[i];
}

}  // namespace skald
