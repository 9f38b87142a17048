#pragma once
// Textures of shaped runs, one per colour they are drawn in.
// Kept by least recent use within a byte budget. A texture drawn in the current frame is never
// evicted before end_frame(), because the frame's draw list still points at it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/text/font_cache.h"
#include "engine/text/unicode.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hx::engine::text {

struct RunTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // texels
    int height = 0;
    int ascent = 0;  // texels above the baseline
};

class TextTextureCache {
  public:
    // Far more than a frame draws (a full map of names and figures is about 6 MB), small enough that
    // the texts of an evening of play do not pile up.
    static constexpr std::size_t DEFAULT_BUDGET = 16u << 20;

    // `renderer_alive` expires when the renderer is destroyed (SDL frees its textures with it).
    TextTextureCache(FontCache& fonts, SDL_Renderer* renderer, std::weak_ptr<void> renderer_alive = {},
                     std::size_t byte_budget = DEFAULT_BUDGET);
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The run's texture at a pixel size, its glyphs in the colour 0xRRGGBB; nothing for empty text or
    // when rendering fails. Drawing a texture in its own colour, untinted, keeps the software
    // renderer on its fast blit: a tinted blit costs it several times more per pixel.
    std::optional<RunTexture> get(FaceId face, int pixel_size, Script script, const std::string& utf8,
                                  std::uint32_t rgb = 0xFFFFFF);

    // Evicts what the budget cannot keep among the textures not drawn since the last call.
    void end_frame();
    // Forgets every texture (after the renderer lost them, or to free memory).
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t renders() const { return renders_; }  // textures made so far; cache misses

  private:
    struct Entry {
        std::string key;
        RunTexture run;
        std::size_t bytes = 0;
        std::uint64_t frame = 0;
    };
    bool renderer_alive() const;
    void destroy(Entry& e);

    FontCache& fonts_;
    SDL_Renderer* renderer_;
    std::weak_ptr<void> alive_;
    bool tracks_alive_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t renders_ = 0;
    std::uint64_t frame_ = 0;
    std::list<Entry> lru_;  // most recent first
    std::string key_;       // reused, so a run already rendered costs no allocation
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
};

}  // namespace hx::engine::text
