/*
 * Lays out one artifact as a row: an optional icon, then a column with the title and the effect
 * text. Everything is copied or built in the constructor.
 */
#include "game/artifacts/artifact_panel.h"

#include "core/text/stringify.h"
#include "core/text/translation.h"
#include "engine/text/text_system.h"
#include "game/ui/palette.h"

namespace hx::game {

ArtifactPanel::ArtifactPanel(const Artifact& artifact) : name_key_(artifact.name) {
    set_separation(14);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    // Without an icon path icon_ stays null, which has_icon reports, and the column becomes the
    // row's only child.
    if (!artifact.icon.empty()) {
        icon_ = make_child<engine::TextureRect>();
        icon_->set_texture(engine::text::text_system().image(artifact.icon));
        icon_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        icon_->set_expand(true);
        icon_->set_custom_minimum_size({ICON_SIZE, ICON_SIZE});
        icon_->set_size_flags(engine::SIZE_SHRINK_BEGIN, engine::SIZE_SHRINK_BEGIN);
        icon_->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    auto* column = make_child<engine::VBoxContainer>();
    column->set_separation(2);
    column->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    column->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto* title = column->make_child<TrLabel>(artifact.name);
    title->set_font_size(26);
    title->set_bold(true);
    title->set_color(palette::heart);
    title->set_autowrap(true);
    // The label keeps this builder beyond the constructor, so it captures its own copy of the
    // effects rather than a reference to the artifact.
    auto make = [effects = artifact.effects] {
        std::string text = Stringify::effects(effects);
        return text.empty() ? tr("T_UI_CLAN_NEUTRAL") : text;
    };
    // This is the text as of construction; the label gets the builder itself rather than this
    // string.
    effects_text_ = make();
    auto* text = column->make_child<TrRichLabel>();
    text->set_builder(make);
    text->set_font_size(22);
    text->set_color(palette::brown);
    text->set_autowrap(true);
    text->set_mouse_filter(engine::MouseFilter::IGNORE);
}

}  // namespace hx::game
