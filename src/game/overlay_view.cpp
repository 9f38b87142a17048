#include "game/overlay_view.h"

#include "core/logic/logic.h"
#include "core/session.h"
#include "engine/scene_tree.h"
#include "game/router.h"

namespace hx::game {

bool return_focus(engine::Control* control) {
    if (control == nullptr || !control->is_inside_tree() || !control->is_visible_in_tree()) return false;
    return control->grab_focus();
}

OverlayView::OverlayView(ScreenRouter& router, std::string key, Json params)
    : router_(router),
      session_(router.session()),
      logic_(router.session().logic),
      key_(std::move(key)),
      params_(std::move(params)) {
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_focus_scope(true);
    set_top_layer(true);
    animations_ = make_child<engine::AnimationPlayer>();
    // The default showing: the whole overlay fades in.
    engine::Animation enter(ENTER_SECONDS);
    enter.track<float>([this](float a) { set_opacity(a); },
                       {{0, 0.0f, engine::Trans::SINE, engine::Ease::OUT}, {ENTER_SECONDS, 1.0f}});
    animations_->add_animation("enter", std::move(enter));
    finished_connection_ = animations_->animation_finished.connect([this](const std::string& name) {
        if (closing_ && name == "enter") finish();
    });
}

OverlayView::~OverlayView() = default;

void OverlayView::on_ready() {
    if (auto* tree = this->tree()) focus_before_ = tree->focus_owner();
    opened();
}

void OverlayView::opened() {
    if (!turn_sound.empty()) logic_.sfx->play(turn_sound);
    animations_->play("enter");
}

bool OverlayView::close() {
    if (closing_ || finished_) return false;
    closing_ = true;
    if (!turn_sound.empty()) logic_.sfx->play(turn_sound);
    // Played backwards from wherever it stands, so an overlay closed while still opening turns back.
    if (animations_->current_animation() == "enter" && animations_->is_playing()) {
        animations_->play("enter", -1);
    } else {
        animations_->play_backwards("enter");
    }
    if (!animations_->is_playing()) finish();
    return true;
}

void OverlayView::finish() {
    if (finished_) return;
    finished_ = true;
    closing_ = true;
    closed();
    router_.overlay_finished(this);
    // The focus goes with the overlay if one of its controls holds it.
    if (auto* tree = this->tree())
        if (engine::Control* owner = tree->focus_owner(); owner != nullptr && is_ancestor_of(owner))
            tree->set_focus(nullptr);
    // A notice leaves the focus where it is; but if nothing holds it once the notice has gone, the
    // control noted at opening, or the page's default, takes it back so keyboard play goes on.
    auto* tree = this->tree();
    if (returns_focus_ || (tree != nullptr && tree->focus_owner() == nullptr))
        return_focus(focus_before_.get());
    if (!returns_focus_) router_.restore_focus();
    release_layer();
}

void OverlayView::release_layer() {
    router_.release_core_overlay(key_);
}

}  // namespace hx::game
