#pragma once
// Textures by file path (PNG, SVG and whatever else SDL_image reads), loaded once. SVGs can be
// rasterised at a given size so they stay sharp at the canvas scale. A file that cannot be read
// gives nullptr, said once on the console.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace hx::engine {

class Renderer;

class TextureCache {
  public:
    explicit TextureCache(Renderer& renderer) : renderer_(renderer) {}

    // Relative paths are looked up under the root.
    void set_root(std::string dir) { root_ = std::move(dir); }
    const std::string& root() const { return root_; }

    std::shared_ptr<Texture> get(const std::string& path);
    // An SVG drawn at width x height pixels (0 for the picture's own size on that side).
    std::shared_ptr<Texture> get_svg(const std::string& path, int width, int height);
    // Takes over a surface (and frees it): text, generated pictures.
    std::shared_ptr<Texture> from_surface(SDL_Surface* surface);
    void clear() { textures_.clear(); }
    std::size_t size() const { return textures_.size(); }

  private:
    std::string resolve(const std::string& path) const;
    std::shared_ptr<Texture> load(const std::string& key, SDL_Surface* surface);

    Renderer& renderer_;
    std::string root_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> failed_;
};

}  // namespace hx::engine
