/*
 * Builds the whole tooltip in its constructor. A title, a column for artifact panels and a rich
 * text are made in both modes, then either the column or the text is hidden, depending on whether
 * a category was given. With a category the key is not read.
 */
#include "game/artifacts/artifact_tooltip.h"

#include "core/config/enums.h"
#include "core/data.h"
#include "core/text/stringify.h"
#include "game/ui/palette.h"

namespace hx::game {

ArtifactTooltip::ArtifactTooltip(const Data& data, std::optional<int> category, const std::string& key) {
    const GameRecord* game = data.game();
    auto* title = content()->make_child<TrLabel>();
    title->set_font_size(28);
    title->set_bold(true);
    title->set_color(palette::heart);
    title->set_align(engine::text::Align::CENTER);
    auto* list = content()->make_child<engine::VBoxContainer>();
    list->set_separation(12);
    list->set_mouse_filter(engine::MouseFilter::IGNORE);
    effects_ = content()->make_child<TrRichLabel>();
    effects_->set_font_size(22);
    effects_->set_color(palette::brown);
    effects_->set_autowrap(true);
    effects_->set_mouse_filter(engine::MouseFilter::IGNORE);

    if (category) {
        effects_->hide();
        // Any category other than FX_TYPE_SAGA gets the settlement title.
        title_key_ = *category == FX_TYPE_SAGA ? "T_UI_SAGA_EFFECTS" : "T_UI_SETTLEMENT_EFFECTS";
        if (game != nullptr)
            for (const auto& [name, artifact] : game->artifacts)
                if (artifact.type == *category)
                    panels_.push_back(list->add_child(std::make_unique<ArtifactPanel>(artifact)));
    } else {
        list->hide();
        title_key_ = key;
        const Artifact* artifact = game ? game->artifacts.find(key) : nullptr;
        std::optional<EffectRecord> effects = artifact ? artifact->effects : std::nullopt;
        effects_text_ = Stringify::effects(effects);
        // The builder holds its own copy of the effects, so it can run again without going back to
        // the game record, while effects_text_ keeps the wording made here.
        effects_->set_builder([effects] { return Stringify::effects(effects); });
    }
    title->set_key(title_key_);
}

}  // namespace hx::game
