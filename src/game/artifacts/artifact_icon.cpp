/*
 * Builds an icon button for either an effect category or one named artifact, and runs its life
 * from entry to removal. The constructor settles picture, plate and tint once and prepares three
 * animations, which on_ready, bounce_grow and remove then play. Pointer and focus both open the
 * tooltip, which is built anew each time. Once removing_ is set, growing and tooltips are refused
 * until the last animation frees the icon.
 */
#include "game/artifacts/artifact_icon.h"

#include <algorithm>

#include "core/config/enums.h"
#include "core/data.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Color;
using engine::Vec2;

namespace {
// Grey also serves category icons, artifacts of other types and keys that are not found.
const Color plate_grey = Color::rgba8(0x45, 0x4d, 0x4a);
const Color plate_positive = Color::rgba8(0x2b, 0x50, 0x3e);
const Color plate_negative = Color::rgba8(0x50, 0x2b, 0x2b);
const Color category_tint = Color::rgba8(0xe6, 0xc1, 0x89);
}  // namespace

std::unique_ptr<ArtifactIcon> ArtifactIcon::category(const Data& data, int type) {
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<ArtifactIcon>(new ArtifactIcon(data, type, {}));
}

std::unique_ptr<ArtifactIcon> ArtifactIcon::single(const Data& data, const std::string& key) {
    return std::unique_ptr<ArtifactIcon>(new ArtifactIcon(data, std::nullopt, key));
}

// A set category decides the look and leaves the key empty; otherwise the key does. Data is kept
// by reference for later tooltips, so it must outlive the icon.
ArtifactIcon::ArtifactIcon(const Data& data, std::optional<int> category, std::string key)
    : data_(data), category_(category), key_(std::move(key)), plate_(plate_grey) {
    set_name(category_ ? (*category_ == FX_TYPE_SAGA ? "saga_fx" : "settlement_fx") : key_);
    set_focus_mode(engine::FocusMode::ALL);
    set_custom_minimum_size({SIZE, SIZE});
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    // Scaling works about the centre, so the bounces do not pull the icon towards a corner.
    set_pivot({SIZE / 2, SIZE / 2});
    // Made fully transparent; the entry bounce brings it in.
    set_opacity(0);
    animations_ = make_child<engine::AnimationPlayer>();
    // The look, from the category or from the artifact the icon stands for.
    if (category_) {
        icon_path_ = *category_ == FX_TYPE_SAGA ? SAGA_ICON : SETTLEMENT_ICON;
        tint_ = category_tint;
    } else if (const GameRecord* game = data_.game()) {
        // Without a game record or a matching key the path stays empty, no texture is loaded and
        // draw shows the bare plate.
        if (const Artifact* a = game->artifacts.find(key_)) {
            icon_path_ = a->icon;
            plate_ = a->type == FX_TYPE_NEGATIVE   ? plate_negative
                     : a->type == FX_TYPE_POSITIVE ? plate_positive
                                                   : plate_grey;
        }
    }
    if (!icon_path_.empty()) texture_ = engine::text::text_system().image(icon_path_);

    // Starts at full width and no height. The fade is over after 0.2 of the 1.0 seconds, so most
    // of the bounce is seen at full opacity.
    engine::Animation enter(ENTER_SECONDS);
    enter.track<Vec2>([this](Vec2 s) { set_scale(s); },
                      {{0, {1, 0}, engine::Trans::ELASTIC, engine::Ease::OUT}, {ENTER_SECONDS, {1, 1}}});
    enter.track<float>([this](float a) { set_opacity(a); },
                       {{0, 0.0f, engine::Trans::LINEAR}, {FADE_SECONDS, 1.0f}});
    animations_->add_animation("bounce_enter", std::move(enter));
    // Two keys share the time 0.2: the height jumps from 1.2 to 1.1 there, then eases back to 1.
    engine::Animation grow(0.3);
    grow.track<Vec2>([this](Vec2 s) { set_scale(s); },
                     {{0, {1, 1}, engine::Trans::CUBIC, engine::Ease::IN},
                      {0.2, {0.9f, 1.2f}},
                      {0.2, {0.9f, 1.1f}, engine::Trans::CUBIC, engine::Ease::OUT},
                      {0.3, {1, 1}}});
    animations_->add_animation("bounce_grow", std::move(grow));
    engine::Animation leave(REMOVE_SECONDS);
    leave.track<Vec2>([this](Vec2 s) { set_scale(s); },
                      {{0, {1, 1}, engine::Trans::ELASTIC, engine::Ease::IN}, {REMOVE_SECONDS, {1, 0}}});
    // The icon frees itself only at the end of the shrinking, so it must stay in place until then.
    leave.call(REMOVE_SECONDS, [this] { queue_free(); });
    animations_->add_animation("remove", std::move(leave));
}

void ArtifactIcon::on_ready() {
    engine::Button::on_ready();
    bounce_enter();
}

void ArtifactIcon::bounce_enter() {
    show();
    animations_->play("bounce_enter");
}

void ArtifactIcon::bounce_grow() {
    if (removing_) return;
    // This animation has no opacity track, and the icon may still be transparent from an
    // unfinished entry.
    set_opacity(1);
    animations_->play("bounce_grow");
}

void ArtifactIcon::remove() {
    if (removing_) return;
    // Set before anything else, so that a second call does not restart the animation and no
    // pointer or focus event reopens the tooltip while the icon shrinks.
    removing_ = true;
    hide_tooltip();
    set_focus_mode(engine::FocusMode::NONE);
    animations_->play("remove");
}

void ArtifactIcon::show_tooltip() {
    if (tooltip_shown() || removing_) return;
    // One closed by a pointer elsewhere goes; a new one is filled from the records as they are now.
    hide_tooltip();
    auto* t = add_child(std::make_unique<ArtifactTooltip>(data_, category_, key_));
    t->set_owner(this);
    tooltip_ = t;
    t->show_tooltip();
}

void ArtifactIcon::hide_tooltip() {
    if (ArtifactTooltip* t = tooltip_.get()) {
        t->hide_tooltip();
        // Freeing is queued, while the reference is dropped at once, so the next show_tooltip
        // starts from an empty one.
        t->queue_free();
    }
    tooltip_.reset();
}

void ArtifactIcon::on_mouse_enter() {
    engine::Button::on_mouse_enter();
    show_tooltip();
}

void ArtifactIcon::on_focus_enter() {
    show_tooltip();
}

void ArtifactIcon::on_focus_exit() {
    engine::Button::on_focus_exit();
    hide_tooltip();
}

void ArtifactIcon::draw(engine::DrawList& list) {
    engine::Rect r = local_rect();
    // Small icons (the top bar's) shrink the plate's carved border with them.
    const float s = std::min(1.0f, r.w / 64);
    frames::draw_plate(list, r, plate_, s);
    if (texture_) {
        // The picture keeps 15% clear on each side: 10.8 of 72, which leaves 50.4.
        const float pad = r.w * 0.15f;
        list.texture(texture_.get(), {pad, pad, r.w - 2 * pad, r.h - 2 * pad}, tint_);
    }
    if (has_focus()) frames::draw_focus_ring(list, r.grow(6 * s), s);
}

}  // namespace hx::game
