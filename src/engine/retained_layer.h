#pragma once
// A picture kept from frame to frame for a run of draw commands (a kept layer of a draw list): its
// still commands are drawn into it once, and again only when one of them changes; each frame the
// picture is copied in whole and what moves is drawn over it, with what lies in front of it drawn
// again around it. The owner keeps it for as long as it draws the layer; the renderer fills it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw_list.h"

namespace hx::engine {

class Texture;

class RetainedLayer {
  public:
    RetainedLayer();
    ~RetainedLayer();
    RetainedLayer(const RetainedLayer&) = delete;
    RetainedLayer& operator=(const RetainedLayer&) = delete;

    // Frames by how they were drawn: all of it in order (something still changed, or the renderer
    // keeps no pictures), the kept picture made anew, or the kept picture as it was.
    struct Counts {
        std::uint64_t drawn_whole = 0;
        std::uint64_t kept_made = 0;
        std::uint64_t kept_reused = 0;
    };
    const Counts& counts() const { return counts_; }
    // Whether a kept picture is held now (it is let go when the layer stops being drawn through it).
    bool holds_picture() const { return target_ != nullptr; }

  private:
    friend class Renderer;

    Counts counts_;
    std::unique_ptr<Texture> target_;
    // What the kept picture was drawn from, in canvas units, and for which canvas.
    std::vector<DrawCommand> still_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    Rect viewport_;
    float scale_ = 0;
    bool drawn_ = false;
};

}  // namespace hx::engine
