#include "game/overlays/title_overlay.h"

#include <array>
#include <string>

#include "core/config/terrain.h"
#include "core/logic/logic.h"
#include "core/rng.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "game/screens/menu_scene.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Animation;
using engine::Color;
using engine::InputEvent;
using engine::Vec2;

namespace {
TrLabel* centred(engine::Control* parent, const char* key, int size, Color color) {
    auto* l = parent->make_child<TrLabel>(key);
    l->set_font_size(size);
    l->set_color(color);
    l->set_align(engine::text::Align::CENTER);
    l->set_autowrap(true);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}
}  // namespace

TitleOverlay::TitleOverlay(ScreenRouter& router) : OverlayView(router, "title") {
    set_mouse_filter(engine::MouseFilter::STOP);
    set_process_unhandled_input(true);
    set_returns_focus(true);
    // The intro tile differs from start to start: cosmetic draws, never the settlement's source.
    Rng& rng = process_rng();
    region_ = rng.randi_range(0, static_cast<int>(Config::regions.size()) - 1);
    banner_ = rng.randi_range(2, 12);
    std::array<int, 3> frames{};
    for (int& f : frames) f = rng.randi_range(0, 7);

    // The menu's island in this start's region, moving all the while the title shows.
    MenuScene::set_region(region_);
    MenuScene::set_banner(banner_, frames);
    make_child<MenuScene>();
    // The words below stand on a solid band of the night slate: the water under it keeps moving,
    // but the words stay still to read, and so does the lower part of the screen once it is up.
    auto* band = make_child<engine::Panel>();
    band->set_color(palette::page);
    band->set_anchors(0, BAND_TOP, 1, 1);
    band->set_mouse_filter(engine::MouseFilter::IGNORE);

    // The picture above, the words under it: the intro and then the title take the band's middle,
    // one after the other in the same place, and the prompt stands under them. The sky is left to
    // the island, and the band holds no room the words do not use.
    intro_ = centred(this, "T_UI_INTRO", 40, palette::text_light);
    intro_->set_anchors(0.15f, WORDS_TOP, 0.85f, WORDS_BOTTOM);
    intro_->set_vertical_align(engine::VerticalAlign::CENTER);
    title_ = centred(this, "T_UI_TITLE", 120, palette::primary);
    title_->set_bold(true);
    title_->set_anchors(0.1f, WORDS_TOP, 0.9f, WORDS_BOTTOM);
    title_->set_vertical_align(engine::VerticalAlign::CENTER);
    prompt_ = centred(this, "T_UI_PRESS_TO_CONTINUE", 30, palette::paper);
    prompt_->set_anchors(0.2f, WORDS_BOTTOM + 0.005f, 0.8f, 0.98f);
    prompt_->set_vertical_align(engine::VerticalAlign::TOP);

    auto set_intro = [this](float a) {
        intro_alpha_ = a;
        intro_->set_opacity(a);
    };
    auto set_title = [this](float a) {
        title_alpha_ = a;
        title_->set_opacity(a);
    };
    // The intro stands from the first frame: the first picture after the start is the finished one,
    // however long the frames after it take to load the sound.
    set_intro(1);
    set_title(0);
    Animation intro(INTRO_SECONDS);
    intro.track<float>(set_intro, {{0, 1.0f}, {INTRO_SECONDS, 1.0f}});
    animations().add_animation("show_intro", std::move(intro));
    Animation title(TITLE_SECONDS);
    title.track<float>(set_intro, {{0, 1.0f}, {TITLE_SECONDS / 2, 0.0f}});
    title.track<float>(set_title, {{0, 0.0f}, {TITLE_SECONDS, 1.0f}});
    animations().add_animation("show_title", std::move(title));
    Animation fade(FADE_SECONDS);
    fade.track<float>([this](float a) { set_opacity(a); }, {{0, 1.0f}, {FADE_SECONDS, 0.0f}});
    animations().add_animation("fade_out", std::move(fade));
    fade_done_ = animations().animation_finished.connect([this](const std::string& name) {
        if (name == "fade_out") finish();
    });
}

void TitleOverlay::opened() {
    // No control shows the focus during the intro; the menu gets it back at the end.
    if (auto* tree = this->tree())
        if (auto* owner = tree->focus_owner()) owner->release_focus();
    animations().play("show_intro");
}

void TitleOverlay::advance() {
    if (step_ == 0) {
        logic_.sfx->play("title_transition");
        // A press during the intro goes to the title at once.
        set_opacity(1);
        animations().play("show_title");
        step_ = 1;
    } else if (step_ == 1) {
        logic_.sfx->play("title_transition");
        animations().play("fade_out");
        step_ = 2;
    }
}

void TitleOverlay::handle(InputEvent& event) {
    event.accept();
    if (event.is_action_released("ui_accept") || event.is_action_released("ui_cancel")) advance();
}

void TitleOverlay::gui_input(InputEvent& event) {
    handle(event);
}

void TitleOverlay::unhandled_input(InputEvent& event) {
    handle(event);
}

void TitleOverlay::draw(engine::DrawList& list) {
    // Under the scene, for the frames before its pictures load.
    list.rect(local_rect(), palette::page);
}

}  // namespace hx::game
