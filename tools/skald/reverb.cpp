/*
 * Turns a mono send into a stereo room tail, sample by sample. Reverb::run damps and attenuates
 * the eight line outputs, mixes them back into the lines with the pre-delayed input, and sums even
 * lines to the left, odd ones to the right. reverberate keeps one Reverb for the whole buffer; its
 * state carries over, so samples must go in playing order.
 */
#include "reverb.h"

#include <cmath>

#include "dsp.h"

namespace skald {

Reverb::Reverb(double size, double decay, double damp) : pre_(static_cast<std::size_t>(0.018 * RATE), 0.0) {
    // Mutually prime lengths in milliseconds, so the echoes never pile up on one period.
    constexpr double ms[N] = {31.3, 37.9, 41.1, 47.3, 53.9, 59.1, 67.3, 73.7};
    for (int i = 0; i < N; ++i) {
        auto len = static_cast<std::size_t>(ms[i] * size * RATE / 1000);
        lines_[i].assign(std::max<std::size_t>(len, 8), 0.0);
        double seconds = static_cast<double>(lines_[i].size()) / RATE;
        // Each line falls 60 dB in `decay` seconds whatever its length: at size 1 and decay 2.2
        // the 31.3 ms line keeps about 0.906 per pass, longer ones less.
        gain_[i] = std::pow(0.001, seconds / std::max(decay, 0.1));
        lp_a_[i] = 1 - std::exp(-2 * PI * damp / RATE);
    }
}

void Reverb::run(double in, double& l, double& r) {
    // Read before write: the input comes back one full buffer later.
    double delayed = pre_[pre_pos_];
    pre_[pre_pos_] = in;
    pre_pos_ = (pre_pos_ + 1) % pre_.size();
    std::array<double, N> out{};
    double sum = 0;
    for (int i = 0; i < N; ++i) {
        double v = lines_[i][pos_[i]];
        lp_[i] += lp_a_[i] * (v - lp_[i]);
        out[i] = lp_[i] * gain_[i];
        sum += out[i];
    }
    // Householder feedback: every line feeds every other, energy kept.
    double k = 2.0 / N * sum;
    l = r = 0;
    for (int i = 0; i < N; ++i) {
        double sign = (i % 3 == 0) ? -1.0 : 1.0;
        lines_[i][pos_[i]] = out[i] - k + sign * delayed * 0.35;
        pos_[i] = (pos_[i] + 1) % lines_[i].size();
        if (i % 2 == 0)
            l += out[i] * ((i & 2) ? -1 : 1);
        else
            r += out[i] * ((i & 4) ? -1 : 1);
    }
    l *= 0.5;
    r *= 0.5;
}

Stereo reverberate(const std::vector<double>& send, double size, double decay, double damp, bool cyclic) {
    Stereo out(send.size());
    Reverb room(size, decay, damp);
    double l = 0, r = 0;
    if (cyclic && !send.empty()) {
        auto warm = std::min(send.size(), static_cast<std::size_t>((decay * 1.5 + 0.5) * RATE));
        // Only the room's state is kept from this pass; l and r are overwritten below.
        for (std::size_t i = send.size() - warm; i < send.size(); ++i) room.run(send[i], l, r);
    }
    for (std::size_t i = 0; i < send.size(); ++i) {
        room.run(send[i], l, r);
        out.l[i] = l;
        out.r[i] = r;
    }
    return out;
}

}  // namespace skald
