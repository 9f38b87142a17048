/*
 * Each process call ages and moves the live particles, removes the expired ones and then emits
 * those now due, so a new particle is first drawn at age zero, where it was born. Emission runs in
 * cycles of one lifetime, tracked by a clock and a count that start over together. Drawing changes
 * no state: size and colour follow from a particle's age.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw_list.h"

namespace hx::engine {

Particles::Particles() {
    set_process(true);
    set_mouse_filter(MouseFilter::IGNORE);
}

// The state must not be 0, which the shifts would never leave; set_seed keeps it odd. The top 24
// bits of the product over 2^24 give a value from 0 up to but not including 1.
float Particles::random01() {
    // xorshift64*: enough for sparks and snow.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<float>((rng_ * 2685821657736338717ULL) >> 40) / static_cast<float>(1 << 24);
}

void Particles::set_emitting(bool on) {
    // A finished one-shot still has a full count and an expired clock; without this reset it would
    // emit nothing and stop again in the next process call. A looping emitter resumes its cycle
    // where it stopped.
    if (on && !emitting_ && settings_.one_shot) {
        emitted_this_cycle_ = 0;
        emit_clock_ = 0;
    }
    emitting_ = on;
}

void Particles::restart() {
    particles_.clear();
    emitted_this_cycle_ = 0;
    emit_clock_ = 0;
    emitting_ = true;
}

void Particles::emit_one() {
    const auto& s = settings_;
    Particle p;
    p.position = {(random01() * 2 - 1) * s.emission_box.x, (random01() * 2 - 1) * s.emission_box.y};
    float base = std::atan2(s.direction.y, s.direction.x);
    // The spread counts to either side of the direction, so 45 degrees opens a cone of 90.
    float spread = s.spread_degrees * std::numbers::pi_v<float> / 180;
    float angle = base + (random01() * 2 - 1) * spread;
    float speed = s.velocity_min + random01() * (s.velocity_max - s.velocity_min);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.scale = s.scale_min + random01() * (s.scale_max - s.scale_min);
    particles_.push_back(p);
}

void Particles::process(double delta) {
    const auto& s = settings_;
    bool had = !particles_.empty();
    for (auto& p : particles_) {
        p.age += delta;
        p.velocity += s.gravity * static_cast<float>(delta);
        float len = p.velocity.length();
        if (s.damping > 0 && len > 0) {
            // Damping takes a fixed amount off the speed and stops at zero, so it cannot turn a
            // particle round: speed 10 with damping 50 over 0.1 s becomes 5.
            float slower = std::max(0.0f, len - s.damping * static_cast<float>(delta));
            p.velocity = p.velocity * (slower / len);
        }
        p.position += p.velocity * static_cast<float>(delta);
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= s.lifetime; });

    if (emitting_ && s.amount > 0 && s.lifetime > 0) {
        emit_clock_ += delta;
        // The cycle's particles leave over (1 - explosiveness) of the lifetime.
        double window = s.lifetime * (1 - std::clamp(s.explosiveness, 0.0f, 1.0f));
        // The + 1 makes the first particle due at once. With 16 over a window of 1 s, a clock of
        // 0.1 gives floor(1.6) + 1 = 2.
        int due = window <= 0
                      ? s.amount
                      : std::min(s.amount, static_cast<int>(std::floor(emit_clock_ / window * s.amount)) + 1);
        // Particles held back by the limit on live ones are tried again in later calls, until the
        // cycle ends and the count starts over.
        while (emitted_this_cycle_ < due && static_cast<int>(particles_.size()) < s.amount) {
            emit_one();
            ++emitted_this_cycle_;
        }
        if (emit_clock_ >= s.lifetime) {
            if (s.one_shot) {
                emitting_ = false;
            } else {
                emit_clock_ = std::fmod(emit_clock_, s.lifetime);
                emitted_this_cycle_ = 0;
            }
        }
    }
    // Having had particles before this call keeps the signal to the one call in which the last of
    // them dies.
    if (had && particles_.empty() && !emitting_ && s.one_shot) finished.emit();
}

void Particles::draw(DrawList& list) {
    const auto& s = settings_;
    for (const auto& p : particles_) {
        float k = s.lifetime > 0 ? static_cast<float>(p.age / s.lifetime) : 1;
        float scale = p.scale * lerp(1.0f, s.scale_end, k);
        Color c = lerp(s.color_start, s.color_end, k);
        float w = texture_ ? texture_->width() * scale : s.size * scale;
        float h = texture_ ? texture_->height() * scale : s.size * scale;
        Rect r{p.position.x - w / 2, p.position.y - h / 2, w, h};
        if (texture_)
            list.texture(texture_.get(), r, c);
        else
            list.rect(r, c);
    }
}

}  // namespace hx::engine
