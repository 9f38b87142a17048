/*
 * Chooses one artifact map at construction and adds a panel for each entry. The label is made
 * first and stays visible unless an entry hides it, which is what no_effects_shown reports.
 */
#include "game/artifacts/artifact_list.h"

#include "core/data.h"
#include "core/logic/logic.h"
#include "game/ui/palette.h"

namespace hx::game {

ArtifactList::ArtifactList(const Data& data, const Logic& logic) {
    set_separation(12);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    empty_ = make_child<TrLabel>("T_UI_NO_EFFECTS");
    empty_->set_font_size(24);
    empty_->set_italic(true);
    empty_->set_color(palette::brown);
    empty_->set_mouse_filter(engine::MouseFilter::IGNORE);
    const SagaRecord* saga = data.saga.get();
    const GameRecord* game = data.game();
    const OrderedMap<std::string, Artifact>* artifacts = nullptr;
    // Both a running game and its record are needed; otherwise the saga's map is used, if there is
    // a saga.
    if (logic.clock().is_in_game() && game != nullptr) {
        artifacts = &game->artifacts;
    } else if (saga != nullptr) {
        artifacts = &saga->artifacts;
    }
    if (artifacts == nullptr) return;
    for (const auto& [name, artifact] : *artifacts) {
        panels_.push_back(add_child(std::make_unique<ArtifactPanel>(artifact)));
        empty_->hide();
    }
}

}  // namespace hx::game
