/*
 * Moves four cloud shadows leftwards across the view and draws those in sight. The constructor
 * loads the pictures and scatters the clouds; after that process alone changes their positions and
 * draw only reads them. Both measure against the same area, so a cloud sent back past the right
 * edge stays hidden until it drifts in.
 */
#include "game/world/weather.h"

#include <algorithm>
#include <cmath>

#include "core/rng.h"
#include "engine/draw_list.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::game {

namespace {

const char* const cloud_files[] = {"assets/vfx/cloud_1.png", "assets/vfx/cloud_2.png",
                                   "assets/vfx/cloud_3.png"};

}  // namespace

Weather::Weather(engine::TextureCache* textures, const engine::Control* screen)
    : textures_(textures), screen_(screen) {
    set_name("weather");
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
    if (textures_ != nullptr)
        for (const char* file : cloud_files)
            if (auto tex = textures_->get(file)) cloud_pictures_.push_back(std::move(tex));
    // A few shadows spread over a width and a half of the canvas, so one is always on its way in.
    Rng& rng = process_rng();
    for (int i = 0; i < 4; ++i) {
        Cloud c;
        // The index wraps over the pictures that did load, so a missing file leaves no gap: with
        // three, the clouds take 0, 1, 2, 0.
        c.picture = cloud_pictures_.empty() ? -1 : i % static_cast<int>(cloud_pictures_.size());
        c.position = {static_cast<float>(i * 760 + rng.randi_range(0, 300)),
                      static_cast<float>(rng.randi_range(60, 760))};
        clouds_.push_back(c);
    }
}

Weather::~Weather() = default;

engine::Vec2 Weather::area() const {
    return screen_ != nullptr ? screen_->size() : size();
}

float Weather::cloud_width(const Cloud& c) const {
    // Headless there are no pictures, but the shadows move all the same.
    if (c.picture < 0) return 480;
    return static_cast<float>(cloud_pictures_[static_cast<std::size_t>(c.picture)]->width());
}

void Weather::process(double delta) {
    if (paused_) return;
    // The floor keeps the re-entry point at 1920 or beyond even when the area is narrower or not
    // yet sized.
    const float width = std::max(area().x, 1920.0f);
    Rng& rng = process_rng();
    for (Cloud& c : clouds_) {
        c.position.x -= CLOUD_SPEED * static_cast<float>(delta);
        if (c.position.x + cloud_width(c) < 0) {
            c.position.x = width + static_cast<float>(rng.randi_range(0, 600));
            // The inner max stops the range from inverting on a low view: a height of 1080 gives
            // 60 to 760, a height of 300 just 60.
            c.position.y =
                static_cast<float>(rng.randi_range(60, std::max(60, static_cast<int>(area().y) - 320)));
        }
    }
}

void Weather::draw(engine::DrawList& list) {
    const engine::Vec2 area = this->area();
    const engine::Transform2D outer = list.transform();
    if (screen_ != nullptr) list.set_transform(screen_->global_transform());
    for (const Cloud& c : clouds_) {
        if (c.picture < 0) continue;
        const auto& pic = cloud_pictures_[static_cast<std::size_t>(c.picture)];
        // At the picture's own size in device pixels, where the software renderer blends fastest.
        const float px = std::max(list.pixel_scale(), 0.01f);
        // Dividing by the scale cancels the list's own: at scale 2, a 600-pixel picture spans 300
        // units, again 600 device pixels.
        const engine::Rect box{c.position.x, c.position.y, static_cast<float>(pic->width()) / px,
                               static_cast<float>(pic->height()) / px};
        if (box.x < area.x && box.x + box.w > 0) list.texture(pic.get(), box);
    }
    // Whatever draws next on this list expects the transform it had on entry.
    list.set_transform(outer);
}

}  // namespace hx::game
