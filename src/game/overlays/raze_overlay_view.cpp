/*
 * The constructor builds the core model from the session and the cube in the params, then reads it
 * once to fill the header, details, refund line, notices and button. Nothing here reads those
 * values again, so they stay as they were at opening. A press runs raze(), where the model decides
 * whether to start and hands back the cube for the RazeCommand.
 */
#include "game/overlays/raze_overlay_view.h"

#include "core/commands/tile_commands.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/text/text_system.h"
#include "game/overlays/build_overlay_view.h"
#include "game/router.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Color;

RazeOverlayView::RazeOverlayView(ScreenRouter& router, Json params)
    : UiOverlay(router, "raze", std::move(params), {}, {1100, 760}, true, false) {
    Session& s = router.session();
    // The params argument was moved into the base above, so the cube is read from the params the
    // base keeps.
    model_ = std::make_unique<RazeOverlay>(s.logic, s.data, cube_param(this->params()));
    const TileHeader& header = model_->header();
    heading()->set_key(header.name);

    add_tile_header(body(), header);

    details_ = body()->add_child(std::make_unique<BuildingDetails>(s.data));
    details_->hydrate(model_->cube(), model_->building());

    refund_ = body()->make_child<TrRichLabel>();
    refund_->set_name("refund");
    int amount = model_->refund();
    // The builder captures the number and not the model, so the text shows the same refund however
    // often it is built.
    refund_->set_builder([amount] {
        return "[center][i]" +
               tr("T_ACTION_RAZE_RETURN",
                  {{"heart", std::string(Stringify::ICON_HEART)}, {"amount", number_text(amount)}}) +
               "[/i][/center]";
    });
    refund_->set_font_size(26);
    refund_->set_color(palette::brown);
    refund_->set_autowrap(true);
    refund_->set_opacity(static_cast<float>(model_->refund_opacity()));
    refund_->set_mouse_filter(engine::MouseFilter::IGNORE);

    busy_ = add_text(body(), "T_UI_BUILDERS_BUSY", 26);
    busy_->set_name("busy");
    busy_->set_align(engine::text::Align::CENTER);
    busy_->set_color(palette::heart);
    // Both notices are created in every case and only their visibility follows the model, so their
    // accessors return a label even when nothing is shown.
    busy_->set_visible(model_->builders_busy());
    disabled_ = add_text(body(), "T_UI_BUILDING_DISABLED", 26);
    disabled_->set_name("disabled");
    disabled_->set_align(engine::text::Align::CENTER);
    disabled_->set_color(palette::heart);
    disabled_->set_visible(model_->disabled_notice());

    raze_ = footer()->make_child<UiButton>("T_ACTION_RAZE");
    raze_->set_name("raze");
    raze_->set_custom_minimum_size({260, 72});
    raze_->disable(!model_->raze_enabled());
    raze_->pressed.connect([this] { raze(); }).release();
}

void RazeOverlayView::raze() {
    if (closing()) return;
    TileActions* actions = session_.game_screen.tile_actions();
    // When press_raze returns false the panel stays open and the button keeps its state.
    bool started = model_->press_raze([this, actions](const Cube& cube) {
        if (actions == nullptr) return;
        // The scope binds a reference to the tile actions, so the null test has to come first.
        MapScope scope{session_.logic, session_.data, *actions};
        submit(scope, RazeCommand{cube});
    });
    if (!started) return;
    raze_->disable(true);
    close();
}

}  // namespace hx::game
