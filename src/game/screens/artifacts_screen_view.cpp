/*
 * Lists the artifacts of the model as framed rows in two columns, each with a picture, a name and
 * a text of its effects. The rows are built once, in the constructor. Continue is sent as a
 * command and back is asked of the model directly, and either one disables navigation when it goes
 * through.
 */
#include "game/screens/artifacts_screen_view.h"

#include "core/commands/mode_commands.h"
#include "core/session.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "game/router.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

ArtifactsScreenView::ArtifactsScreenView(ScreenRouter& router)
    : SagaFlowPage(router, "fx", "T_UI_SAGA_EFFECTS") {
    model_ = std::make_unique<ArtifactsScreen>(session_.data, session_.logic);
    auto* centre = body()->make_child<engine::CenterContainer>();
    centre->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    auto* grid = centre->make_child<engine::GridContainer>();
    grid->set_columns(2);
    for (const Artifact& artifact : model_->artifacts()) {
        auto* row = grid->make_child<engine::HBoxContainer>();
        row->set_separation(24);
        row->set_custom_minimum_size({760, 120});
        row->set_draw_callback([](engine::DrawList& list, const engine::Control& c) {
            // The plain fill is the fallback for when the tooltip frame cannot be drawn.
            if (!frames::draw(list, frames::TOOLTIP, c.local_rect())) list.rect(c.local_rect(), palette::paper);
        });
        add_picture(row, artifact.icon, {96, 96})
            ->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
        auto* text = row->make_child<engine::VBoxContainer>();
        text->set_separation(6);
        text->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_SHRINK_CENTER);
        auto* name = text->make_child<TrLabel>(artifact.name);
        name->set_font_size(32);
        name->set_bold(true);
        name->set_color(palette::heart);
        auto* effects = text->make_child<TrRichLabel>();
        effects->set_font_size(26);
        effects->set_color(palette::brown);
        effects->set_autowrap(true);
        // Points into the artifact instead of copying it, so the artifact must stay in place for
        // as long as the label can run its builder. It is null for an artifact without effects.
        const EffectRecord* fx = artifact.effects ? &*artifact.effects : nullptr;
        effects->set_builder([fx] { return Stringify::effects(fx); });
        rows_.push_back(row);
    }
    main_button()->set_name("continue");
    main_button()->set_text_key("T_UI_CONTINUE");
}

void ArtifactsScreenView::on_main() {
    // The test is the reverse of the one in on_back: here an empty or false result from submit is
    // the one that disables navigation.
    if (!submit(*model_, ArtifactsContinueCommand{})) disable_navigation();
}

void ArtifactsScreenView::on_back() {
    if (model_->on_back()) disable_navigation();
}

}  // namespace hx::game
