#include "engine/text/text_system.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/draw_list.h"
#include "engine/texture.h"

namespace hx::engine::text {

namespace {

TextSystem* g_system = nullptr;

}  // namespace

Color colour_of(std::uint32_t rgba) {
    return Color::rgba8(static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                        static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

TextSystem::TextSystem() = default;

TextSystem::~TextSystem() {
    textures_.reset();
    if (g_system == this) g_system = nullptr;
    // Tell the text field its painter is gone, if it was us.
    if (text_painter() == this) set_text_painter(nullptr);
}

void TextSystem::set_renderer(SDL_Renderer* renderer, std::weak_ptr<void> alive) {
    textures_.reset();
    if (renderer) textures_ = std::make_unique<TextTextureCache>(fonts_, renderer, std::move(alive));
}

void TextSystem::set_pixel_scale(float scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    pixel_scale_ = std::clamp(scale, 0.25f, 8.0f);
}

void TextSystem::set_language(std::string_view language) {
    if (fonts_.language() == language) return;
    fonts_.set_language(language);
    lines_.clear();
    ++revision_;
}

std::shared_ptr<Texture> TextSystem::image(std::string_view path) const {
    return images_ ? images_(path) : nullptr;
}

ImageSizer TextSystem::image_sizer() const {
    if (!images_) return {};
    return [this](std::string_view path) -> std::optional<ImageSize> {
        auto tex = image(path);
        if (!tex || tex->width() <= 0 || tex->height() <= 0) return std::nullopt;
        return ImageSize{tex->width(), tex->height()};
    };
}

void TextSystem::draw_layout(DrawList& list, const TextLayout& layout, Vec2 origin, Color color) {
    std::vector<std::shared_ptr<Texture>> images;
    images.reserve(layout.images.size());
    for (const InlineImage& im : layout.images) images.push_back(image(im.path));
    draw_layout(list, layout, origin, color, images);
}

void TextSystem::draw_layout(DrawList& list, const TextLayout& layout, Vec2 origin, Color color,
                             const std::vector<std::shared_ptr<Texture>>& images) {
    if (drawn_) drawn_(layout);
    // Real pixels: the run is rendered at the size it covers on screen and drawn back at exactly its
    // own pixels. Drawn back by size / px instead, a run at a rounded font size was stretched by up to
    // a few percent, which doubles or drops glyph columns.
    const float scale = pixel_scale_ * std::max(std::abs(list.transform().scale.y), 0.01f);
    const float back = 1.0f / scale;
    struct Drawn {
        std::optional<RunTexture> tex;
        float alpha = 1;
    };
    std::vector<Drawn> drawn(layout.runs.size());
    // Hinted at its pixel size, a run comes out a little wider or narrower than the room the layout
    // measured for it: what follows it on its line moves by the difference, so an icon or the next
    // run stands at the run's real end, neither over it nor a gap past it.
    std::vector<float> grow(layout.lines.size(), 0);
    if (textures_) {
        for (std::size_t i = 0; i < layout.runs.size(); ++i) {
            const GlyphRun& run = layout.runs[i];
            const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
            Color tint = color;
            if (run.rgba) tint = colour_of(*run.rgba), tint.a *= color.a;
            const std::uint32_t rgb = (static_cast<std::uint32_t>(tint.r8()) << 16) |
                                      (static_cast<std::uint32_t>(tint.g8()) << 8) | tint.b8();
            auto tex = textures_->get(run.face, px, run.script, run.text, rgb);
            if (!tex) continue;
            drawn[i] = {tex, tint.a};
            const auto li = static_cast<std::size_t>(run.line);
            if (li < grow.size())
                grow[li] += static_cast<float>(tex->width) * back - static_cast<float>(run.width);
        }
    }
    // Each line's items in their order along it, with the shift each is drawn at.
    struct Item {
        int x;
        bool image;
        std::size_t index;
    };
    std::vector<std::vector<Item>> by_line(layout.lines.size());
    for (std::size_t i = 0; i < layout.runs.size(); ++i)
        if (const auto li = static_cast<std::size_t>(layout.runs[i].line); li < by_line.size())
            by_line[li].push_back({layout.runs[i].x, false, i});
    for (std::size_t i = 0; i < layout.images.size(); ++i)
        if (const auto li = static_cast<std::size_t>(layout.images[i].line); li < by_line.size())
            by_line[li].push_back({layout.images[i].x, true, i});
    std::vector<float> run_shift(layout.runs.size(), 0), image_shift(layout.images.size(), 0);
    for (std::size_t li = 0; li < by_line.size(); ++li) {
        auto& items = by_line[li];
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
        // A centred line stays centred on what is drawn, a right-aligned one keeps its right edge.
        float shift = 0;
        if (layout.lines[li].align == Align::CENTER) shift = -std::round(grow[li] / 2);
        if (layout.lines[li].align == Align::RIGHT) shift = -grow[li];
        for (const Item& it : items) {
            if (it.image) {
                image_shift[it.index] = shift;
                continue;
            }
            run_shift[it.index] = shift;
            if (const auto& tex = drawn[it.index].tex)
                shift +=
                    static_cast<float>(tex->width) * back - static_cast<float>(layout.runs[it.index].width);
        }
    }
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
        const auto& tex = drawn[i].tex;
        if (!tex) continue;
        const GlyphRun& run = layout.runs[i];
        const float baseline = origin.y + static_cast<float>(run.y + run.ascent);
        const Rect dst{origin.x + static_cast<float>(run.x) + run_shift[i],
                       baseline - static_cast<float>(tex->ascent) * back,
                       static_cast<float>(tex->width) * back, static_cast<float>(tex->height) * back};
        // The colour is in the texture; only the opacity is left to the draw.
        list.texture(tex->texture, dst, Color::white().with_alpha(drawn[i].alpha));
    }
    for (std::size_t i = 0; i < layout.images.size() && i < images.size(); ++i) {
        const InlineImage& im = layout.images[i];
        if (!images[i]) continue;
        const Color tint = im.rgba ? colour_of(*im.rgba) : Color::white();
        list.texture(
            images[i].get(),
            Rect{origin.x + static_cast<float>(im.x) + image_shift[i], origin.y + static_cast<float>(im.y),
                 static_cast<float>(im.width), static_cast<float>(im.height)},
            tint.with_alpha(tint.a * color.a));
    }
}

void TextSystem::end_frame() {
    if (textures_) textures_->end_frame();
}

const TextLayout& TextSystem::one_line(std::string_view utf8, int size) {
    std::string& key = line_key_;
    key.clear();
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
    key.append(digits, end);
    key += '|';
    key.append(utf8.substr(0, utf8.find('\n')));
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    if (lines_.size() >= 2048) lines_.clear();
    TextStyle style;
    style.size = size;
    TextLayout layout = layout_plain_text(fonts_, key.substr(key.find('|') + 1), style);
    return lines_.emplace(key, std::move(layout)).first->second;
}

float TextSystem::measure(std::string_view utf8, int size) {
    return static_cast<float>(one_line(utf8, size).content_width);
}

float TextSystem::line_height(int size) {
    return static_cast<float>(one_line("", size).height);
}

void TextSystem::draw(DrawList& list, Vec2 top_left, std::string_view utf8, int size, Color color) {
    draw_layout(list, one_line(utf8, size), top_left, color, {});
}

void set_text_system(TextSystem* system) {
    g_system = system;
    set_text_painter(system);
}

TextSystem& text_system() {
    if (g_system) return *g_system;
    static TextSystem fallback;
    return fallback;
}

}  // namespace hx::engine::text
