#pragma once
// Flat pictures: a panel (a colour or a nine-sliced texture behind other controls) and a texture
// rectangle with its stretch modes. Both are tinted by the control's modulate and self_modulate.
#include <memory>

#include "engine/control.h"
#include "engine/texture.h"

namespace hx::engine {

class Panel : public Control {
  public:
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }
    // A texture replaces the colour; the margin (texels) keeps its borders unstretched.
    void set_texture(std::shared_ptr<Texture> tex, float patch_margin = 0) {
        texture_ = std::move(tex);
        patch_margin_ = patch_margin;
    }
    void draw(DrawList& list) override;

  protected:
    // A panel is as large as the content laid over it needs.
    Vec2 content_minimum_size() const override { return stretched_children_minimum(); }

  private:
    Color color_ = Color::transparent();
    std::shared_ptr<Texture> texture_;
    float patch_margin_ = 0;
};

enum class StretchMode {
    SCALE,                 // fill the rectangle
    KEEP,                  // texel size, top-left
    KEEP_CENTERED,         // texel size, centred
    KEEP_ASPECT,           // as large as fits, top-left
    KEEP_ASPECT_CENTERED,  // as large as fits, centred
    KEEP_ASPECT_COVERED,   // covers the rectangle, centred, cut at the edges
    TILE,
};

class TextureRect : public Control {
  public:
    TextureRect() { set_mouse_filter(MouseFilter::PASS); }
    void set_texture(std::shared_ptr<Texture> tex) { texture_ = std::move(tex); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void set_stretch_mode(StretchMode mode) { stretch_ = mode; }
    // When on, the texture's size is not a minimum: the rectangle may be smaller.
    void set_expand(bool expand) { expand_ = expand; }
    void set_flip(bool h, bool v) {
        flip_h_ = h;
        flip_v_ = v;
    }
    void draw(DrawList& list) override;
    // Where the texture lands for the current size (own coordinates), and which texels.
    void placement(Rect& dst, Rect& src) const;

  protected:
    Vec2 content_minimum_size() const override;

  private:
    std::shared_ptr<Texture> texture_;
    StretchMode stretch_ = StretchMode::SCALE;
    bool expand_ = false;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace hx::engine
