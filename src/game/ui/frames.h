#pragma once
// The wood and cloth pictures every control is drawn with, nine-sliced so their carved corners keep
// their size however long a button or a page grows. One place names them, so that a button, a page
// and a tooltip on any screen come from the same family.
#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/slider.h"

namespace hx::game::frames {

struct Frame {
    const char* picture;
    // The borders that keep their size, in the picture's pixels.
    float left, top, right, bottom;
};

inline constexpr Frame BUTTON{"assets/ui/button.svg", 20, 18, 20, 22};
inline constexpr Frame BUTTON_ACTIVE{"assets/ui/button_active.svg", 20, 18, 20, 22};
inline constexpr Frame BUTTON_PRESSED{"assets/ui/button_pressed.svg", 20, 18, 20, 22};
inline constexpr Frame FOCUS_RING{"assets/ui/focus_ring.svg", 16, 16, 16, 16};
inline constexpr Frame PANEL{"assets/ui/panel.svg", 36, 36, 36, 36};
inline constexpr Frame TOOLTIP{"assets/ui/tooltip.svg", 18, 18, 18, 18};
// A square board for an icon, painted white so that the colour it is drawn in gives its hue.
inline constexpr Frame PLATE{"assets/ui/plate.svg", 12, 12, 12, 14};
// The dark-stained board of what stands on the night slate: a leaderboard's rows, a quest's page.
inline constexpr Frame BOARD{"assets/ui/board.svg", 20, 18, 20, 22};
inline constexpr const char* SLIDER_PEG = "assets/ui/slider_grabber.svg";
// The beams the settlement's bars are cut from, their amber inlay along the map's edge.
inline constexpr Frame BEAM_TOP{"assets/ui/beam_top.svg", 24, 8, 24, 18};
inline constexpr Frame BEAM_BOTTOM{"assets/ui/beam_bottom.svg", 24, 18, 24, 12};
// The carved groove of sliders, progress and scrolling, and the level that fills it, painted white
// so that the colour it is drawn in gives its hue.
inline constexpr Frame GROOVE{"assets/ui/groove.svg", 6, 6, 6, 6};
inline constexpr Frame LEVEL{"assets/ui/level.svg", 4, 4, 4, 5};

// Draws the frame over r, its borders at scale; false when its picture cannot be loaded (the caller
// then draws a flat stand-in).
bool draw(engine::DrawList& list, const Frame& frame, const engine::Rect& r,
          engine::Color tint = engine::Color::white(), float scale = 1);

// A page of cloth in its frame, or a flat parchment rectangle with a brown edge without the picture.
void draw_panel(engine::DrawList& list, const engine::Rect& r, float opacity = 1);

// An icon's plate in `tint`, or a flat square of it without the picture.
void draw_plate(engine::DrawList& list, const engine::Rect& r, engine::Color tint, float scale = 1);
// The dark board, or a flat dark rectangle without the picture.
void draw_board(engine::DrawList& list, const engine::Rect& r, float opacity = 1);
// A groove over r and, from its left end, `share` (0 to 1) of it filled with the level in `fill`; flat
// stand-ins without the pictures.
void draw_groove(engine::DrawList& list, const engine::Rect& r, double share, engine::Color fill);
// Only the level, over r (a groove's part already measured by the caller).
void draw_level(engine::DrawList& list, const engine::Rect& r, engine::Color fill);
// The room inside a groove over r that its level fills.
engine::Rect groove_inside(const engine::Rect& r);
// The engine's slider and scroll bar drawn in the groove: the slider's level in `fill`, the scroll's
// thumb as an amber level in a groove the bar's whole height.
engine::Slider::TrackPainter slider_groove(engine::Color fill);
engine::ScrollContainer::BarPainter scroll_groove();
inline constexpr float SCROLL_GROOVE_WIDTH = 14;
// The focus ring around `r` (a still one; buttons run a mark along theirs).
void draw_focus_ring(engine::DrawList& list, const engine::Rect& r, float scale = 1);

// A panel drawn as the cloth page in its wooden frame; its content should keep CONTENT_INSET clear
// of its edges so that nothing sits on the wood.
class FramedPanel : public engine::Panel {
  public:
    static constexpr float CONTENT_INSET = 30;
    void draw(engine::DrawList& list) override { draw_panel(list, local_rect()); }
};

}  // namespace hx::game::frames
