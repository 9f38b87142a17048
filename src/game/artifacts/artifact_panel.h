#pragma once
// One artifact as the player reads it: its icon (when it has one), its name and its effect text, or
// "no special effects" for an artifact whose effects say nothing.
#include <string>

#include "core/model/effects.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/panel.h"
#include "game/ui/translated.h"

namespace hx::game {

class ArtifactPanel : public engine::HBoxContainer {
  public:
    static constexpr float ICON_SIZE = 56;

    explicit ArtifactPanel(const Artifact& artifact);

    const std::string& name_key() const { return name_key_; }
    // The rich text shown under the name.
    const std::string& effects_text() const { return effects_text_; }
    bool has_icon() const { return icon_ != nullptr; }

  private:
    std::string name_key_;
    std::string effects_text_;
    engine::TextureRect* icon_ = nullptr;
};

}  // namespace hx::game
