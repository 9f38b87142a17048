#pragma once
// Easing curves by transition and direction, each running from 0 at t = 0 to 1 at t = 1 (back and
// elastic overshoot in between).
namespace hx::engine {

enum class Trans { LINEAR, SINE, QUAD, CUBIC, QUART, QUINT, EXPO, CIRC, BACK, ELASTIC, BOUNCE };
enum class Ease {
    IN,   // starts slowly
    OUT,  // ends slowly
    IN_OUT,
    OUT_IN,
};

// t is clamped to 0..1.
double ease(Trans trans, Ease ease, double t);

}  // namespace hx::engine
