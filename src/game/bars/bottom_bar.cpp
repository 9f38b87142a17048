/*
 * Builds one centred row of worker icons, two counts and five picture buttons, and keeps it in
 * step with Logic and Settings through their signals. A click and an input action share one path:
 * unhandled_input presses the button, and its pressed signal runs the matching member function.
 * Those functions ask Logic, its clock, Settings or the scene tree for the change, and the refresh
 * functions then copy the resulting state into the widgets. The constructor builds the widgets
 * first, since the signal handlers and refreshes use them without a null test.
 */
#include "game/bars/bottom_bar.h"

#include <algorithm>

#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/settings.h"
#include "core/text/numbers.h"
#include "core/util.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {
// The text stays "0" until refresh_counts finds a game. The label ignores the pointer, as it only
// displays.
engine::Label* count_label(engine::Control* parent, const char* name) {
    auto* l = parent->make_child<engine::Label>("0");
    l->set_name(name);
    l->set_font_size(32);
    l->set_bold(true);
    l->set_color(palette::text_light);
    l->set_vertical_align(engine::VerticalAlign::CENTER);
    l->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    return l;
}
}  // namespace

WorkerIcon::WorkerIcon(bool builder) : builder_(builder) {
    set_texture(
        engine::text::text_system().image(builder ? BottomBar::BUILDER_ICON : BottomBar::EXPLORER_ICON));
    set_custom_minimum_size({40, 48});
    set_expand(true);
    set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    set_mouse_filter(engine::MouseFilter::IGNORE);
}

void WorkerIcon::draw(engine::DrawList& list) {
    if (texture()) {
        engine::TextureRect::draw(list);
        return;
    }
    // Until the picture exists: a head and a body, the builders in the interface colour.
    engine::Rect r = local_rect();
    engine::Color c = builder_ ? palette::primary : palette::paper;
    list.rect({r.w * 0.3f, r.h * 0.05f, r.w * 0.4f, r.h * 0.3f}, c);
    list.rect({r.w * 0.15f, r.h * 0.42f, r.w * 0.7f, r.h * 0.55f}, c);
}

// The picture fills the button with a margin of 16 on each side and ignores the pointer, so that
// presses reach the button under it.
IconButton::IconButton() {
    set_custom_minimum_size({84, 84});
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    picture_ = make_child<engine::TextureRect>();
    picture_->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 16);
    picture_->set_expand(true);
    picture_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    picture_->set_mouse_filter(engine::MouseFilter::IGNORE);
}

// Each call replaces the fallback too: leaving it out sets Glyph::NONE, and then a path without a
// picture shows the bare button. An empty path clears the picture.
void IconButton::set_icon(const std::string& path, Glyph fallback) {
    icon_path_ = path;
    glyph_ = fallback;
    picture_->set_texture(path.empty() ? nullptr : engine::text::text_system().image(path));
}

void IconButton::draw(engine::DrawList& list) {
    UiButton::draw(list);
    // The button itself is drawn first, so the glyph lies on top of it, and only when no picture
    // stands in its place.
    if (picture_->texture() || glyph_ == Glyph::NONE) return;
    const engine::Rect r = local_rect();
    // s is half the glyph's size, taken from the shorter side: about 18 on a button of 84 by 84.
    const float cx = r.w / 2, cy = r.h / 2, s = std::min(r.w, r.h) * 0.22f;
    const engine::Color c = palette::brown;
    switch (glyph_) {
        case Glyph::PAUSE:
            // Two strips of 0.7 s, from -s to -0.3 s and from 0.3 s to s, leave a gap of 0.6 s
            // around the centre.
            list.rect({cx - s, cy - s, s * 0.7f, 2 * s}, c);
            list.rect({cx + s * 0.3f, cy - s, s * 0.7f, 2 * s}, c);
            break;
        case Glyph::RESUME:
            list.polygon({{cx - s * 0.8f, cy - s}, {cx + s, cy}, {cx - s * 0.8f, cy + s}}, c);
            break;
        case Glyph::MENU:
            // Three strips 0.8 s apart; taking off half their height of 0.3 s centres each one on
            // its line.
            for (int i = -1; i <= 1; ++i)
                list.rect({cx - s, cy + i * s * 0.8f - s * 0.15f, 2 * s, s * 0.3f}, c);
            break;
        case Glyph::TOOLTIPS:
            list.rect({cx - s, cy - s, 2 * s, s * 1.4f}, c);
            // The tail starts at cy + 0.4 s, just where the box above it ends (-s + 1.4 s), so the
            // two join into one speech bubble.
            list.polygon(
                {{cx - s * 0.4f, cy + s * 0.4f}, {cx + s * 0.2f, cy + s * 0.4f}, {cx - s * 0.4f, cy + s}}, c);
            break;
        case Glyph::NONE:
            break;
    }
}

// The bar keeps references to all three arguments, so they must outlive it.
BottomBar::BottomBar(Data& data, Logic& logic, Settings& settings)
    : data_(data), logic_(logic), settings_(settings) {
    set_name("bottom_bar");
    set_anchors(0, 1, 1, 1);
    // Anchored to the bottom edge over the full width, the bar reaches HEIGHT upwards from there.
    set_offsets(0, -HEIGHT, 0, 0);
    // The bar covers the map: the tiles under it neither show through nor take the pointer.
    set_mouse_filter(engine::MouseFilter::STOP);
    set_process_unhandled_input(true);

    row_ = make_child<engine::HBoxContainer>();
    row_->set_separation(26);
    row_->set_alignment(engine::BoxAlign::CENTER);
    row_->set_mouse_filter(engine::MouseFilter::IGNORE);
    workers_ = row_->make_child<engine::HBoxContainer>();
    workers_->set_name("workers");
    workers_->set_separation(4);
    workers_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // All the icons are made once here, and refresh_workers only shows, hides and fades them, so a
    // sixth worker of a kind has no icon.
    for (int i = 0; i < SHOWN_WORKERS; ++i) explorers_[i] = workers_->make_child<WorkerIcon>(false);
    // An empty spacer that sets the explorers apart from the builders.
    workers_->make_child<engine::Control>()->set_custom_minimum_size({18, 0});
    for (int i = 0; i < SHOWN_WORKERS; ++i) builders_[i] = workers_->make_child<WorkerIcon>(true);
    explored_ = count_label(row_, "explored");
    buildings_ = count_label(row_, "buildings");

    // Makes one button of the row and ties its press to a member function. The order of the calls
    // below is the order in the row.
    auto button = [this](const char* name, const char* icon, IconButton::Glyph glyph,
                         void (BottomBar::*action)(), const char* input) {
        auto* b = row_->make_child<IconButton>();
        b->set_name(name);
        b->set_icon(icon, glyph);
        b->pressed.connect([this, action] { (this->*action)(); }).release();
        if (input != nullptr) {
            // The key or button that does the same, on the button's lower right corner.
            auto* badge = b->make_child<InputIcon>(input);
            badge->set_name(std::string(name) + "_input");
            // All four anchors sit on the lower right corner, so the offsets alone give the size:
            // 64 by 32, hanging 16 past the right edge and 2 below.
            badge->set_anchors(1, 1, 1, 1);
            badge->set_offsets(-48, -30, 16, 2);
            input_icons_.push_back(badge);
        }
        return b;
    };
    using Glyph = IconButton::Glyph;
    pause_ = button("pause", PAUSE_ICON, Glyph::PAUSE, &BottomBar::toggle_pause, "ui_pause");
    menu_ = button("menu", MENU_ICON, Glyph::MENU, &BottomBar::open_menu, "ui_settings");
    overlay_ =
        button("tile_overlay", OVERLAY_ON_ICON, Glyph::NONE, &BottomBar::toggle_tile_overlays, nullptr);
    // The path is empty for now because the icon depends on the saved speed; refresh_speed_icon
    // sets it at the end of the constructor.
    speed_ = button("speed", "", Glyph::NONE, &BottomBar::cycle_speed, "ui_cycle_speed");
    tooltips_ =
        button("tooltips", TOOLTIPS_ICON, Glyph::TOOLTIPS, &BottomBar::cycle_tooltips, "ui_cycle_right");

    // The handlers capture this, so their connections are kept in the bar and not released like
    // those of its own buttons.
    connections_.push_back(logic_.workers_updated.connect([this] { refresh_workers(); }));
    connections_.push_back(logic_.counts_updated.connect([this] { refresh_counts(); }));
    // The signal's flag is ignored and the clock is asked instead, so the look and the icon both
    // follow the hard pause.
    connections_.push_back(logic_.paused.connect([this](bool) {
        pause_look_ = logic_.clock().is_paused_hard() ? "pause" : "resume";
        refresh_pause_icon();
    }));
    connections_.push_back(logic_.tile_overlay_toggled.connect(
        [this](bool on) { overlay_->set_icon(on ? OVERLAY_ON_ICON : OVERLAY_OFF_ICON); }));
    connections_.push_back(settings_.settings_changed.connect([this] { refresh_speed_icon(); }));
    // Up to the workers' step, the bar's last: a settlement resumed after the pause step still shows it.
    if (data_.profile.tutorial <= TUTORIAL_WORKERS) {
        tutorial_ = true;
        connections_.push_back(logic_.overlay_closed.connect([this] { maybe_tutorial(); }));
    }

    // The signals only bring later changes, so the state at the start has to be read once here.
    refresh_workers();
    refresh_counts();
    overlay_->set_icon(logic_.is_tile_overlay_visible() ? OVERLAY_ON_ICON : OVERLAY_OFF_ICON);
    refresh_pause_icon();
    refresh_speed_icon();
}

// Busy workers are faded from the left: with 3 explorers and 1 at work, icons 0 to 2 show and icon
// 0 is at half opacity. A rule without a value hides all icons of its kind.
void BottomBar::refresh_workers() {
    const double explorers = data_.get_global(RULE_EXPLORERS).value_or(0);
    const double builders = data_.get_global(RULE_BUILDERS).value_or(0);
    for (int i = 0; i < SHOWN_WORKERS; ++i) {
        explorers_[i]->set_visible(i < explorers);
        explorers_[i]->set_opacity(i < logic_.busy_explorers() ? 0.5f : 1.0f);
        builders_[i]->set_visible(i < builders);
        builders_[i]->set_opacity(i < logic_.busy_builders() ? 0.5f : 1.0f);
    }
}

void BottomBar::refresh_counts() {
    const GameRecord* g = data_.game();
    // Without a game the last texts stay as they are.
    if (g == nullptr) return;
    explored_->set_text(number_text(g->tiles_explored));
    buildings_->set_text(number_text(static_cast<long long>(g->buildings.size())));
}

void BottomBar::refresh_pause_icon() {
    // While the clock stands the button offers to go on.
    if (logic_.clock().is_paused_hard()) {
        pause_->set_icon(RESUME_ICON, IconButton::Glyph::RESUME);
    } else {
        pause_->set_icon(PAUSE_ICON, IconButton::Glyph::PAUSE);
    }
}

void BottomBar::refresh_speed_icon() {
    int index =
        std::clamp(settings_.user.gameplay.speed_index, 0, static_cast<int>(Config::speeds.size()) - 1);
    std::string icon(Config::speeds[static_cast<std::size_t>(index)].icon);
    // This runs on every settings change, whatever was changed, so the picture is only set again
    // when the speed's icon differs.
    if (icon != speed_->icon()) speed_->set_icon(icon);
}

void BottomBar::toggle_pause() {
    // Only the clock is switched here; the button's icon follows when logic_.paused arrives.
    logic_.clock().set_paused_hard(!logic_.clock().is_paused_hard());
}

void BottomBar::open_menu() {
    logic_.open_overlay("menu");
}

void BottomBar::toggle_tile_overlays() {
    logic_.set_tile_overlay_visible(!logic_.is_tile_overlay_visible());
}

void BottomBar::cycle_speed() {
    const int size = static_cast<int>(Config::speeds.size());
    int next = Util::cycle_index(settings_.user.gameplay.speed_index, 1, size);
    settings_.save("gameplay", "speed_index", next);
    // Calling this again after the settings signal costs little, since an unchanged icon is
    // skipped.
    refresh_speed_icon();
}

void BottomBar::cycle_tooltips() {
    // The same release the shoulder button sends, on the next frame so it does not arrive inside the
    // dispatch of the press that asked for it.
    engine::SceneTree* t = tree();
    // Outside a scene tree there is no scheduler to send the event. The callback below captures
    // the tree and not the bar, so it does not depend on the bar still being there a frame later.
    if (t == nullptr) return;
    t->scheduler().next_frame([t] { t->input(engine::InputEvent::action("ui_cycle_right", false)); });
}

// Pressing the button instead of calling its action keeps keys and clicks on the same path. Only
// these two actions are accepted here; other events are left for other handlers.
void BottomBar::unhandled_input(engine::InputEvent& event) {
    if (event.is_action_pressed("ui_pause")) {
        pause_->press();
        event.accept();
    } else if (event.is_action_pressed("ui_cycle_speed")) {
        speed_->press();
        event.accept();
    }
}

// Runs whenever an overlay closes and waits while another modal layer is still open. The step is
// read from the profile each time and not advanced here, so any step other than these two opens
// nothing.
void BottomBar::maybe_tutorial() {
    if (!tutorial_ || logic_.modal_layers() > 0) return;
    const char* element = nullptr;
    if (data_.profile.tutorial == TUTORIAL_PAUSE) element = "pause";
    if (data_.profile.tutorial == TUTORIAL_WORKERS) element = "workers";
    if (element != nullptr) logic_.open_overlay("tutorial", nlohmann::ordered_json::array({element}));
}

void BottomBar::layout_children() {
    engine::Control::layout_children();
    fit_child(row_, local_rect());
}

void BottomBar::draw(engine::DrawList& list) {
    if (frames::draw(list, frames::BEAM_BOTTOM, local_rect())) return;
    list.rect(local_rect(), palette::brown);
    list.rect({0, 0, size().x, 4}, palette::primary);
}

}  // namespace hx::game
