/*
 * Turns image files into shared textures and remembers both outcomes under the resolved path. A
 * request looks in textures_, then in failed_, and reads the file when neither knows it; load()
 * records the result. SVG keys also carry the requested size. clear() empties textures_ alone, so
 * a file that failed is not tried again.
 */
#include "engine/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/renderer.h"

namespace hx::engine {

std::string TextureCache::resolve(const std::string& path) const {
    if (root_.empty() || path.empty() || path.front() == '/') return path;
    return root_ + "/" + path;
}

std::shared_ptr<Texture> TextureCache::from_surface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    std::shared_ptr<Texture> out;
    if (SDL_Renderer* r = renderer_.sdl()) {
        if (SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface)) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            out = std::make_shared<Texture>(t, surface->w, surface->h, renderer_.alive());
        }
    }
    // Reached without a renderer or a texture too, so the caller must not touch the surface
    // afterwards.
    SDL_FreeSurface(surface);
    return out;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& key, SDL_Surface* surface) {
    if (!surface) {
        if (failed_.insert(key).second)
            std::fprintf(stderr, "cannot load image %s: %s\n", key.c_str(), IMG_GetError());
        return nullptr;
    }
    auto tex = from_surface(surface);
    // An image that decodes but gets no texture is not put in failed_, so the next request reads
    // it again.
    if (tex) textures_[key] = tex;
    return tex;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& path) {
    std::string full = resolve(path);
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    if (failed_.count(full)) return nullptr;
    return load(full, IMG_Load(full.c_str()));
}

std::shared_ptr<Texture> TextureCache::get_svg(const std::string& path, int width, int height) {
    std::string full = resolve(path);
    // With root "data", "a.svg" at 32 by 0 gets the key "data/a.svg@32x0", so each requested size
    // is its own texture.
    std::string key = full + "@" + std::to_string(width) + "x" + std::to_string(height);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (failed_.count(key)) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return load(key, nullptr);
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return load(key, s);
}

}  // namespace hx::engine
