/*
 * Converts between decibels and linear amplitude, and multiplies gains up the parent chain.
 */
#include "engine/audio/bus.h"

#include <cmath>
#include <limits>

namespace hx::engine {

double db_to_gain(double db) {
    if (std::isnan(db) || db <= -200) return 0;
    return std::pow(10.0, db / 20.0);
}

double gain_to_db(double gain) {
    // Written negated so that NaN also lands here.
    if (!(gain > 0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(gain);
}

double Bus::gain() const {
    if (muted_) return 0;
    double g = db_to_gain(volume_db_);
    // Bus and parent at -20 dB: 0.1 * 0.1 = 0.01.
    return parent_ != nullptr ? g * parent_->gain() : g;
}

}  // namespace hx::engine
