/*
 * Shows the key or button to press on the device in use, as a picture with an optional text over
 * it. glyphs_ holds one entry per device type, filled from the given paths in the constructor or
 * from the action's bindings once the icon is in the tree. update puts one entry on show; it is
 * reached through follow, through the tracker's signal, or from on_ready with the keyboard type
 * when there is no tracker.
 */
#include "game/ui/input_icon.h"

#include <SDL.h>

#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"

namespace hx::game {

namespace {

constexpr const char* KEY = "assets/input/key.png";
constexpr const char* KEY_WIDE = "assets/input/key_wide.png";
constexpr const char* SHOULDER = "assets/input/pad_shoulder.png";
constexpr const char* MENU = "assets/input/pad_menu.png";

// The name printed on the key: SDL's, shortened where it would not fit a cap.
std::string key_name(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            return "Esc";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "Enter";
        case SDL_SCANCODE_BACKSPACE:
            return "Bksp";
        default:
            // SDL gives an empty string for a scancode without a name, which glyph_for passes
            // over.
            return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    }
}

// Types other than PlayStation and Joy-Con get the Xbox-style pictures. The PlayStation face
// buttons carry no text, since their pictures are named by symbol rather than letter.
InputIcon::Glyph pad_glyph(int button, Controls::Type type) {
    using Glyph = InputIcon::Glyph;
    const bool ps = type == Controls::TYPE_PS, joycon = type == Controls::TYPE_JOYCON;
    switch (button) {
        // SDL names the face buttons by their place: A at the bottom, B right, X left, Y top. The
        // Joy-Con prints the letters the other way round.
        case SDL_CONTROLLER_BUTTON_A:
            return ps       ? Glyph{"assets/input/ps_cross.png", ""}
                   : joycon ? Glyph{"assets/input/pad_face.png", "B"}
                            : Glyph{"assets/input/pad_a.png", "A"};
        case SDL_CONTROLLER_BUTTON_B:
            return ps       ? Glyph{"assets/input/ps_circle.png", ""}
                   : joycon ? Glyph{"assets/input/pad_face.png", "A"}
                            : Glyph{"assets/input/pad_b.png", "B"};
        case SDL_CONTROLLER_BUTTON_X:
            return ps       ? Glyph{"assets/input/ps_square.png", ""}
                   : joycon ? Glyph{"assets/input/pad_face.png", "Y"}
                            : Glyph{"assets/input/pad_x.png", "X"};
        case SDL_CONTROLLER_BUTTON_Y:
            return ps       ? Glyph{"assets/input/ps_triangle.png", ""}
                   : joycon ? Glyph{"assets/input/pad_face.png", "X"}
                            : Glyph{"assets/input/pad_y.png", "Y"};
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return {SHOULDER, ps ? "L1" : joycon ? "L" : "LB"};
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return {SHOULDER, ps ? "R1" : joycon ? "R" : "RB"};
        case SDL_CONTROLLER_BUTTON_START:
            return joycon ? Glyph{"assets/input/pad_plus.png", ""} : Glyph{MENU, ""};
        default:
            // The empty picture tells glyph_for that this button cannot be shown, so it goes on to
            // the next binding.
            return {};
    }
}

}  // namespace

InputIcon::InputIcon(std::array<std::string, TYPE_COUNT> pictures) {
    for (std::size_t i = 0; i < pictures.size(); ++i) glyphs_[i] = {std::move(pictures[i]), ""};
    set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    set_expand(true);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    // Made in the constructor because update, layout_children and shown_text use label_ without
    // checking it for null.
    label_ = make_child<engine::Label>();
    label_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    label_->set_mouse_filter(engine::MouseFilter::IGNORE);
}

// Starts with every glyph empty until read_bindings fills them. Only these icons ever have text,
// so only they set up the label's look.
InputIcon::InputIcon(std::string action) : InputIcon(std::array<std::string, TYPE_COUNT>{}) {
    action_ = std::move(action);
    label_->set_align(engine::text::Align::CENTER);
    label_->set_vertical_align(engine::VerticalAlign::CENTER);
    label_->set_bold(true);
}

InputIcon::Glyph InputIcon::glyph_for(const std::vector<engine::Binding>& bindings, Controls::Type type) {
    if (type == Controls::TYPE_TOUCH) return {};
    for (const engine::Binding& b : bindings) {
        if (type == Controls::TYPE_KEYBOARD) {
            // Bindings are tried in order and those with modifiers are skipped: with Ctrl+S first
            // and Space second, the icon shows Space.
            if (b.kind != engine::BindingKind::KEY || b.modifiers != engine::MOD_NONE) continue;
            std::string name = key_name(b.code);
            if (name.empty()) continue;
            // A name of one character takes the narrow cap, as "E" does; "F1" or "Esc" takes the
            // wide one.
            return {name.size() > 1 ? KEY_WIDE : KEY, name};
        }
        if (b.kind == engine::BindingKind::JOY_BUTTON)
            if (Glyph g = pad_glyph(b.code, type); !g.picture.empty()) return g;
    }
    return {};
}

void InputIcon::read_bindings() {
    // An icon made from pictures has no action and keeps them; without a tree there is no input
    // map to read.
    if (action_.empty() || tree() == nullptr) return;
    const engine::InputMap& map = tree()->input_map();
    if (!map.has_action(action_)) return;
    // Every device type is read at once, so a change of device later needs only update.
    for (int t = 0; t < TYPE_COUNT; ++t)
        glyphs_[static_cast<std::size_t>(t)] =
            glyph_for(map.bindings(action_), static_cast<Controls::Type>(t));
}

void InputIcon::on_ready() {
    engine::TextureRect::on_ready();
    // Has to come before follow and update below, which show whatever glyphs_ holds at that
    // moment.
    read_bindings();
    // A tracker given through follow beforehand is kept, not replaced by the context's.
    if (following_) return;
    if (Controls* c = ui_context().controls)
        follow(*c);
    else
        update(Controls::TYPE_KEYBOARD);
}

void InputIcon::layout_children() {
    engine::TextureRect::layout_children();
    // Half the icon's height, but at least 12: 48 high gives 24, and 20 high gives 12 instead of
    // 10.
    label_->set_font_size(std::max(12, static_cast<int>(size().y * 0.5f)));
}

void InputIcon::follow(Controls& controls) {
    following_ = true;
    // Cleared first because update changes nothing for a type outside glyphs_, which would leave
    // the earlier picture up.
    shown_.clear();
    set_texture(nullptr);
    update(controls.type);
    changed_ = controls.controller_type_changed.connect([this](Controls::Type t) { update(t); });
}

void InputIcon::update(Controls::Type type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative type becomes a huge index in the cast and is turned away here too.
    if (index >= glyphs_.size()) return;
    const Glyph& g = glyphs_[index];
    shown_ = g.picture;
    set_texture(shown_.empty() ? nullptr : engine::text::text_system().image(shown_));
    label_->set_text(g.text);
    // A key cap is light and takes a dark letter; the controllers' buttons are dark.
    label_->set_color(type == Controls::TYPE_KEYBOARD ? palette::brown : palette::paper);
}

}  // namespace hx::game
