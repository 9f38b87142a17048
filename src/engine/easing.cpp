/*
 * Shapes a progress value by a curve and a direction. ease() clamps the input, returns the two
 * ends untouched, and builds every direction from in(), which out() mirrors; the two mixed
 * directions run one half-size curve after another.
 */
#include "engine/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hx::engine {

namespace {

constexpr double PI = std::numbers::pi;

// Four arcs of one parabola, each shifted to its own low point. Since n is d squared, they all
// reach 1 where they meet: at t = 1 / d the first gives exactly 1.
double bounce_out(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Every curve is written once, easing in; the other directions are built from it.
double in(Trans trans, double t) {
    switch (trans) {
        case Trans::LINEAR:
            return t;
        case Trans::SINE:
            return 1 - std::cos(t * PI / 2);
        case Trans::QUAD:
            return t * t;
        case Trans::CUBIC:
            return t * t * t;
        case Trans::QUART:
            return t * t * t * t;
        case Trans::QUINT:
            return t * t * t * t * t;
        case Trans::EXPO:
            // The power alone would give about 0.001 at 0, and OUT_IN does ask for 0 at its
            // midpoint.
            return t <= 0 ? 0 : std::pow(2.0, 10 * t - 10);
        case Trans::CIRC:
            return 1 - std::sqrt(std::max(0.0, 1 - t * t));
        case Trans::BACK: {
            constexpr double c1 = 1.70158, c3 = c1 + 1;
            // Dips below 0 before rising: about -0.088 at t = 0.5.
            return c3 * t * t * t - c1 * t * t;
        }
        case Trans::ELASTIC: {
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr double c4 = 2 * PI / 3;
            return -std::pow(2.0, 10 * t - 10) * std::sin((10 * t - 10.75) * c4);
        }
        case Trans::BOUNCE:
            return 1 - bounce_out(1 - t);
    }
    return t;
}

double out(Trans trans, double t) {
    return 1 - in(trans, 1 - t);
}

}  // namespace

double ease(Trans trans, Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0 || t == 1) return t;
    switch (e) {
        case Ease::IN:
            return in(trans, t);
        case Ease::OUT:
            return out(trans, t);
        case Ease::IN_OUT:
            // With QUAD, 0.25 gives 0.125 and 0.75 gives 0.875; both halves meet at 0.5.
            return t < 0.5 ? in(trans, 2 * t) / 2 : 1 - in(trans, 2 - 2 * t) / 2;
        case Ease::OUT_IN:
            return t < 0.5 ? out(trans, 2 * t) / 2 : 0.5 + in(trans, 2 * t - 1) / 2;
    }
    return t;
}

}  // namespace hx::engine
