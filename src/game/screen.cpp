/*
 * Gives a page its arrival and departure. The constructor prepares two sliding animations that
 * move the page's own offsets, and enter and leave both pass through run. There the page's style
 * decides whether the continuation is called at once, on the next frame, or when the animation
 * player reports the end of the slide.
 */
#include "game/screen.h"

#include "core/logic/logic.h"
#include "core/session.h"
#include "engine/scene_tree.h"
#include "game/router.h"

namespace hx::game {

using engine::Animation;
using engine::Ease;
using engine::Trans;

PageStyle page_style_of(const std::string& key) {
    if (key == "game") return PageStyle::ONE_FRAME;
    if (key == "renown" || key == "achievements") return PageStyle::NONE;
    return PageStyle::PAGE;
}

Screen::Screen(ScreenRouter& router, std::string key)
    : router_(router),
      session_(router.session()),
      logic_(router.session().logic),
      key_(std::move(key)),
      style_(page_style_of(key_)) {
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::STOP);
    set_top_layer(true);
    animations_ = make_child<engine::AnimationPlayer>();
    // A page slides in from the left over the old one, or slides away to the left to uncover the new.
    auto slide = [this](float x) { set_offsets(x, 0, x, 0); };
    // Left and right offsets move together, so the page keeps its width; -w places it one default
    // canvas width to the left and 0 in its resting place.
    const float w = engine::SceneTree::DEFAULT_CANVAS.x;
    Animation in(PAGE_SECONDS);
    in.track<float>(slide, {{0, -w, Trans::CUBIC, Ease::OUT}, {PAGE_SECONDS, 0.0f}});
    animations_->add_animation("enter", std::move(in));
    Animation out(PAGE_SECONDS);
    out.track<float>(slide, {{0, 0.0f, Trans::CUBIC, Ease::IN}, {PAGE_SECONDS, -w}});
    animations_->add_animation("leave", std::move(out));
    finished_ = animations_->animation_finished.connect([this](const std::string& name) {
        // The player is open to other code through animations(), so the end of any other animation
        // must not count as a page turn.
        if (!turning_ || (name != "enter" && name != "leave")) return;
        turning_ = false;
        if (name == "enter") entering(false);
        // The continuation is moved to a local before it is called, and turning_ is already false,
        // so it may start another turn that stores its own done_.
        if (auto done = std::move(done_)) done();
    });
}

bool Screen::page_animation_running() const {
    // Counted in the router because the page that is uncovered or covered plays nothing itself,
    // and its own turning() stays false.
    return router_.screen_count() > 1;
}

void Screen::run(const std::string& animation, const char* sound, std::function<void()> done) {
    switch (style_) {
        case PageStyle::NONE:
            if (done) done();
            return;
        case PageStyle::ONE_FRAME: {
            // If the page is gone by the next frame, the reference is empty and the continuation
            // is dropped.
            engine::Ref<Screen> self(this);
            logic_.clock().scheduler().next_frame([self, done = std::move(done)] {
                if (self && done) done();
            });
            return;
        }
        case PageStyle::PAGE:
            break;
    }
    // Set before play, so the finish handler finds both. One continuation is held at a time.
    done_ = std::move(done);
    turning_ = true;
    if (animation == "enter") entering(true);
    logic_.sfx->play(sound);
    animations_->play(animation);
}

void Screen::enter(std::function<void()> done) {
    run("enter", "page_turn_back", std::move(done));
}

void Screen::leave(std::function<void()> done) {
    run("leave", "page_turn", std::move(done));
}

}  // namespace hx::game
