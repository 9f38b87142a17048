/*
 * Synthesises ambient noise beds, sample by sample, into a stereo buffer of fixed length. The
 * buffer starts silent and goes to the one generator that matches the kind. Continuous noise is
 * assigned to the samples while bubbles, rumble and chirps are added on top, so within a generator
 * the assigning pass has to come first. Randomness stems from the caller's seed plus fixed
 * offsets: an offset that includes the channel separates left from right, and one without it keeps
 * both sides moving together.
 */
#include "beds.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace skald {

namespace {

// Missing keys take the default, so a score states just what it changes. A key that no generator
// asks for has no effect.
double get(const std::map<std::string, double>& p, const char* key, double fallback) {
    auto it = p.find(key);
    return it == p.end() ? fallback : it->second;
}

// Wind: noise through a band-pass whose centre and level follow slow gusts.
void wind(Stereo& out, const std::map<std::string, double>& p, std::uint64_t seed) {
    double lo = get(p, "low", 250), hi = get(p, "high", 1100), gust_hz = get(p, "gust", 0.12);
    double floor = get(p, "floor", 0.25);  // how much wind blows between the gusts
    for (int ch = 0; ch < 2; ++ch) {
        auto& buf = ch == 0 ? out.l : out.r;
        Noise noise(seed + ch * 7919);
        // The gust seed leaves out the channel, so both ears swell together, while flutter differs
        // between them.
        Drift gust(seed * 3 + 1, gust_hz), flutter(seed * 5 + ch, gust_hz * 9);
        Svf band, band2;
        OnePole smooth;
        smooth.set(2);
        for (double& v : buf) {
            double g = smooth.lp(0.5 + 0.5 * gust.next());
            // Moves between the limits by ratio rather than by difference, which the ear hears as
            // even. With 250 and 1100, a gust value of 0.5 gives about 524 Hz. The clamp stops
            // flutter from leaving the range, and `low` must be above zero.
            double f = lo * std::pow(hi / lo, std::clamp(g + 0.08 * flutter.next(), 0.0, 1.0));
            // Two band-passes in a row, tuned slightly apart, fall off more steeply than one.
            double s = band2.run(band.run(noise.white(), f, 1.4), f * 1.01, 1.4);
            // The square makes gusts stand out: at g = 0.5 and floor 0.25 the level is 0.25 + 0.75
            // * 0.25 = 0.44.
            v = s * (floor + (1 - floor) * g * g) * 1.8;
        }
    }
}

// Water: a low stream of brownish noise with droplets and bubbles rising in pitch.
void water(Stereo& out, const std::map<std::string, double>& p, std::uint64_t seed) {
    double rate = get(p, "drops", 6), pitch = get(p, "pitch", 900), stream = get(p, "stream", 0.6);
    Noise noise(seed);
    for (int ch = 0; ch < 2; ++ch) {
        auto& buf = ch == 0 ? out.l : out.r;
        Noise n2(seed + 31 + ch);
        Biquad lp, hp;
        lp.lowpass(get(p, "cutoff", 700), 0.7);
        hp.highpass(90, 0.7);
        Drift swell(seed + 77 + ch, 0.2);
        // Assigns the stream; the droplets below are added to it.
        for (double& v : buf) v = stream * hp.run(lp.run(n2.white())) * (0.8 + 0.2 * swell.next()) * 1.2;
    }
    // Seconds times drops per second, so 10 s at 6 makes 60 droplets.
    auto total = static_cast<double>(out.size()) / RATE * rate;
    for (int k = 0; k < static_cast<int>(total); ++k) {
        auto at = static_cast<std::size_t>(noise.uniform() * static_cast<double>(out.size()));
        double f0 = pitch * noise.range(0.55, 1.6), len = noise.range(0.02, 0.07),
               amp = noise.range(0.05, 0.22);
        double pan = noise.uniform(), phase = 0;
        // Three decay times long, by which point the droplet has faded to about 5 %.
        auto n = static_cast<std::size_t>(len * RATE * 3);
        for (std::size_t i = 0; i < n && at + i < out.size(); ++i) {
            double t = static_cast<double>(i) / RATE;
            double f = f0 * (1 + 1.8 * t / len);  // a bubble rises as it closes
            phase += f / RATE;
            // A quarter sine over 2 ms opens the droplet without a click.
            double e = std::sin(PI * std::min(1.0, t / 0.002) / 2) * std::exp(-t / len);
            double s = amp * e * std::sin(2 * PI * phase);
            // Square roots keep the combined power constant wherever the sound sits: a pan of 0.25
            // gives 0.87 left and 0.5 right.
            out.l[at + i] += s * std::sqrt(1 - pan);
            out.r[at + i] += s * std::sqrt(pan);
        }
    }
}

// Sea: surf swelling in and drawing back, brighter at each crest, with a low roar beneath.
void sea(Stereo& out, const std::map<std::string, double>& p, std::uint64_t seed) {
    double period = get(p, "period", 8.0);
    for (int ch = 0; ch < 2; ++ch) {
        auto& buf = ch == 0 ? out.l : out.r;
        Noise noise(seed + ch * 101);
        // Same seed on both sides, so the two surfs keep one rhythm and the right channel stays 7
        // % of a cycle ahead.
        Drift wobble(seed + 9, 1.0 / period / 2);
        Svf surf;
        Biquad roar;
        roar.lowpass(180, 0.7);
        double phase = ch * 0.07;
        for (double& v : buf) {
            // The wobble stretches the period by up to a quarter either way, 6 to 10 s for the
            // default 8.
            phase += 1.0 / (period * (1 + 0.25 * wobble.next())) / RATE;
            if (phase >= 1) phase -= 1;
            // The power narrows the crest and lengthens the lull: halfway up the cosine, 0.5
            // becomes 0.18.
            double w = std::pow(0.5 - 0.5 * std::cos(2 * PI * phase), 2.5);
            double x = noise.white();
            double s = surf.run(x, 300 + 2200 * w, 0.6) * (0.1 + 0.9 * w);
            v = s * 1.4 + 0.9 * roar.run(x) * (0.5 + 0.5 * w);
        }
    }
}

// Storm: a hard wind with a howl, and thunderous rumble underneath.
void storm(Stereo& out, const std::map<std::string, double>& p, std::uint64_t seed) {
    // A storm never lets up between its gusts.
    std::map<std::string, double> w{
        {"low", 300}, {"high", 2200}, {"gust", get(p, "gust", 0.3)}, {"floor", get(p, "floor", 0.6)}};
    // Has to run first because wind overwrites the samples, while the loop below adds to them.
    wind(out, w, seed);
    for (int ch = 0; ch < 2; ++ch) {
        auto& buf = ch == 0 ? out.l : out.r;
        Noise noise(seed + 500 + ch);
        Biquad rumble;
        rumble.lowpass(120, 0.8);
        Drift surge(seed + 600, 0.15);
        Svf howl;
        Drift howl_f(seed + 700 + ch, 0.4);
        for (double& v : buf) {
            double s = surge.next();
            v += 1.6 * rumble.run(noise.white()) * (0.6 + 0.4 * s);
            // The high q leaves a narrow, whistling band that wanders between 250 and 950 Hz.
            v += 0.25 * howl.run(noise.white(), 600 + 350 * howl_f.next(), 12) * (0.5 + 0.5 * s);
        }
    }
}

// Birds: short sweeping chirps in little phrases, here and there.
void birds(Stereo& out, const std::map<std::string, double>& p, std::uint64_t seed) {
    Noise noise(seed);
    double rate = get(p, "calls", 0.4), pitch = get(p, "pitch", 3200);
    auto phrases = static_cast<int>(static_cast<double>(out.size()) / RATE * rate);
    for (int k = 0; k < phrases; ++k) {
        auto at = static_cast<std::size_t>(noise.uniform() * static_cast<double>(out.size()));
        // uniform stays below 1, so a phrase has 2 to 6 chirps.
        int chirps = 2 + static_cast<int>(noise.uniform() * 5);
        double f0 = pitch * noise.range(0.8, 1.25), pan = noise.range(0.1, 0.9),
               amp = noise.range(0.03, 0.08);
        double gap = noise.range(0.07, 0.14), len = noise.range(0.04, 0.08), bend = noise.range(-0.4, 0.5);
        for (int c = 0; c < chirps; ++c) {
            auto start = at + static_cast<std::size_t>(c * gap * RATE);
            double phase = 0;
            for (std::size_t i = 0; i < static_cast<std::size_t>(len * RATE) && start + i < out.size(); ++i) {
                // t runs from 0 to 1 over the chirp; multiplying by len again below turns it back
                // into seconds for the 40 Hz trill.
                double t = static_cast<double>(i) / RATE / len;
                double f = f0 * (1 + bend * t) * (1 + 0.04 * std::sin(2 * PI * 40 * t * len));
                phase += f / RATE;
                // The squared sine brings the chirp in from zero and back to it.
                double s = amp * std::sin(PI * t) * std::sin(PI * t) * std::sin(2 * PI * phase);
                out.l[start + i] += s * std::sqrt(1 - pan);
                out.r[start + i] += s * std::sqrt(pan);
            }
        }
    }
}

}  // namespace

bool bed_kind_exists(const std::string& kind) {
    return kind == "wind" || kind == "water" || kind == "sea" || kind == "storm" || kind == "birds";
}

Stereo render_bed(const std::string& kind, const std::map<std::string, double>& params, std::size_t n,
                  std::uint64_t seed) {
    // A kind that matches none of the names below comes back as silence, so callers can ask
    // bed_kind_exists first. A new kind has to be added in both places.
    Stereo out(n);
    if (kind == "wind") wind(out, params, seed);
    if (kind == "water") water(out, params, seed);
    if (kind == "sea") sea(out, params, seed);
    if (kind == "storm") storm(out, params, seed);
    if (kind == "birds") birds(out, params, seed);
    return out;
}

}  // namespace skald
