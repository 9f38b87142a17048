/*
 * Turns a shaped run of text into an SDL texture and keeps it for later frames. get() builds a key
 * from everything that affects the pixels, then either returns the stored texture or renders one
 * and files it in both a recency list and a map into that list. end_frame() trims the list's old
 * end to the budget. The two containers and the byte total must change together.
 */
#include "engine/text/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <charconv>

namespace hx::engine::text {

namespace {

// An empty weak pointer means "not told": only one that once pointed at something can expire.
bool has_owner(const std::weak_ptr<void>& w) {
    // owner_before() compares control blocks, so a pointer whose object is already gone still
    // counts as told; expired() would be true in both cases.
    const std::weak_ptr<void> empty;
    return w.owner_before(empty) || empty.owner_before(w);
}

}  // namespace

TextTextureCache::TextTextureCache(FontCache& fonts, SDL_Renderer* renderer,
                                   std::weak_ptr<void> renderer_alive, std::size_t byte_budget)
    : fonts_(fonts),
      renderer_(renderer),
      alive_(std::move(renderer_alive)),
      tracks_alive_(has_owner(alive_)),
      budget_(byte_budget) {}

TextTextureCache::~TextTextureCache() {
    clear();
}

bool TextTextureCache::renderer_alive() const {
    return renderer_ && (!tracks_alive_ || !alive_.expired());
}

void TextTextureCache::destroy(Entry& e) {
    // Once the renderer is gone its textures went with it, so only the byte count is settled. The
    // caller still has to drop the list and map entries.
    if (e.run.texture && renderer_alive()) SDL_DestroyTexture(e.run.texture);
    e.run.texture = nullptr;
    bytes_ -= e.bytes;
}

std::optional<RunTexture> TextTextureCache::get(FaceId face, int pixel_size, Script script,
                                                const std::string& utf8, std::uint32_t rgb) {
    if (utf8.empty() || !renderer_alive()) return std::nullopt;
    rgb &= 0xFFFFFF;
    std::string& key = key_;
    key.clear();
    char digits[24];
    for (const std::uint64_t n : {static_cast<std::uint64_t>(face), static_cast<std::uint64_t>(pixel_size)}) {
        key.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
        key += ':';
    }
    // Scripts that share a tag share an entry. The text comes last, so colons inside it cannot
    // blur the fields.
    key += script_tag(script);
    key += ':';
    key.append(digits, std::to_chars(digits, digits + sizeof digits, rgb).ptr);
    key += ':';
    key += utf8;
    if (auto it = entries_.find(key); it != entries_.end()) {
        // splice() relinks the node without moving it, so the iterators held in entries_ stay
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        it->second->frame = frame_;
        return it->second->run;
    }
    TTF_Font* font = fonts_.font(face, pixel_size);
    if (!font) return std::nullopt;
    TTF_SetFontScriptName(font, script_tag(script));
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>((rgb >> 8) & 0xFF),
                           static_cast<Uint8>(rgb & 0xFF), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), colour);
    if (!surface) return std::nullopt;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    RunTexture run{texture, surface->w, surface->h, TTF_FontAscent(font)};
    SDL_FreeSurface(surface);
    if (!texture) return std::nullopt;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    const std::size_t bytes = static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height) * 4;
    lru_.push_front({key, run, bytes, frame_});
    entries_.emplace(key, lru_.begin());
    bytes_ += bytes;
    return run;
}

void TextTextureCache::end_frame() {
    // The oldest first; once the oldest was drawn this frame, so was everything else.
    while (bytes_ > budget_ && !lru_.empty() && lru_.back().frame < frame_) {
        Entry& e = lru_.back();
        destroy(e);
        // The key is read from the list node, so the map entry must go before pop_back().
        entries_.erase(e.key);
        lru_.pop_back();
    }
    ++frame_;
}

void TextTextureCache::clear() {
    for (Entry& e : lru_) destroy(e);
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

}  // namespace hx::engine::text
