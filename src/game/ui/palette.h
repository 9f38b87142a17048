#pragma once
// The interface colours of the art direction, in one place, and every pairing of a text or icon
// colour with the ground it is shown on, so that a test can hold each to its contrast.
#include "engine/geometry.h"

namespace hx::game::palette {

inline constexpr engine::Color primary = engine::Color::rgba8(0xcb, 0x81, 0x18);
inline constexpr engine::Color heart = engine::Color::rgba8(0xa7, 0x42, 0x3a);
inline constexpr engine::Color brown = engine::Color::rgba8(0x38, 0x13, 0x0e);
inline constexpr engine::Color renown = engine::Color::rgba8(0xb9, 0x54, 0x2b);
// Parchment for panels, and the backdrop that dims what lies under an overlay.
inline constexpr engine::Color paper = engine::Color::rgba8(0xf1, 0xe6, 0xcc);
inline constexpr engine::Color paper_dark = engine::Color::rgba8(0xe0, 0xcf, 0xa8);
inline constexpr engine::Color backdrop = engine::Color::rgba8(0x38, 0x13, 0x0e, 150);
// The night-slate ground of the screens; dark enough for the amber headings to read on it.
inline constexpr engine::Color page = engine::Color::rgba8(0x1f, 0x2b, 0x33);
// Beyond the edge of the map: dark and warm, so that even fogged sea stands out against it.
inline constexpr engine::Color void_ = engine::Color::rgba8(0x1c, 0x14, 0x11);
// The winter's cold wash over the map at full strength, by its alpha.
inline constexpr engine::Color winter_tint = engine::Color::rgba8(0x4e, 0x6a, 0x8a, 84);
inline constexpr engine::Color text_light = engine::Color::rgba8(0xf4, 0xf6, 0xf7);

// The grounds of the control pictures (assets/svg/ui): a button's painted board, the board pushed
// in, a tooltip's lighter cloth. The pictures paint their "ground" shape in exactly these.
inline constexpr engine::Color plank = engine::Color::rgba8(0xf0, 0xe2, 0xc2);
inline constexpr engine::Color plank_pressed = engine::Color::rgba8(0xe3, 0xcf, 0xa6);
inline constexpr engine::Color cloth_light = engine::Color::rgba8(0xf7, 0xee, 0xd8);
// The dark-stained board on the night slate.
inline constexpr engine::Color wood = engine::Color::rgba8(0x3a, 0x22, 0x15);
// The carved groove's dark channel, a shade deeper than the bars' wood so it reads cut into them.
inline constexpr engine::Color groove = engine::Color::rgba8(0x1f, 0x0b, 0x07);
// The year's dial: the summer and winter halves still to come, dark enough for the amber of the
// year so far to stand out from them.
inline constexpr engine::Color dial_summer = engine::Color::rgba8(0x34, 0x45, 0x2a);
inline constexpr engine::Color dial_winter = engine::Color::rgba8(0x36, 0x43, 0x4f);
// The light paint of the icons the game tints or sets on a coloured plate.
inline constexpr engine::Color icon_light = engine::Color::rgba8(0xf3, 0xee, 0xe6);
// The focus ring's amber band (between its dark edges), and the bright mark that runs round it.
inline constexpr engine::Color focus_band = engine::Color::rgba8(0xe8, 0xa1, 0x3a);
inline constexpr engine::Color focus_mark = engine::Color::rgba8(0xff, 0xf4, 0xd6);
// The amber and the renown red darkened to read as text on parchment, and the renown red lightened
// to read on the night slate; the loud originals stay for fills.
inline constexpr engine::Color primary_ink = engine::Color::rgba8(0x8f, 0x57, 0x10);
inline constexpr engine::Color renown_ink = engine::Color::rgba8(0x9a, 0x4a, 0x28);
inline constexpr engine::Color renown_light = engine::Color::rgba8(0xe0, 0x96, 0x5a);

// Text of what is not reached yet (the homestead's later levels) is faded, but no further than this
// keeps it readable on parchment.
inline constexpr float faded_text_opacity = 0.65f;
// A colour laid over a ground at an opacity, as the screen shows it.
constexpr engine::Color over(engine::Color colour, engine::Color ground, float opacity) {
    return {ground.r + (colour.r - ground.r) * opacity, ground.g + (colour.g - ground.g) * opacity,
            ground.b + (colour.b - ground.b) * opacity, 1};
}
// The hint an empty name field shows, faded as far as it still reads on its cloth.
inline constexpr engine::Color name_hint = over(brown, cloth_light, faded_text_opacity);

// Where the interface puts a colour on a ground. Text must reach 4.5 : 1, an icon or a control's
// mark 3 : 1.
enum class Use { TEXT, ICON };
struct Pairing {
    const char* what;
    engine::Color colour;
    engine::Color ground;
    Use use;
};

inline constexpr Pairing pairings[] = {
    {"text on a page", brown, paper, Use::TEXT},
    {"a page's heading", heart, paper, Use::TEXT},
    {"faded text on a page", over(brown, paper, faded_text_opacity), paper, Use::TEXT},
    {"amber figures on a page", primary_ink, paper, Use::TEXT},
    {"renown on a page", renown_ink, paper, Use::TEXT},
    {"a button's text", brown, plank, Use::TEXT},
    {"a pressed button's text", brown, plank_pressed, Use::TEXT},
    {"a chosen button's text", brown, primary, Use::TEXT},
    {"a tooltip's text", brown, cloth_light, Use::TEXT},
    {"a tooltip's heading", heart, cloth_light, Use::TEXT},
    {"an empty name field's hint", name_hint, cloth_light, Use::TEXT},
    {"a completion's note on the map", primary_ink, cloth_light, Use::TEXT},
    {"text on a screen", paper, page, Use::TEXT},
    {"text on a dark board", paper, wood, Use::TEXT},
    {"a heading on a dark board", primary, wood, Use::TEXT},
    {"a screen's heading", primary, page, Use::TEXT},
    {"renown on a screen", renown_light, page, Use::TEXT},
    {"text on the bars", text_light, brown, Use::TEXT},
    {"heart on the top bar", paper, brown, Use::TEXT},
    {"the homestead's figure on the top bar", primary, brown, Use::TEXT},
    {"the focus ring's edge on a page", brown, paper, Use::ICON},
    {"the focus ring's edge on a button", brown, plank, Use::ICON},
    {"the focus ring on a screen", primary, page, Use::ICON},
    {"the focus ring's band on a screen", focus_band, page, Use::ICON},
    {"a slider's amber fill in its groove", primary, groove, Use::ICON},
    {"a groove on a page", groove, paper, Use::ICON},
    {"the year so far over the dial's summer", primary, dial_summer, Use::ICON},
    {"the year so far over the dial's winter", primary, dial_winter, Use::ICON},
    {"a harvest's peg in the dial's groove", heart, groove, Use::ICON},
    {"a slider's groove and peg edge on a page", brown, paper, Use::ICON},
};

// The grounds that running text with inline icons is shown on: every icon must read on each.
inline constexpr engine::Color icon_grounds[] = {paper, cloth_light, plank, page};

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white), by the relative
// luminance of their sRGB values.
double contrast(engine::Color a, engine::Color b);

}  // namespace hx::game::palette
