#include "render.h"

#include <algorithm>
#include <cmath>

#include "loudness.h"
#include "reverb.h"

namespace skald {

namespace {

double midi_to_hz(double m) {
    return 440.0 * std::pow(2.0, (m - 69) / 12);
}

struct Placed {
    std::string inst;
    Note note;
};

void place(const Score& score, const Placement& p, double start_s, std::vector<Placed>& out) {
    const Pattern& pat = score.patterns.at(p.pattern);
    double spb = score.seconds_per_beat();
    double t = start_s;
    for (int k = 0; k < p.times; ++k)
        for (const auto& e : pat.events) {
            if (!e.rest)
                for (double m : e.midi)
                    out.push_back(
                        {pat.inst, Note{t, e.beats * spb, midi_to_hz(m + p.transpose), e.vel * p.vel}});
            t += e.beats * spb;
        }
}

std::vector<Placed> arrange(const Score& score) {
    std::vector<Placed> out;
    double bar_s = score.meter * score.seconds_per_beat();
    double t = 0;
    for (const auto& name : score.form) {
        const Section& sec = score.sections.at(name);
        for (const auto& p : sec.plays) place(score, p, t + p.at * bar_s, out);
        t += sec.bars * bar_s;
    }
    for (const auto& p : score.top_plays) place(score, p, p.at * score.seconds_per_beat(), out);
    return out;
}

void add(std::vector<double>& into, const std::vector<double>& v, std::size_t at, double gain) {
    for (std::size_t i = 0; i < v.size() && at + i < into.size(); ++i) into[at + i] += v[i] * gain;
}

// Folds what rang past the loop's end back onto its start.
void fold(std::vector<double>& v, std::size_t n) {
    for (std::size_t i = n; i < v.size(); ++i) v[i % n] += v[i];
    v.resize(n);
}

// A bed's level in dB at bar `b`, joining its points; a looping track joins the last to the first.
double bed_level(const Bed& bed, double b, double total_bars, bool loop) {
    const auto& pts = bed.levels;
    if (pts.size() == 1 || b <= pts.front().first) {
        if (!loop || pts.size() == 1) return pts.front().second;
        double span = pts.front().first + total_bars - pts.back().first;
        double w = span > 0 ? (b + total_bars - pts.back().first) / span : 0;
        return pts.back().second + (pts.front().second - pts.back().second) * w;
    }
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (b <= pts[i].first) {
            double w = (b - pts[i - 1].first) / std::max(1e-9, pts[i].first - pts[i - 1].first);
            return pts[i - 1].second + (pts[i].second - pts[i - 1].second) * w;
        }
    if (!loop) return pts.back().second;
    double span = pts.front().first + total_bars - pts.back().first;
    double w = span > 0 ? (b - pts.back().first) / span : 0;
    return pts.back().second + (pts.front().second - pts.back().second) * w;
}

// Beds are noise, so a loop's seam is an equal-power crossfade of the bed's own run-on into its start.
Stereo bed_audio(const Score& score, const Bed& bed, std::size_t n) {
    std::size_t cross = score.loop ? std::min(n / 4, static_cast<std::size_t>(3 * RATE)) : 0;
    Stereo s = render_bed(bed.kind, bed.params, n + cross, hash_name(bed.name, score.seed));
    for (std::size_t i = 0; i < cross; ++i) {
        double w = (i + 0.5) / static_cast<double>(cross);
        double a = std::sin(PI / 2 * w), b = std::cos(PI / 2 * w);
        s.l[i] = a * s.l[i] + b * s.l[n + i];
        s.r[i] = a * s.r[i] + b * s.r[n + i];
    }
    s.l.resize(n);
    s.r.resize(n);
    double bar_s = score.meter * score.seconds_per_beat();
    double total_bars = static_cast<double>(n) / RATE / bar_s;
    double gain = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 256 == 0)
            gain = db_to_gain(bed_level(bed, static_cast<double>(i) / RATE / bar_s, total_bars, score.loop));
        s.l[i] *= gain;
        s.r[i] *= gain;
    }
    return s;
}

// Second-order high-pass at 18 Hz: no DC, nothing below hearing. A loop is run twice around.
void remove_dc(Stereo& s, bool cyclic) {
    for (auto* ch : {&s.l, &s.r}) {
        Biquad hp;
        hp.highpass(18, 0.7);
        if (cyclic)
            for (std::size_t i = ch->size() - std::min(ch->size(), static_cast<std::size_t>(2 * RATE));
                 i < ch->size(); ++i)
                hp.run((*ch)[i]);
        for (double& v : *ch) v = hp.run(v);
    }
}

void scale(Stereo& s, double db) {
    double g = db_to_gain(db);
    for (std::size_t i = 0; i < s.size(); ++i) s.l[i] *= g, s.r[i] *= g;
}

double measured(const Score& score, const Stereo& s) {
    if (score.music) return measure_loudness(s).integrated;
    // An effect shorter than a block is measured as heard: in 400 ms of silence around it.
    Stereo padded = s;
    auto min = static_cast<std::size_t>(0.4 * RATE);
    if (padded.size() < min) padded.l.resize(min), padded.r.resize(min);
    return measure_loudness(padded).momentary_max;
}

// Raised-cosine fades at the ends: the first and the last sample are silent, so neither a start nor
// a loop's turn clicks.
void clean_ends(Stereo& s, double in_s, double out_s) {
    auto a = std::min(s.size() / 2, static_cast<std::size_t>(in_s * RATE));
    auto b = std::min(s.size() / 2, static_cast<std::size_t>(out_s * RATE));
    for (std::size_t i = 0; i < a; ++i) {
        double w = 0.5 - 0.5 * std::cos(PI * i / a);
        s.l[i] *= w, s.r[i] *= w;
    }
    for (std::size_t i = 0; i < b; ++i) {
        double w = 0.5 - 0.5 * std::cos(PI * i / b);
        s.l[s.size() - 1 - i] *= w, s.r[s.size() - 1 - i] *= w;
    }
}

}  // namespace

Rendered render(const Score& score, const std::string& name) {
    auto n = static_cast<std::size_t>(std::llround(score.length() * RATE));
    std::size_t full = n + static_cast<std::size_t>((score.music || score.loop ? score.tail : 0) * RATE);
    Stereo dry(full);
    std::vector<double> send(full, 0.0);
    // Seeded by the score alone: a variant of a score (the toll under the storm) plays the same notes.
    Noise jitter(score.seed ^ 0x5eedull);
    std::vector<Placed> notes = arrange(score);
    // An effect's attack comes a few milliseconds in, different for each sound: eight effects
    // started in one frame then do not stack their attacks on the same sample.
    if (!score.music && !score.loop) {
        double lead = static_cast<double>(3 + hash_name(name) % 10) / 1000.0;
        for (auto& p : notes) p.note.start += lead;
    }
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const Placed& p = notes[k];
        const Instrument& inst = score.insts.at(p.inst);
        Note note = p.note;
        note.start += jitter.white() * score.humanize / 1000;
        note.vel = std::clamp(note.vel * (1 + 0.06 * jitter.white() * (score.humanize > 0)), 0.05, 1.0);
        Noise noise(hash_name(p.inst, score.seed * 1000003 + k));
        auto sound = render_note(inst, note, noise);
        auto at = static_cast<std::size_t>(std::max(0.0, note.start) * RATE);
        // Each instrument sits at its place in the stereo field and sends to the room.
        double g = db_to_gain(inst.param("gain", 0));
        double pan = std::clamp(inst.param("pan", 0), -1.0, 1.0);
        add(dry.l, sound, at, g * std::cos((pan + 1) * PI / 4) * std::sqrt(2.0));
        add(dry.r, sound, at, g * std::sin((pan + 1) * PI / 4) * std::sqrt(2.0));
        add(send, sound, at, g * inst.param("verb", 0.3));
    }
    if (score.loop) {
        fold(dry.l, n);
        fold(dry.r, n);
        fold(send, n);
    } else {
        n = full;
    }
    for (const Bed& bed : score.beds) {
        Stereo b = bed_audio(score, bed, n);
        for (std::size_t j = 0; j < n; ++j) {
            dry.l[j] += b.l[j];
            dry.r[j] += b.r[j];
            send[j] += (b.l[j] + b.r[j]) * 0.5 * bed.verb;
        }
    }
    Stereo wet = reverberate(send, score.room_size, score.room_decay, score.room_damp, score.loop);
    Stereo out(n);
    for (std::size_t j = 0; j < n; ++j) {
        out.l[j] = dry.l[j] + wet.l[j] * score.room_wet;
        out.r[j] = dry.r[j] + wet.r[j] * score.room_wet;
    }
    // The long tracks hold several buffers of minutes each: let go of those no longer needed.
    dry = Stereo();
    wet = Stereo();
    send = std::vector<double>();
    remove_dc(out, score.loop);
    // A piece heard once through (the bridge) dies away; an effect only loses its last hiss.
    if (!score.loop) clean_ends(out, score.music ? 0.01 : 0.0005, score.music ? 1.0 : 0.03);
    // Level, limit, and again: the limiter takes a little loudness off the loud parts.
    for (int pass = 0; pass < 5; ++pass) {
        double err = score.level - measured(score, out);
        if (err < -150) break;
        scale(out, err);
        limit(out, score.ceiling, score.loop);
        if (std::abs(score.level - measured(score, out)) < 0.05) break;
    }
    if (score.loop) clean_ends(out, 0.012, 0.012);
    Rendered r;
    r.pcm = quantize(out, hash_name(name, score.seed));
    r.audio = std::move(out);
    return r;
}

std::vector<std::int16_t> quantize(const Stereo& s, std::uint64_t seed) {
    Noise noise(seed);
    std::vector<std::int16_t> pcm(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        for (int ch = 0; ch < 2; ++ch) {
            double v = (ch == 0 ? s.l[i] : s.r[i]) * 32767.0;
            // Silence stays exactly silent: the ends of every file are true zeros.
            if (v != 0) v += noise.uniform() - noise.uniform();
            pcm[2 * i + ch] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32767L, 32767L));
        }
    return pcm;
}

}  // namespace skald
