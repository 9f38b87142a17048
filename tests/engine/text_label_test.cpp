#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/texture.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rich_text_label.h"

namespace hx::engine {
namespace {

// A software renderer on a surface: textures and pixels without a window.
class TextLabel : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 240, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        system.set_renderer(renderer, alive);
        text::set_text_system(&system);
    }
    void TearDown() override {
        text::set_text_system(nullptr);
        system.set_renderer(nullptr);
        alive.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Rasterises the list's texture commands the plain way and counts lit pixels inside `area`.
    int lit_pixels(const DrawList& list, const Rect& area) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        for (const DrawCommand& c : list.commands()) {
            if (c.kind != DrawKind::TEXTURE) continue;
            SDL_SetTextureColorMod(c.texture, c.color.r8(), c.color.g8(), c.color.b8());
            SDL_SetTextureAlphaMod(c.texture, c.color.a8());
            const SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
            SDL_RenderCopyF(renderer, c.texture, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        int lit = 0;
        const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
        for (int y = std::max(0, static_cast<int>(area.y));
             y < std::min(surface->h, static_cast<int>(area.y + area.h)); ++y)
            for (int x = std::max(0, static_cast<int>(area.x));
                 x < std::min(surface->w, static_cast<int>(area.x + area.w)); ++x)
                if ((px[y * surface->pitch / 4 + x] & 0x00FFFFFF) != 0) ++lit;
        return lit;
    }

    // A picture on the renderer, so that drawing it records a command where it stands.
    std::shared_ptr<Texture> picture_on_renderer(int w, int h) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        return std::shared_ptr<Texture>(new Texture(t, w, h, alive));
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    text::TextSystem system;
};

TEST_F(TextLabel, minimum_size_follows_the_text_and_changes_are_announced) {
    Label label("Harvest");
    int announced = 0;
    auto c = label.minimum_size_changed.connect([&] { ++announced; });
    const Vec2 small = label.minimum_size();
    EXPECT_GT(small.x, 40);
    EXPECT_GT(small.y, 20);
    label.set_text("Harvest and more harvest");
    EXPECT_EQ(announced, 1);
    EXPECT_GT(label.minimum_size().x, small.x * 2);
    label.set_text("Harvest and more harvest");  // the same text: nothing to do
    EXPECT_EQ(announced, 1);
    label.set_font_size(48);
    EXPECT_EQ(announced, 2);
    EXPECT_GT(label.minimum_size().y, small.y * 3 / 2);
    label.set_text("one\ntwo");
    const float two_lines = label.minimum_size().y;
    label.set_font_size(24);
    label.set_text("one");
    EXPECT_NEAR(two_lines, 2 * 2 * label.minimum_size().y, 6);  // two lines at twice the size
}

TEST_F(TextLabel, autowrap_trades_width_for_height_and_relayouts_only_when_needed) {
    Label label("Every settlement begins with a homestead and a little heart, and the rest is up to you.");
    label.set_autowrap(true);
    int announced = 0;
    auto c = label.minimum_size_changed.connect([&] { ++announced; });
    label.set_size({600, 10});
    const Vec2 wide = label.minimum_size();
    EXPECT_EQ(wide.x, 0);  // a wrapped label can be made as narrow as its container wants
    label.set_size({200, 10});
    EXPECT_GE(announced, 1);
    const Vec2 narrow = label.minimum_size();
    EXPECT_GT(narrow.y, wide.y);
    for (const auto& line : label.text_layout().lines) EXPECT_LE(line.width, 200);

    // A left-aligned unwrapped label is not laid out again when resized; a centred one is.
    Label plain("fixed");
    plain.text_layout();
    const auto before = plain.layout_count();
    plain.set_size({300, 40});
    plain.text_layout();
    plain.set_size({500, 40});
    plain.text_layout();
    EXPECT_EQ(plain.layout_count(), before);
    plain.set_align(text::Align::CENTER);
    plain.text_layout();
    plain.set_size({300, 40});
    const auto& l = plain.text_layout();
    EXPECT_NEAR(l.lines[0].x + l.lines[0].width / 2.0, 150, 1);
    EXPECT_EQ(plain.layout_count(), before + 2);
}

TEST_F(TextLabel, shrink_to_fit_lays_a_long_text_out_smaller_within_its_width_down_to_the_floor) {
    struct Row {
        const char* text;
        bool wrap;
        float width;
        bool shrinks;
    };
    const Row rows[] = {
        {"Short", false, 400, false},                                  // fits: its own size
        {"A label much too long for a little box", false, 400, true},  // one line, smaller
        {"Words wrap before they shrink", true, 200, false},           // every word fits a line
        {"Unzerbrechlichkeitsversicherung", true, 260, true},          // one word wider than the box
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Label label(row.text);
        label.set_font_size(30);
        label.set_autowrap(row.wrap);
        label.set_shrink_to_fit(true);
        EXPECT_EQ(label.minimum_size().x, 0) << "it takes the width it is given";
        label.set_size({row.width, 10});
        EXPECT_LE(label.text_layout().content_width, row.width);
        EXPECT_EQ(label.laid_font_size() < 30, row.shrinks) << label.laid_font_size();
        EXPECT_GE(label.laid_font_size(), 18);
    }
    // It never goes below the floor: there the text is left wider than the box, for the sweep to see.
    Label tiny("A label much too long for a little box");
    tiny.set_font_size(30);
    tiny.set_shrink_to_fit(true, 0.5f);
    tiny.set_size({40, 10});
    EXPECT_EQ(tiny.laid_font_size(), 15);
    EXPECT_GT(tiny.text_layout().content_width, 40);
}

// A name on a board of a fixed size (the region places) may wrap onto more lines than the board has
// room for: with the height fitted too, it is set smaller until its lines fit, never below the
// floor; a label that only shrinks for its width still grows downward, as labels in columns do.
TEST_F(TextLabel, a_label_fitted_to_its_height_sets_lines_too_many_for_its_box_smaller) {
    struct Row {
        const char* text;
        bool fit_height;
        float height;
        bool shrinks;
    };
    const Row rows[] = {
        {"Die Goldenen Ebenen", true, 84, true},    // three lines at its size, two fit
        {"Die Moore", true, 84, false},             // one line: its own size
        {"Die Goldenen Ebenen", false, 84, false},  // not fitted: it runs past its box
        {"Die Goldenen Ebenen Des Nordens Und Des Ostens", true, 40, true},  // down to the floor
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Label label(row.text);
        label.set_font_size(26);
        label.set_autowrap(true);
        label.set_shrink_to_fit(true);
        label.set_fit_height(row.fit_height);
        label.set_size({150, row.height});
        const auto& l = label.text_layout();
        EXPECT_EQ(label.laid_font_size() < 26, row.shrinks) << label.laid_font_size();
        EXPECT_GE(label.laid_font_size(), 16) << "below the floor";
        if (row.fit_height && label.laid_font_size() > 16) EXPECT_LE(l.height, row.height);
    }
    // Given more height, the same label takes its own size back.
    Label grows("Die Goldenen Ebenen");
    grows.set_font_size(26);
    grows.set_autowrap(true);
    grows.set_shrink_to_fit(true);
    grows.set_fit_height(true);
    grows.set_size({150, 84});
    EXPECT_LT(grows.laid_font_size(), 26);
    grows.set_size({150, 200});
    EXPECT_EQ(grows.laid_font_size(), 26);
}

TEST_F(TextLabel, switching_the_language_lays_labels_out_again_with_its_faces) {
    Label label("中文");
    system.set_language("zh");
    const text::FaceId zh = label.text_layout().runs.at(0).face;
    system.set_language("ja");
    const text::FaceId ja = label.text_layout().runs.at(0).face;
    EXPECT_NE(zh, ja);
    EXPECT_EQ(system.fonts().source(ja)->family, "Noto Sans CJK JP");
    // A label with its own language keeps it (the language menu).
    Label own("繁體中文");
    own.set_language("zh_HK");
    EXPECT_EQ(system.fonts().source(own.text_layout().runs.at(0).face)->family, "Noto Sans CJK HK");
    system.set_language("en");
}

TEST_F(TextLabel, label_shows_brackets_and_rich_label_reads_tags) {
    Label plain("[b]x[/b]");
    RichTextLabel rich("[b]x[/b]");
    EXPECT_EQ(plain.text_layout().runs.at(0).text, "[b]x[/b]");
    ASSERT_EQ(rich.text_layout().runs.size(), 1u);
    EXPECT_EQ(rich.text_layout().runs[0].text, "x");
    // Broken tags never break the label.
    RichTextLabel broken("[img=0x-1]nowhere[/img][font=][b]open [wave]x");
    EXPECT_FALSE(broken.text_layout().runs.empty());
}

TEST_F(TextLabel, rich_label_pictures_come_from_the_provider_and_are_drawn_in_place) {
    auto picture = std::make_shared<Texture>(nullptr, 40, 20, std::weak_ptr<void>());
    system.set_image_provider([&](std::string_view path) -> std::shared_ptr<Texture> {
        return path == "icon.png" ? picture : nullptr;
    });
    RichTextLabel label("A [img]icon.png[/img] B [img=17x17]missing.png[/img]");
    const auto& l = label.text_layout();
    ASSERT_EQ(l.images.size(), 2u);
    EXPECT_EQ(l.images[0].width, 40);  // the picture's own size
    EXPECT_EQ(l.images[0].height, 20);
    ASSERT_EQ(label.images().size(), 2u);
    EXPECT_EQ(label.images()[0], picture);
    EXPECT_EQ(label.images()[1], nullptr);
    EXPECT_GE(label.minimum_size().x, l.content_width);
    system.set_image_provider({});
}

TEST_F(TextLabel, drawing_puts_lit_pixels_where_the_runs_are_in_the_label_colour) {
    Label label("Hexstead");
    label.set_color(Color::rgba8(255, 0, 0));
    label.set_size({400, 100});
    label.set_vertical_align(VerticalAlign::CENTER);
    DrawList list;
    label.draw(list);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    // The colour is rendered into the run's texture, so the draw leaves it untinted.
    EXPECT_EQ(c.color, Color::white());
    const auto& run = label.text_layout().runs[0];
    const Vec2 origin = label.text_origin();
    EXPECT_EQ(origin.y, std::floor((100 - label.text_layout().height) / 2.0f));
    EXPECT_NEAR(c.dst.x, run.x, 0.5);
    EXPECT_NEAR(c.dst.w, run.width, 1);
    EXPECT_GT(lit_pixels(list, c.dst), 100);
    EXPECT_EQ(lit_pixels(list, {c.dst.x + c.dst.w + 2, 0, 200, 240}), 0);
    // Each lit pixel is red: the run texture was rendered in the label colour.
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i)
        if (px[i] & 0x00FFFFFF) {
            EXPECT_EQ(px[i] & 0x0000FFFF, 0u) << i;
        }
}

TEST_F(TextLabel, a_long_run_drawn_at_a_small_scale_never_runs_into_the_icon_after_it) {
    auto heart = picture_on_renderer(17, 17);
    system.set_image_provider([&](std::string_view) { return heart; });
    RichTextLabel label(
        "[i]A vegvisir guides you through a winter you cannot pay: the toll is cut to the "
        "[img=17x17]heart.png[/img] you hold.[/i]");
    label.set_font_size(24);
    label.set_size({1200, 60});
    for (float scale : {1.0f, 0.75f, 2.0f / 3.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        system.set_pixel_scale(scale);
        DrawList list;
        label.draw(list);
        const auto& l = label.text_layout();
        ASSERT_EQ(l.images.size(), 1u);
        ASSERT_GE(list.commands().size(), 2u);
        const DrawCommand& before = list.commands()[0];
        const float icon_left = list.commands().back().dst.x;
        EXPECT_LE(before.dst.x + before.dst.w, icon_left + 1.0f / scale) << "the text runs over the icon";
    }
    system.set_pixel_scale(1);
    system.set_image_provider({});
}

// The run drawn at its pixel size is a little wider or narrower than the layout measured: the icon
// after it must still follow its word closely, in the middle of a line and where it ends one, and
// the text after the icon must follow the icon.
TEST_F(TextLabel, an_inline_icon_stands_right_after_the_word_before_it_at_every_scale) {
    const std::string text =
        "[i]A vegvisir guides you through a winter you cannot pay: the toll is cut to the "
        "[img=17x17]heart.png[/img] you hold.[/i]";
    auto heart = picture_on_renderer(17, 17);
    system.set_image_provider([&](std::string_view) { return heart; });
    // Where the icon ends its line when the text wraps just past it.
    float line_end_width = 0;
    {
        RichTextLabel probe(text);
        probe.set_font_size(24);
        probe.set_size({1400, 60});
        ASSERT_EQ(probe.text_layout().images.size(), 1u);
        const auto& im = probe.text_layout().images[0];
        line_end_width = static_cast<float>(im.x + im.width + 4);
    }
    struct Case {
        const char* where;
        float width;
        bool wrap;
        engine::text::Align align;
    };
    const Case cases[] = {
        {"mid-line, left", 1400, false, engine::text::Align::LEFT},
        {"mid-line, centred", 1400, false, engine::text::Align::CENTER},
        {"ending a centred line", line_end_width, true, engine::text::Align::CENTER},
        {"ending a left line", line_end_width, true, engine::text::Align::LEFT},
    };
    for (const Case& c : cases) {
        for (float scale : {1.0f, 0.75f, 2.0f / 3.0f, 0.5f, 0.4f}) {
            SCOPED_TRACE(std::string(c.where) + " at " + std::to_string(scale));
            system.set_pixel_scale(scale);
            RichTextLabel label(text);
            label.set_font_size(24);
            label.set_align(c.align);
            label.set_autowrap(c.wrap);
            label.set_size({c.width, 120});
            DrawList list;
            label.draw(list);
            const auto& l = label.text_layout();
            ASSERT_EQ(l.images.size(), 1u);
            const bool ends_line = c.wrap;
            ASSERT_EQ(l.lines.size(), ends_line ? 2u : 1u);
            // Runs and the icon in the order drawn: the runs first, then the icon.
            const DrawCommand* icon = nullptr;
            std::vector<const DrawCommand*> runs;
            for (const DrawCommand& d : list.commands()) {
                if (d.texture == heart->sdl())
                    icon = &d;
                else
                    runs.push_back(&d);
            }
            ASSERT_NE(icon, nullptr);
            ASSERT_GE(runs.size(), 2u);
            const float word_end = runs[0]->dst.x + runs[0]->dst.w;
            // The space before the icon is drawn with its word: nothing but rounding between them.
            EXPECT_NEAR(icon->dst.x, word_end, 1.0f / scale + 0.5f) << "the icon stands apart from its word";
            if (!ends_line) {
                EXPECT_GE(runs[1]->dst.x, icon->dst.x + icon->dst.w - 0.5f) << "the text runs over the icon";
                EXPECT_LE(runs[1]->dst.x, icon->dst.x + icon->dst.w + 1.0f / scale + 0.5f);
            }
        }
    }
    system.set_pixel_scale(1);
    system.set_image_provider({});
}

// A label run ends in the space before its value ("Starting bonus: "): drawn small, that space must
// not make the run count as too wide and be drawn a size smaller, which leaves a double space.
TEST_F(TextLabel, a_labels_trailing_space_never_shrinks_its_run_at_a_small_scale) {
    const char* lines[] = {"[i]Starting bonus: [/i]Starting +5", "[i]Startbonus: [/i]zu Beginn +5",
                           "[i]Ability: [/i]Exploration time -20%", "[i]Bonus de départ : [/i]+5"};
    for (const char* line : lines)
        for (float scale : {1.0f, 0.75f, 2.0f / 3.0f, 0.5f}) {
            SCOPED_TRACE(std::string(line) + " at " + std::to_string(scale));
            RichTextLabel label(line);
            label.set_font_size(30);
            label.set_size({1200, 60});
            system.set_pixel_scale(scale);
            DrawList list;
            label.draw(list);
            const auto& runs = label.text_layout().runs;
            ASSERT_EQ(runs.size(), 2u);
            ASSERT_EQ(list.commands().size(), 2u);
            // Drawn a size smaller, the label's run would end short of the value by more than a space.
            const DrawCommand& drawn = list.commands()[0];
            int texels = 0, height = 0;
            SDL_QueryTexture(drawn.texture, nullptr, nullptr, &texels, &height);
            const int px = static_cast<int>(std::lround(30 * scale));
            EXPECT_EQ(texels, system.fonts().measure(runs[0].face, px, runs[0].script, runs[0].text))
                << "the label is drawn a size smaller than the value after it";
            // One space between the label's letters and the value, as the layout has it.
            const int space = system.fonts().measure(runs[0].face, px, runs[0].script, " ");
            const float letters_end = drawn.dst.x + static_cast<float>(texels - space) / scale;
            EXPECT_NEAR(list.commands()[1].dst.x - letters_end, static_cast<float>(space) / scale, 1.0f / scale);
        }
    system.set_pixel_scale(1);
}

TEST_F(TextLabel, run_textures_are_rendered_once_at_real_pixels_and_evicted_by_frame) {
    Label label("Crisp text");
    DrawList list;
    label.draw(list);
    label.draw(list);
    text::TextTextureCache* cache = system.textures();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->renders(), 1u);  // drawn twice, rendered once
    const Rect logical = list.commands()[0].dst;

    // At twice the pixels the texture is rendered again, bigger, but covers the same logical box.
    system.set_pixel_scale(2);
    DrawList hi;
    label.draw(hi);
    EXPECT_EQ(cache->renders(), 2u);
    int w = 0, h = 0;
    SDL_QueryTexture(hi.commands()[0].texture, nullptr, nullptr, &w, &h);
    EXPECT_NEAR(w, 2 * logical.w, 4);
    EXPECT_NEAR(hi.commands()[0].dst.w, logical.w, 2);
    EXPECT_NEAR(hi.commands()[0].dst.h, logical.h, 2);
    system.set_pixel_scale(1);

    // Over budget, the frame's own textures survive its end; the ones not drawn go.
    text::FontCache& fonts = system.fonts();
    text::TextTextureCache small(fonts, renderer, alive, 1);
    const text::FaceId face = fonts.face(text::FaceRole::WESTERN, {});
    ASSERT_TRUE(small.get(face, 24, text::Script::LATIN, "old"));
    small.end_frame();
    EXPECT_EQ(small.size(), 1u);  // drawn in the frame that just ended
    ASSERT_TRUE(small.get(face, 24, text::Script::LATIN, "new"));
    small.end_frame();
    EXPECT_EQ(small.size(), 1u);  // "old" went, "new" stays for the frame that drew it
    EXPECT_TRUE(small.get(face, 24, text::Script::LATIN, "new"));
    EXPECT_EQ(small.renders(), 2u);
}

TEST_F(TextLabel, without_a_renderer_labels_measure_but_draw_nothing) {
    system.set_renderer(nullptr);
    Label label("measured");
    EXPECT_GT(label.minimum_size().x, 0);
    DrawList list;
    label.draw(list);
    EXPECT_TRUE(list.commands().empty());
    // The painter the text field uses measures the same text the same way.
    EXPECT_EQ(system.measure("measured", 24), label.text_layout().content_width);
    EXPECT_EQ(text_painter(), &system);
}

}  // namespace
}  // namespace hx::engine
