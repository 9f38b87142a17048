#pragma once
// What a frame draws, recorded apart from rasterising it, so our own per-frame work can be measured
// on its own. Controls draw in their own coordinates; the list holds the walk's current transform,
// tint and clip, and records every command already on the logical canvas.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geometry.h"

struct SDL_Texture;

namespace hx::engine {

class Texture;

struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

enum class DrawKind { RECT, TEXTURE, GEOMETRY };

struct DrawCommand {
    DrawKind kind = DrawKind::RECT;
    Rect dst;  // RECT, TEXTURE: on the canvas
    Rect src;  // TEXTURE: texels; empty for the whole texture
    Color color;
    SDL_Texture* texture = nullptr;
    std::uint32_t first_vertex = 0;  // GEOMETRY: into vertices()
    std::uint32_t vertex_count = 0;
    std::uint32_t first_index = 0;  // GEOMETRY: into indices(), relative to first_vertex
    std::uint32_t index_count = 0;
    std::int32_t clip = -1;  // into clips(), -1 for none
};

class DrawList {
  public:
    void clear();

    // The walk's state; the tree sets it per control.
    void set_transform(const Transform2D& xf) { transform_ = xf; }
    const Transform2D& transform() const { return transform_; }
    void set_modulate(Color c) { modulate_ = c; }
    // Device pixels per canvas unit, so that a control can pick pictures made for the size they will
    // have on screen. Kept across clear(); the app sets it each frame.
    void set_pixel_scale(float s) { pixel_scale_ = s; }
    float pixel_scale() const { return pixel_scale_; }
    Color modulate() const { return modulate_; }
    // A clip rectangle already on the canvas, or none.
    void set_canvas_clip(const Rect* canvas_rect);
    const Rect* canvas_clip() const { return clip_ < 0 ? nullptr : &clips_[static_cast<std::size_t>(clip_)]; }

    void rect(const Rect& r, Color color);
    void rect_outline(const Rect& r, Color color, float width = 1);
    // A texture (or a region of it, in texels) stretched over the rectangle, tinted.
    void texture(const Texture* tex, const Rect& dst, Color tint = Color::white(), const Rect* src = nullptr);
    void texture(SDL_Texture* tex, const Rect& dst, Color tint = Color::white(), const Rect* src = nullptr);
    // Nine-slice: the borders keep their texel size times border_scale, the middle stretches.
    void nine_patch(const Texture* tex, const Rect& dst, float left, float top, float right, float bottom,
                    Color tint = Color::white(), float border_scale = 1);
    // A convex polygon as a triangle fan; textured if uvs (0..1) are given.
    void polygon(const std::vector<Vec2>& points, Color color, const Texture* tex = nullptr,
                 const std::vector<Vec2>* uvs = nullptr);
    // Raw triangles (indices into the given vertices; empty for consecutive triples).
    void geometry(SDL_Texture* tex, const std::vector<Vertex>& vertices,
                  const std::vector<int>& indices = {});
    void line(Vec2 a, Vec2 b, Color color, float width = 1);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Rect>& clips() const { return clips_; }

  private:
    bool culled(const Rect& canvas_rect) const;

    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    Transform2D transform_;
    Color modulate_;
    float pixel_scale_ = 1;
    std::int32_t clip_ = -1;
};

}  // namespace hx::engine
