#pragma once
// Simple CPU particles, emitted from the control's own origin (or a box around it) and drawn as
// tinted textured quads or squares. Cosmetic only: they draw from their own random source.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/control.h"
#include "engine/texture.h"

namespace hx::engine {

struct ParticleSettings {
    int amount = 16;      // alive at most, and emitted per lifetime
    double lifetime = 1;  // seconds
    bool one_shot = false;
    float explosiveness = 0;  // 0 spreads the emission over the lifetime, 1 emits all at once
    Vec2 emission_box;        // half extents; zero for a point
    Vec2 direction{1, 0};
    float spread_degrees = 45;
    float velocity_min = 0;
    float velocity_max = 0;
    Vec2 gravity{0, 98};
    float damping = 0;  // velocity lost per second, in pixels per second
    float scale_min = 1;
    float scale_max = 1;
    float scale_end = 1;  // share of the start scale at the end of life
    Color color_start = Color::white();
    Color color_end = Color::white();
    float size = 8;  // side of a particle without texture, or the texture's scale base
};

class Particles : public Control {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        double age = 0;
        float scale = 1;
    };

    Particles();
    ParticleSettings& settings() { return settings_; }
    void set_texture(std::shared_ptr<Texture> tex) { texture_ = std::move(tex); }
    // Starts (from a clean slate for a one-shot) or stops emitting; live particles finish their lives.
    void set_emitting(bool on);
    bool is_emitting() const { return emitting_; }
    void restart();
    void set_seed(std::uint64_t seed) { rng_ = seed | 1; }
    const std::vector<Particle>& particles() const { return particles_; }

    // A one-shot's last particle has died.
    Signal<> finished;

    void process(double delta) override;
    void draw(DrawList& list) override;

  private:
    void emit_one();
    float random01();

    ParticleSettings settings_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    double emit_clock_ = 0;
    int emitted_this_cycle_ = 0;
    std::uint64_t rng_ = 0x9E3779B97F4A7C15ULL;
};

}  // namespace hx::engine
