#include "game/artifacts/tooltip_panel.h"

#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "game/ui/palette.h"

namespace hx::game {

TooltipPanel::TooltipPanel() {
    set_mouse_filter(engine::MouseFilter::STOP);
    set_custom_minimum_size({WIDTH, 0});
    set_margins(22, 16, 22, 16);
    content_ = make_child<engine::VBoxContainer>();
    content_->set_separation(8);
    content_->set_mouse_filter(engine::MouseFilter::IGNORE);
    animations_ = make_child<engine::AnimationPlayer>();
    engine::Animation show(SHOW_SECONDS);
    show.track<float>([this](float a) { set_opacity(a); },
                      {{0, 0.0f, engine::Trans::SINE, engine::Ease::OUT}, {SHOW_SECONDS, 1.0f}});
    show.track<engine::Vec2>(
        [this](engine::Vec2 s) { set_scale(s); },
        {{0, {0.96f, 0.96f}, engine::Trans::SINE, engine::Ease::OUT}, {SHOW_SECONDS, {1, 1}}});
    animations_->add_animation("show", std::move(show));
    set_process_input(true);
    hide();
}

float TooltipPanel::offset_toward_middle(float canvas_width, float owner_center_x, float panel_width) {
    return canvas_width / 2 - owner_center_x - panel_width / 2;
}

void TooltipPanel::show_tooltip() {
    shown_ = true;
    show();
    animations_->play("show");
}

void TooltipPanel::hide_tooltip() {
    shown_ = false;
    animations_->stop();
    set_opacity(1);
    set_scale({1, 1});
    hide();
}

void TooltipPanel::input(engine::InputEvent& event) {
    // A pointer anywhere else closes it; the event goes on to whatever it was meant for.
    if (!shown_ || !event.is_pointer()) return;
    engine::Vec2 p = event.position;
    if (global_rect().contains(p)) return;
    if (engine::Control* o = owner_.get(); o && o->global_rect().contains(p)) return;
    hide_tooltip();
}

void TooltipPanel::draw(engine::DrawList& list) {
    list.rect(local_rect(), palette::paper);
    list.rect_outline(local_rect(), palette::primary, 2);
}

void TooltipPanel::layout_children() {
    engine::MarginContainer::layout_children();
    set_pivot({size().x / 2, 0});
}

}  // namespace hx::game
