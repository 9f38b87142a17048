/*
 * Renders a single note into a mono buffer, with one recipe per kind of instrument. Sustained
 * kinds run oscillators or noise through filters and follow an envelope over the held length plus
 * release. Struck kinds add up decaying partials and a short noise burst, and the plucked string
 * circulates noise in a delay line; their length comes from their decay settings, not from the
 * note's duration. The caller's noise source is advanced by each draw, so changing the number or
 * order of draws alters this note and those rendered after it from the same source.
 */
#include "instruments.h"

#include <algorithm>
#include <memory>

namespace skald {

namespace {

// Negative times count as zero, and the extra sample means that a buffer is never empty.
std::size_t samples(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * RATE) + 1;
}

// A few-millisecond fade at both ends: every voice starts and ends at zero.
void taper(std::vector<double>& out, double in_s = 0.002, double out_s = 0.01) {
    // Fades longer than the buffer are cut to its size. In a very short buffer the two may overlap
    // and multiply.
    auto a = std::min(out.size(), static_cast<std::size_t>(in_s * RATE));
    auto b = std::min(out.size(), static_cast<std::size_t>(out_s * RATE));
    for (std::size_t i = 0; i < a; ++i) out[i] *= static_cast<double>(i) / a;
    for (std::size_t i = 0; i < b; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / b;
}

// Builds a table on first use and shares it between notes. The unique_ptr keeps the table in place
// as the map grows, so the reference stays valid. Nothing locks the map, so notes must be rendered
// on one thread.
const Wavetable& table_for(int kind, int harmonics) {
    static std::map<std::pair<int, int>, std::unique_ptr<Wavetable>> cache;
    auto& slot = cache[{kind, harmonics}];
    if (!slot) {
        std::vector<double> amps;
        switch (kind) {
            case 0:  // bowed string: a bright saw with a little odd-harmonic hollowness
                amps = saw_harmonics(harmonics, 1.5, 1.25);
                break;
            case 1:  // bone flute: nearly a sine, a breathy second and third
                amps = {1.0, 0.22, 0.11, 0.045, 0.02, 0.01};
                // High notes keep fewer of the six partials, so that none passes the limit set by
                // harmonics_below.
                amps.resize(std::min<std::size_t>(amps.size(), static_cast<std::size_t>(harmonics)));
                break;
            case 2:  // voices: a soft saw that the formants shape
                amps = saw_harmonics(harmonics, 3.0);
                break;
            default:  // horn: strong low harmonics
                amps = saw_harmonics(harmonics, 4.5, 0.8);
                break;
        }
        slot = std::make_unique<Wavetable>(amps);
    }
    return *slot;
}

// Counts the harmonics that fit under `top`, which keeps the table from folding back as false
// tones. 440 Hz gives 36; 100 Hz would give 160 and is held at 48.
int harmonics_below(double freq, double top = 16000) {
    return std::clamp(static_cast<int>(top / std::max(freq, 20.0)), 1, 48);
}

// Karplus-Strong string: a noise burst circulating in a tuned delay line whose loop filter darkens
// and damps it; two strings a few cents apart give the lyre's shimmer.
std::vector<double> pluck(const Instrument& in, const Note& n, Noise& noise) {
    // Higher strings die away sooner: at 440 Hz the default 3 s shrinks to about 2.35 s.
    double decay = in.param("decay", 3.0) * std::pow(220.0 / n.freq, 0.35);
    double ring = std::min(in.param("ring", 4.0), decay * 1.2);
    double bright = std::clamp(in.param("bright", 0.5) * (0.6 + 0.5 * n.vel), 0.05, 0.98);
    std::vector<double> out(samples(ring + 0.05), 0.0);
    for (int string = 0; string < 2; ++string) {
        double f = n.freq * cents(string == 0 ? -in.param("detune", 2.5) : in.param("detune", 2.5));
        double period = RATE / f;
        // The loop filter (a weighted two-tap average) delays by the older tap's weight; an all-pass
        // tunes the rest.
        double s = 0.5 + 0.45 * (1 - bright);  // weight of the older tap: more is darker
        // Taking off 0.1 before rounding down leaves frac between 0.1 and 1.1, where the all-pass
        // coefficient stays well inside ±1. At 220 Hz with s = 0.70 the period of 200.45 splits
        // into 199 samples, 0.70 for the filter and 0.75 for the all-pass. The pitch must be low
        // enough to leave at least one sample in the line.
        auto len = static_cast<std::size_t>(std::floor(period - s - 0.1));
        double frac = period - s - static_cast<double>(len);
        double c = (1 - frac) / (1 + frac);
        // The loss per round trip that brings the string down by 60 dB after `decay` seconds. A
        // decay of 2 s at 200 Hz is 400 trips, so g is about 0.983.
        double g = std::pow(0.001, 1.0 / (decay * f));
        std::vector<double> line(len, 0.0);
        OnePole colour;
        colour.set(800 + 9000 * bright * bright);
        auto pos = static_cast<std::size_t>(len * in.param("position", 0.18));
        std::vector<double> burst(len);
        for (auto& v : burst) v = colour.lp(noise.white());
        // Subtracting a copy delayed by the plucking position weakens the harmonics that have a
        // node there, as on a real string. At 0.18 of 199 samples the delay is 35.
        for (std::size_t i = 0; i < len; ++i) line[i] = burst[i] - (i >= pos ? burst[i - pos] : 0.0);
        double prev = 0, ap_x = 0, ap_y = 0;
        std::size_t idx = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double x = line[idx];
            double avg = g * ((1 - s) * x + s * prev);
            prev = x;
            double y = c * avg + ap_x - c * ap_y;  // first-order all-pass
            ap_x = avg;
            ap_y = y;
            // The filtered sample goes back into the slot just read, so it returns after a full
            // trip round the line.
            line[idx] = y;
            idx = (idx + 1) % len;
            out[i] += 0.5 * x;
        }
    }
    // A touch of the wooden body: two low resonances under the strings.
    Biquad body1, body2;
    body1.bandpass(in.param("body", 260), 3.0);
    body2.bandpass(in.param("body", 260) * 2.3, 4.0);
    // Both resonances are fed the dry sample and added to it, so the string itself stays in front.
    for (double& v : out) v = v + 0.35 * body1.run(v) + 0.2 * body2.run(v);
    // The buffer may end while the string still sounds, so up to 0.4 s is faded out before the
    // short taper.
    double fade = std::min(0.4, ring * 0.3);
    auto fs = static_cast<std::size_t>(fade * RATE);
    for (std::size_t i = 0; i < fs && i < out.size(); ++i) {
        double r = static_cast<double>(i) / fs;
        out[out.size() - 1 - i] *= r * r;
    }
    taper(out, 0.0005, 0.01);
    for (double& v : out) v *= 0.9 * (0.35 + 0.65 * n.vel);
    return out;
}

// Returns a factor for the frequency. The depth is zero until `delay` and full 0.6 s later, so
// with a delay of 0.35 it is at half by 0.65 s.
double vibrato(double t, double rate, double depth_cents, double delay, double phase) {
    double ramp = std::clamp((t - delay) / 0.6, 0.0, 1.0);
    return cents(depth_cents * ramp * std::sin(2 * PI * rate * t + phase));
}

// Bowed string (a drone or a tagelharpa-like lead): detuned saw oscillators with bow noise and
// pressure wobble, a body's two formants and a slow vibrato.
std::vector<double> bowed(const Instrument& in, const Note& n, Noise& noise) {
    double attack = in.param("attack", 0.25), release = in.param("release", 0.6);
    std::vector<double> out(samples(n.dur + release), 0.0);
    const Wavetable& wt = table_for(0, harmonics_below(n.freq, 12000));
    double detune = in.param("detune", 5), vib = in.param("vibrato", 8), vib_rate = in.param("rate", 4.8);
    // Random starting points keep the three saws from lining up at the onset.
    double phases[3] = {noise.uniform(), noise.uniform(), noise.uniform()};
    // The offsets are uneven so that the pairs beat at different speeds: with the default 5 they
    // lie 5, 3.5 and 8.5 cents apart.
    double spread[3] = {0, -detune, detune * 0.7};
    double vib_phase = noise.range(0, 2 * PI);
    Drift pressure(noise.next(), 3.0);
    Biquad bow_band;
    bow_band.bandpass(2500, 0.9);
    Biquad f1, f2;
    f1.bandpass(in.param("formant", 420), 1.6);
    f2.bandpass(in.param("formant", 420) * 2.7, 2.2);
    Biquad tone;
    // Playing harder opens the filter: 2600 becomes 3120 Hz at full velocity and 2340 at half.
    tone.lowpass(in.param("cutoff", 2600) * (0.6 + 0.6 * n.vel), 0.7);
    double bow = in.param("bow", 0.08);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double env = ar_envelope(t, n.dur, attack, release);
        // Past the release there is nothing left to compute, and the rest of the buffer is already
        // zero. The time test keeps the zero at the very start of the attack from ending the note.
        if (env <= 0 && t > n.dur) break;
        double v = vibrato(t, vib_rate, vib, 0.35, vib_phase);
        double s = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += n.freq * v * cents(spread[k]) / RATE;
            // One subtraction is enough because the phase moves by less than a cycle per sample.
            if (phases[k] >= 1) phases[k] -= 1;
            s += wt.at(phases[k]);
        }
        s /= 3;
        // The same wobble drives the tone and the bow noise, so both swell as if under one bow.
        double p = 1 + 0.08 * pressure.next();
        s = tone.run(s) * p;
        s = 0.6 * s + 0.9 * f1.run(s) + 0.5 * f2.run(s);
        s += bow * bow_band.run(noise.white()) * (0.5 + 0.5 * p);
        out[i] = s * env * (0.3 + 0.7 * n.vel);
    }
    taper(out, 0.003, 0.01);
    return out;
}

// Bone flute: an almost pure tone scooping up into pitch, with a breath chiff at the onset, breath
// noise around its pitch and a vibrato that comes in late.
std::vector<double> flute(const Instrument& in, const Note& n, Noise& noise) {
    double attack = in.param("attack", 0.07), release = in.param("release", 0.18);
    std::vector<double> out(samples(n.dur + release), 0.0);
    const Wavetable& wt = table_for(1, harmonics_below(n.freq));
    double phase = 0, vib_phase = noise.range(0, 2 * PI);
    double breath = in.param("breath", 0.12);
    Svf air, air2;
    OnePole air_lp;
    air_lp.set(5000);
    Biquad chiff;
    chiff.highpass(3000, 0.7);
    Drift wobble(noise.next(), 2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double env = ar_envelope(t, n.dur, attack, release);
        // Starts 35 cents flat and closes in on the pitch, with about 13 cents left after 50 ms.
        double scoop = cents(-35 * std::exp(-t / 0.05));
        double v = vibrato(t, in.param("rate", 5.4), in.param("vibrato", 14), 0.3, vib_phase);
        double f = n.freq * scoop * v * cents(3 * wobble.next());
        phase += f / RATE;
        if (phase >= 1) phase -= 1;
        double tone = wt.at(phase);
        // The breath is centred an octave above the note and follows its scoop and vibrato, so it
        // seems to belong to the tone.
        double hiss = 2.5 * air2.run(air.run(air_lp.lp(noise.white()), f * 2, 1.5), f * 2, 1.5);
        // The chiff has its own 25 ms decay on top of the envelope and is not scaled by `breath`.
        double ch = chiff.run(noise.white()) * std::exp(-t / 0.025) * 0.35;
        out[i] = (tone * (1 - breath) + hiss * breath + ch) * env * (0.35 + 0.65 * n.vel);
    }
    taper(out, 0.002, 0.01);
    return out;
}

// Low voices or a pad: four detuned voices through vowel formants, slow to swell.
std::vector<double> voices(const Instrument& in, const Note& n, Noise& noise) {
    double attack = in.param("attack", 1.2), release = in.param("release", 1.5);
    std::vector<double> out(samples(n.dur + release), 0.0);
    const Wavetable& wt = table_for(2, harmonics_below(n.freq, 9000));
    constexpr int N = 4;
    double ph[N], vp[N], det[N];
    for (int k = 0; k < N; ++k) {
        ph[k] = noise.uniform();
        vp[k] = noise.range(0, 2 * PI);
        // A random offset per voice, up to `detune` cents either way, makes each note a slightly
        // different choir.
        det[k] = noise.range(-1, 1) * in.param("detune", 9);
    }
    // 0 is "oo", 1 "oh", 2 "ah": the formants slide between them.
    double vowel = std::clamp(in.param("vowel", 1.0), 0.0, 2.0);
    const double table[3][3] = {{320, 700, 2500}, {450, 800, 2830}, {700, 1150, 2600}};
    auto lerp = [&](int f) {
        // Stopping at 1.999 keeps a + 1 inside the table. A vowel of 2 still gives a = 1 and w =
        // 1, the last row exactly, and 0.5 puts the first formant midway at 385 Hz.
        int a = static_cast<int>(std::min(vowel, 1.999));
        double w = vowel - a;
        return table[a][f] * (1 - w) + table[a + 1][f] * w;
    };
    Biquad fm[3];
    fm[0].bandpass(lerp(0), 2.5);
    fm[1].bandpass(lerp(1), 3.0);
    fm[2].bandpass(lerp(2), 4.0);
    Svf breath;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double env = ar_envelope(t, n.dur, attack, release);
        double s = 0;
        for (int k = 0; k < N; ++k) {
            // The voices run at 4.3, 4.6, 4.9 and 5.2 Hz, so their vibratos drift apart instead of
            // pulsing together.
            double f = n.freq * cents(det[k]) * vibrato(t, 4.3 + 0.3 * k, 10, 0.5, vp[k]);
            ph[k] += f / RATE;
            if (ph[k] >= 1) ph[k] -= 1;
            s += wt.at(ph[k]);
        }
        s /= N;
        // A quarter of the unfiltered sound is kept so that notes far from the formants do not
        // vanish.
        double shaped = 0.25 * s + 1.2 * fm[0].run(s) + 0.8 * fm[1].run(s) + 0.25 * fm[2].run(s);
        shaped += 0.03 * breath.run(noise.white(), 1200, 0.8);
        out[i] = shaped * env * (0.35 + 0.65 * n.vel);
    }
    taper(out, 0.003, 0.01);
    return out;
}

// Sum of exponentially decaying partials: a membrane, a bell or a knock, by their ratios.
struct Partial {
    // ratio multiplies the note's frequency. decay is the time in seconds to fall to about 37 %
    // and must be above zero.
    double ratio, amp, decay;
};
std::vector<double> modal(const std::vector<Partial>& parts, double freq, double length, double glide,
                          Noise& noise) {
    std::vector<double> out(samples(length), 0.0);
    for (const auto& p : parts) {
        // Drawn before the skip below, so a partial that is too high still uses up its random
        // number and the later draws stay the same.
        double phase = noise.range(0, 0.25);
        double f0 = freq * p.ratio;
        if (f0 > RATE * 0.45) continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / RATE;
            double e = std::exp(-t / p.decay);
            // Stops this partial after roughly nine decay times, when it can no longer be heard.
            if (e < 1e-4) break;
            // glide is the starting excess in pitch: 0.12 begins 12 % sharp and settles with a 30
            // ms time constant.
            double f = f0 * (1 + glide * std::exp(-t / 0.03));
            phase += f / RATE;
            out[i] += p.amp * e * std::sin(2 * PI * phase);
        }
    }
    return out;
}

// Frame drum or low drum: membrane modes that drop in pitch as the skin settles, a slap of skin noise
// and a soft thump.
std::vector<double> drum(const Instrument& in, const Note& n, Noise& noise) {
    double decay = in.param("decay", 0.35);
    double v = n.vel;
    // Velocity scales the upper modes but not the fundamental, so a soft stroke sounds rounder as
    // well as quieter once the final gain is applied.
    std::vector<Partial> parts{{1.0, 1.0, decay},
                               {1.59, 0.45 * v, decay * 0.55},
                               {2.14, 0.3 * v, decay * 0.4},
                               {2.30, 0.22 * v, decay * 0.35},
                               {2.65, 0.15 * v, decay * 0.3},
                               {2.92, 0.1 * v, decay * 0.25}};
    // Seven decay times bring the fundamental to about 0.1 %, 2.45 s for the default.
    auto out = modal(parts, n.freq, decay * 7, in.param("glide", 0.12), noise);
    Biquad slap;
    slap.bandpass(in.param("slap_hz", 1400) * (0.8 + 0.4 * v), 1.1);
    double slap_amt = in.param("slap", 0.5);
    // The slap fades with a 12 ms time constant, so little is lost by stopping at 80 ms.
    for (std::size_t i = 0; i < out.size() && i < static_cast<std::size_t>(0.08 * RATE); ++i) {
        double t = static_cast<double>(i) / RATE;
        out[i] += slap_amt * v * slap.run(noise.white()) * std::exp(-t / 0.012) * 2.5;
    }
    taper(out, 0.0008, 0.02);
    for (double& s : out) s *= 0.25 + 0.75 * v;
    return out;
}

// A bell or a struck stone: inharmonic partials with a long hum.
std::vector<double> bell(const Instrument& in, const Note& n, Noise& noise) {
    double d = in.param("decay", 3.0);
    // The partial at half the pitch lasts longest and forms the hum, while the upper ones drop out
    // early.
    std::vector<Partial> parts{{0.5, 0.5, d * 1.6},   {1.0, 1.0, d},          {1.19, 0.55, d * 0.7},
                               {1.51, 0.4, d * 0.5},  {2.0, 0.35, d * 0.4},   {2.51, 0.2, d * 0.25},
                               {2.66, 0.15, d * 0.2}, {3.01, 0.12, d * 0.15}, {4.1, 0.08, d * 0.1}};
    // The default decay of 3 s would need 10.5 s, so `ring` cuts it to 8. The hum still sounds at
    // that point, which is why the closing taper is as long as 0.2 s.
    auto out = modal(parts, n.freq, std::min(d * 3.5, in.param("ring", 8.0)), 0.0, noise);
    Biquad strike;
    strike.highpass(2500, 0.7);
    for (std::size_t i = 0; i < out.size() && i < static_cast<std::size_t>(0.02 * RATE); ++i)
        out[i] += 0.3 * strike.run(noise.white()) * std::exp(-static_cast<double>(i) / RATE / 0.004);
    taper(out, 0.0008, 0.2);
    for (double& s : out) s *= 0.3 * (0.3 + 0.7 * n.vel);
    return out;
}

// A lur or cow horn: a brassy tone whose brightness opens with the breath.
std::vector<double> horn(const Instrument& in, const Note& n, Noise& noise) {
    double attack = in.param("attack", 0.09), release = in.param("release", 0.25);
    std::vector<double> out(samples(n.dur + release), 0.0);
    const Wavetable& wt = table_for(3, harmonics_below(n.freq, 9000));
    double phase = noise.uniform(), vp = noise.range(0, 2 * PI);
    Biquad lp;
    // No real cutoff lies near -1, so the filter is set on the first sample.
    double prev_cut = -1;
    Svf rasp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double env = ar_envelope(t, n.dur, attack, release);
        double f =
            n.freq * cents(-60 * std::exp(-t / 0.04)) * vibrato(t, 5.0, in.param("vibrato", 6), 0.25, vp);
        phase += f / RATE;
        if (phase >= 1) phase -= 1;
        // The cutoff follows the envelope: at 220 Hz and full velocity it opens from 330 to 1430
        // Hz.
        double cut = n.freq * (1.5 + 5 * env * n.vel);
        // Working out coefficients costs trigonometry, so it is done at most every 32 samples,
        // about 0.7 ms, and when the cutoff has moved by more than 1 Hz.
        if (i % 32 == 0 && std::abs(cut - prev_cut) > 1) {
            lp.lowpass(cut, 0.9);
            prev_cut = cut;
        }
        double s = lp.run(wt.at(phase));
        s += 0.02 * rasp.run(noise.white(), f * 3, 2) * env;
        out[i] = s * env * (0.35 + 0.65 * n.vel);
    }
    taper(out, 0.002, 0.01);
    return out;
}

// Filtered noise shaped in time: paper, breath, gravel, surf. `grain` breaks it into crackles.
std::vector<double> noise_hit(const Instrument& in, const Note& n, Noise& noise) {
    double attack = in.param("attack", 0.002), release = in.param("release", 0.08);
    std::vector<double> out(samples(n.dur + release), 0.0);
    double q = in.param("q", 0.9), sweep = in.param("sweep", 1.0), grain = in.param("grain", 0.0);
    double grain_rate = in.param("grain_rate", 180);
    Svf a, b;
    double crackle = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double env = ar_envelope(t, n.dur, attack, release);
        double pos = std::clamp(t / std::max(n.dur + release, 1e-3), 0.0, 1.0);
        // sweep is the factor reached at the end of the sound. At 2000 Hz a sweep of 0.5 passes
        // 1414 halfway and ends at 1000; 1 holds the pitch still.
        double hz = n.freq * std::pow(sweep, pos);
        // With grain_rate 180 about 180 samples per second start a crackle, at a level between 1 -
        // grain and 1 + 2 * grain. With no grain this draws no random number.
        if (grain > 0 && noise.uniform() < grain_rate / RATE) crackle = noise.range(1 - grain, 1 + grain * 2);
        // Slides back towards 1 by 0.4 % per sample, a time constant of about 6 ms.
        crackle += (1 - crackle) * 0.004;
        double x = noise.white();
        double s = b.run(a.run(x, hz, q), hz, q);
        out[i] = s * env * crackle * (0.3 + 0.7 * n.vel) * 1.6;
    }
    // The fade-in follows the attack but lasts at least 0.8 ms.
    taper(out, std::max(attack, 0.0008), 0.01);
    return out;
}

// Wood or stone knocked: a few damped modes and the click of the strike.
std::vector<double> knock(const Instrument& in, const Note& n, Noise& noise) {
    double d = in.param("decay", 0.06);
    // The upper modes die faster than the first, so the sound darkens quickly, as a damped block
    // does.
    std::vector<Partial> parts{
        {1.0, 1.0, d}, {2.32, 0.5, d * 0.6}, {4.25, 0.3, d * 0.4}, {6.63, 0.15, d * 0.3}};
    auto out = modal(parts, n.freq, d * 8, 0.02, noise);
    Biquad click;
    click.bandpass(in.param("click_hz", 3500), 1.2);
    // The click decays with a 1.5 ms time constant and is spent well before the 10 ms limit.
    for (std::size_t i = 0; i < out.size() && i < static_cast<std::size_t>(0.01 * RATE); ++i)
        out[i] += in.param("click", 0.6) * click.run(noise.white()) *
                  std::exp(-static_cast<double>(i) / RATE / 0.0015);
    taper(out, 0.0005, 0.01);
    for (double& s : out) s *= 0.3 + 0.7 * n.vel;
    return out;
}

}  // namespace

// Leaves `kind` untouched when the name is unknown, so the result must be checked before it is
// used.
bool kind_from_name(const std::string& name, Kind& kind) {
    static const std::map<std::string, Kind> kinds{
        {"pluck", Kind::PLUCK},   {"bowed", Kind::BOWED}, {"flute", Kind::FLUTE},
        {"voices", Kind::VOICES}, {"drum", Kind::DRUM},   {"bell", Kind::BELL},
        {"horn", Kind::HORN},     {"noise", Kind::NOISE}, {"knock", Kind::KNOCK}};
    auto it = kinds.find(name);
    if (it == kinds.end()) return false;
    kind = it->second;
    return true;
}

// A new kind needs a case here and a name in kind_from_name. Without the case it renders as an
// empty buffer.
std::vector<double> render_note(const Instrument& inst, const Note& note, Noise& noise) {
    switch (inst.kind) {
        case Kind::PLUCK:
            return pluck(inst, note, noise);
        case Kind::BOWED:
            return bowed(inst, note, noise);
        case Kind::FLUTE:
            return flute(inst, note, noise);
        case Kind::VOICES:
            return voices(inst, note, noise);
        case Kind::DRUM:
            return drum(inst, note, noise);
        case Kind::BELL:
            return bell(inst, note, noise);
        case Kind::HORN:
            return horn(inst, note, noise);
        case Kind::NOISE:
            return noise_hit(inst, note, noise);
        case Kind::KNOCK:
            return knock(inst, note, noise);
    }
    return {};
}

}  // namespace skald
