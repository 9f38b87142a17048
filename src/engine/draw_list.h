#pragma once
// What a frame draws, recorded apart from rasterising it, so our own per-frame work can be measured
// on its own. Controls draw in their own coordinates; the list holds the walk's current transform,
// tint and clip, and records every command already on the logical canvas. A run of commands may be
// marked as a kept layer, whose still commands the renderer draws once into a picture it keeps; the
// commands drawn while `live` is set move from frame to frame and are drawn over it.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/geometry.h"

struct SDL_Texture;

namespace hx::engine {

class RetainedLayer;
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
    std::int32_t clip = -1;    // into clips(), -1 for none
    std::uint64_t serial = 0;  // TEXTURE, GEOMETRY: the Texture's serial; 0 for a bare SDL texture
    Rect opaque;               // TEXTURE: texels known to be fully opaque (empty for none)
    bool live = false;         // in a kept layer: moves from frame to frame
    bool snapped = false;      // RECT: its edges rounded to whole device pixels
};

// Commands [first, end) make one kept layer.
struct DrawSection {
    RetainedLayer* layer = nullptr;
    std::uint32_t first = 0;
    std::uint32_t end = 0;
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
    // A fill whose edges land on whole device pixels, each rounded on its own: bands that share an
    // edge meet without a gap or an overlap at any scale, as a mesh would, for a fill's cost.
    void band(const Rect& r, Color color);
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

    // The commands from here to end_retained() make `layer`'s picture; one that is not ended ends
    // with the list. A new one ends the last.
    void begin_retained(RetainedLayer& layer);
    void end_retained();
    // Commands recorded while this is on move from frame to frame (in a kept layer, drawn over it).
    void set_live(bool on) { live_ = on; }
    bool live() const { return live_; }
    // Live for as long as it lives, then as before.
    class LiveScope {
      public:
        explicit LiveScope(DrawList& list) : list_(list), was_(list.live()) { list.set_live(true); }
        ~LiveScope() { list_.set_live(was_); }
        LiveScope(const LiveScope&) = delete;
        LiveScope& operator=(const LiveScope&) = delete;

      private:
        DrawList& list_;
        bool was_;
    };

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Rect>& clips() const { return clips_; }
    const std::vector<DrawSection>& sections() const { return sections_; }

  private:
    bool culled(const Rect& canvas_rect) const;
    void add_texture(SDL_Texture* tex, std::uint64_t serial, const Rect& opaque, const Rect& dst, Color tint,
                     const Rect* src);
    void add_geometry(SDL_Texture* tex, std::uint64_t serial, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices);

    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    std::vector<DrawSection> sections_;
    bool open_section_ = false;
    bool live_ = false;
    Transform2D transform_;
    Color modulate_;
    float pixel_scale_ = 1;
    std::int32_t clip_ = -1;
};

}  // namespace hx::engine
