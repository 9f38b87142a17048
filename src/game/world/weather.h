#pragma once
// The sky over the map, in screen space above the tiles: cloud shadows drifting across. The falling
// snow lives in the camera, where the world view places it, and the winter's cold tint is baked into
// the tile pictures (a blended full-screen wash would cost the software renderer a third of a frame).
// It stands still while the game is paused. Cosmetic only.
#include <memory>
#include <vector>

#include "engine/control.h"

namespace hx::engine {
class Texture;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

class Weather : public engine::Control {
  public:
    // Cloud shadows drift this many canvas pixels a second, right to left.
    static constexpr float CLOUD_SPEED = 14;

    // Null textures (headless): the clouds move but are not drawn. Placed among the camera's layers
    // (under the tiles' marks), it draws in the frame of `screen` (the camera's own rectangle).
    Weather(engine::TextureCache* textures, const engine::Control* screen);
    ~Weather() override;

    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    struct Cloud {
        engine::Vec2 position;  // top-left, canvas pixels
        int picture = 0;        // -1 headless
    };
    const std::vector<Cloud>& clouds() const { return clouds_; }

    void process(double delta) override;
    void draw(engine::DrawList& list) override;

  private:
    float cloud_width(const Cloud& c) const;

    engine::Vec2 area() const;

    engine::TextureCache* textures_;
    const engine::Control* screen_;
    std::vector<std::shared_ptr<engine::Texture>> cloud_pictures_;
    std::vector<Cloud> clouds_;
    bool paused_ = false;
};

}  // namespace hx::game
