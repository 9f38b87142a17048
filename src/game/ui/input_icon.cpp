#include "game/ui/input_icon.h"

#include "engine/text/text_system.h"

namespace hx::game {

InputIcon::InputIcon(std::array<std::string, TYPE_COUNT> pictures) : pictures_(std::move(pictures)) {
    set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    set_expand(true);
}

void InputIcon::follow(Controls& controls) {
    shown_.clear();
    set_texture(nullptr);
    update(controls.type);
    changed_ = controls.controller_type_changed.connect([this](Controls::Type t) { update(t); });
}

void InputIcon::update(Controls::Type type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= pictures_.size()) return;
    shown_ = pictures_[index];
    set_texture(engine::text::text_system().image(shown_));
}

}  // namespace hx::game
