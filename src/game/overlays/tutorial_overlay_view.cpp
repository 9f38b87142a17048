#include "game/overlays/tutorial_overlay_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data.h"
#include "core/logic/logic.h"
#include "core/session.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/ui/translated.h"

namespace hx::game {

using engine::Rect;
using engine::Vec2;

namespace {

constexpr float BOX_PADDING = 24;
constexpr float BAR_HEIGHT = 12;
constexpr float ARROW = 22;

// The visible control of that name drawn last (the topmost), outside the tutorial itself; of a
// control and a part of it with the same name, the whole control.
engine::Control* find_shown(engine::Node* node, const std::string& name, const engine::Node* skip) {
    if (node == skip || node->is_queued_for_deletion()) return nullptr;
    auto* c = dynamic_cast<engine::Control*>(node);
    if (c != nullptr && !c->is_visible()) return nullptr;
    if (c != nullptr && c->name() == name) return c;
    engine::Control* found = nullptr;
    for (std::size_t i = 0; i < node->child_count(); ++i)
        if (engine::Control* later = find_shown(node->child(i), name, skip)) found = later;
    return found;
}

}  // namespace

TutorialOverlayView::Layout TutorialOverlayView::lay_out(const Rect& highlight, Vec2 canvas, Vec2 box_size) {
    Layout out;
    out.highlight = highlight;
    out.border = {highlight.x - BORDER, highlight.y - BORDER, highlight.w + 2 * BORDER,
                  highlight.h + 2 * BORDER};
    const float centre = highlight.x + highlight.w / 2;
    out.box = {centre - box_size.x / 2, highlight.y + highlight.h + GAP, box_size.x, box_size.y};
    out.arrow = {centre, highlight.y + highlight.h + 4};
    if (out.box.y + out.box.h > LOWEST) {
        out.box.y = highlight.y - GAP - box_size.y;
        out.arrow = {centre, highlight.y - 4};
        out.arrow_down = true;
    }
    // A highlight near the right edge: the box keeps its right edge 25 inside the border's.
    if (out.box.x + out.box.w > canvas.x) out.box.x = out.border.x + out.border.w - GAP - out.box.w;
    out.box.x = std::max(GAP, out.box.x);
    return out;
}

TutorialOverlayView::TutorialOverlayView(ScreenRouter& router, Json params)
    : OverlayView(router, "tutorial", std::move(params)),
      step_(tutorial_step(session_.data.profile.tutorial)) {
    set_name("tutorial");
    // Nothing under it takes the pointer or the keys while a step is shown.
    set_mouse_filter(engine::MouseFilter::STOP);
    set_process_input(true);
    turn_sound = "page_turn";
    if (this->params().is_array() && !this->params().empty() && this->params()[0].is_string())
        target_ = this->params()[0].get<std::string>();
    box_ = make_child<engine::Control>();
    box_->set_name("box");
    box_->set_mouse_filter(engine::MouseFilter::IGNORE);
    text_ = make_child<TrRichLabel>();
    text_->set_name("text");
    text_->set_font_size(30);
    text_->set_color(palette::brown);
    text_->set_autowrap(true);
    text_->set_mouse_filter(engine::MouseFilter::IGNORE);
    const TutorialStep step = step_;
    text_->set_builder([step] { return tr(step.text()); });
    box_->set_visible(!step_.pointing());
    text_->set_visible(!step_.pointing());
}

void TutorialOverlayView::opened() {
    OverlayView::opened();
    // Counted as shown one frame after it opened, even if the program ends while it is open.
    engine::Ref<TutorialOverlayView> self(this);
    logic_.clock().scheduler().next_frame([self] {
        if (!self) return;
        Data& data = self->session_.data;
        data.profile.tutorial += 1;
        data.save_profile();
    });
}

Rect TutorialOverlayView::highlight_rect() const {
    if (!target_.empty() && tree() != nullptr)
        if (engine::Control* c = find_shown(tree()->root(), target_, this)) return c->global_rect();
    const Vec2 canvas = size();
    return {(canvas.x - CENTRE_SIZE.x) / 2, (canvas.y - CENTRE_SIZE.y) / 2, CENTRE_SIZE.x, CENTRE_SIZE.y};
}

void TutorialOverlayView::layout_children() {
    OverlayView::layout_children();
    // The text's height follows its width: fit it once to learn it, then place the box.
    fit_child(text_, {BOX_PADDING, BOX_PADDING, BOX_WIDTH - 2 * BOX_PADDING, 10});
    const float text_h = text_->minimum_size().y;
    const Vec2 box_size{BOX_WIDTH, text_h + 2 * BOX_PADDING + BAR_HEIGHT + 12};
    // Controls placed in the canvas, the overlay covering all of it from its top-left corner.
    const Vec2 origin = global_rect().position();
    Rect h = highlight_rect();
    // On whole units, so the darkened parts around it meet without a seam.
    const float x0 = std::floor(h.x - origin.x), y0 = std::floor(h.y - origin.y);
    h = {x0, y0, std::ceil(h.x - origin.x + h.w) - x0, std::ceil(h.y - origin.y + h.h) - y0};
    layout_ = lay_out(h, size(), box_size);
    fit_child(box_, layout_.box);
    fit_child(text_, {layout_.box.x + BOX_PADDING, layout_.box.y + BOX_PADDING, BOX_WIDTH - 2 * BOX_PADDING,
                      text_h});
}

void TutorialOverlayView::input(engine::InputEvent& event) {
    // Every event is the tutorial's while it is shown.
    event.accept();
    if (animating() || closing() || !event.is_action_pressed("ui_accept")) return;
    if (step_.pointing() && event.type == engine::InputType::MOUSE_BUTTON) {
        // Only a press on the highlighted control goes on; the screen then does what it would do.
        const Vec2 p = event.position - global_rect().position();
        const Rect& b = layout_.border;
        if (p.x < b.x || p.y < b.y || p.x > b.x + b.w || p.y > b.y + b.h) return;
    }
    close();
}

void TutorialOverlayView::draw(engine::DrawList& list) {
    // Re-laid out each frame: the highlighted control may still be moving into place.
    layout_children();
    const Vec2 s = size();
    const Rect& h = layout_.highlight;
    // The darkened frame round the highlight as four bands on whole pixels, so its parts meet without
    // a seam at any window size. As triangles it cost the software renderer a whole frame: it fills a
    // triangle over its bounding box, and these reached from the corners of the screen.
    const engine::Color dark = palette::brown.with_alpha(0.62f);
    const float top = std::clamp(h.y, 0.0f, s.y), bottom = std::clamp(h.y + h.h, top, s.y);
    const float left = std::clamp(h.x, 0.0f, s.x), right = std::clamp(h.x + h.w, left, s.x);
    list.band({0, 0, s.x, top}, dark);
    list.band({0, bottom, s.x, s.y - bottom}, dark);
    list.band({0, top, left, bottom - top}, dark);
    list.band({right, top, s.x - right, bottom - top}, dark);
    // The ring stands far enough out that the lit rectangle's corners fit inside its chamfered opening.
    frames::draw_focus_ring(list, h.grow(RING_OUTSET));
    if (step_.pointing()) return;
    const Rect& b = layout_.box;
    // The arrow from the box's edge to the highlight, under the cloth so it seems to come out of it.
    const float ax = std::clamp(layout_.arrow.x, b.x + ARROW * 2, b.x + b.w - ARROW * 2);
    if (layout_.arrow_down) {
        const float y = b.y + b.h - 12;
        list.polygon({{ax - ARROW, y}, {ax + ARROW, y}, {ax, layout_.arrow.y}}, palette::primary);
    } else {
        list.polygon({{ax - ARROW, b.y + 12}, {ax, layout_.arrow.y}, {ax + ARROW, b.y + 12}},
                     palette::primary);
    }
    if (!frames::draw(list, frames::TOOLTIP, b)) {
        list.rect(b, palette::cloth_light);
        list.rect_outline(b, palette::brown.with_alpha(0.6f), 3);
    }
    // How far the tutorial has come, in the sliders' dark groove with its amber level.
    const Rect bar{b.x + BOX_PADDING, b.y + b.h - BOX_PADDING / 2 - BAR_HEIGHT, b.w - 2 * BOX_PADDING,
                   BAR_HEIGHT};
    frames::draw_groove(list, bar, step_.progress, palette::primary);
}

}  // namespace hx::game
