#pragma once
// The text service of a window: the fonts, the run textures on its renderer, the scale from the
// logical canvas to real pixels (text is rendered at real pixels, so it stays crisp when the canvas
// is scaled up) and the pictures of [img] tags. Labels reach it through text_system(); without a
// renderer it still lays text out, it just draws nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/text/font_cache.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_textures.h"
#include "engine/text_painter.h"

struct SDL_Renderer;

namespace hx::engine {
class DrawList;
class Texture;
}  // namespace hx::engine

namespace hx::engine::text {

// The picture named by an [img] tag; nullptr when there is none.
using ImageProvider = std::function<std::shared_ptr<Texture>(std::string_view path)>;
// Told of every layout as it goes into a draw list, so a check can read what reached the screen.
using DrawnTextObserver = std::function<void(const TextLayout&)>;

class TextSystem : public TextPainter {
  public:
    TextSystem();
    ~TextSystem() override;

    FontCache& fonts() { return fonts_; }
    // nullptr: lay out only. `alive` expires when the renderer is destroyed.
    void set_renderer(SDL_Renderer* renderer, std::weak_ptr<void> alive = {});
    TextTextureCache* textures() { return textures_.get(); }

    // Real pixels per logical pixel (window height / 1080, say).
    void set_pixel_scale(float scale);
    float pixel_scale() const { return pixel_scale_; }

    // Sets the language whose CJK faces draw Han and kana; every label lays itself out again.
    void set_language(std::string_view language);

    void set_image_provider(ImageProvider provider) { images_ = std::move(provider); }
    // An empty observer stops the telling.
    void set_drawn_text_observer(DrawnTextObserver observer) { drawn_ = std::move(observer); }
    std::shared_ptr<Texture> image(std::string_view path) const;
    // Natural sizes of pictures, for [img] tags without a full size.
    ImageSizer image_sizer() const;

    // Bumped by every change that invalidates layouts (language, fonts); labels compare it.
    std::uint64_t revision() const { return revision_; }

    // Draws a layout with its top-left at `origin`, in the list's current coordinates. Runs without
    // a [color] take `color`; pictures are drawn white, faded with `color`'s alpha.
    void draw_layout(DrawList& list, const TextLayout& layout, Vec2 origin, Color color);
    // Pictures of the layout, in the order of its images; used where the caller keeps them alive.
    void draw_layout(DrawList& list, const TextLayout& layout, Vec2 origin, Color color,
                     const std::vector<std::shared_ptr<Texture>>& images);

    // Call once a frame after the frame was presented: lets the run cache evict.
    void end_frame();

    // TextPainter, for one-line text (the text field).
    float measure(std::string_view utf8, int size) override;
    float line_height(int size) override;
    void draw(DrawList& list, Vec2 top_left, std::string_view utf8, int size, Color color) override;

  private:
    // Lines drawn by measure()/draw() are laid out once: the map draws hundreds of the same few
    // every frame. Emptied when the language changes, or when it grows past a bound.
    const TextLayout& one_line(std::string_view utf8, int size);
    std::unordered_map<std::string, TextLayout> lines_;
    std::string line_key_;  // reused, so a line already laid out costs no allocation

    FontCache fonts_;
    std::unique_ptr<TextTextureCache> textures_;
    float pixel_scale_ = 1;
    ImageProvider images_;
    DrawnTextObserver drawn_;
    std::uint64_t revision_ = 1;
};

// Process-wide, set by whoever owns the window; nullptr clears it. text_system() never returns
// nullptr: without one set it gives a renderer-less system that lays text out.
void set_text_system(TextSystem* system);
TextSystem& text_system();

Color colour_of(std::uint32_t rgba);

}  // namespace hx::engine::text
