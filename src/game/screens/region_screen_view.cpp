/*
 * Shows a map with a place for each region next to a details panel, and keeps both in step with
 * the model's selection. Clicks and cycling change the model first and then call refresh, which
 * carries the selection into the details, the places and the main button. The map asks the view
 * for the route each time it draws, so the dots follow the selection without being told. The main
 * button submits the start command for the selected region.
 */
#include "game/screens/region_screen_view.h"

#include <algorithm>

#include "core/commands/mode_commands.h"
#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/session.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/widgets/panel.h"
#include "game/router.h"
#include "game/screens/saga_dots.h"
#include "game/screens/saga_map_places.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"
#include "game/world/tile_art.h"

namespace hx::game {

namespace {

constexpr engine::Vec2 place_size{210, 84};
// Room kept between a place and the map's border.
constexpr float place_inset = 8;

// A place centred on its spot, moved inside the map where the spot lies near the border.
engine::Rect place_rect(engine::Vec2 spot, float height) {
    // A spot at x = 50 would give 50 - 105 = -55, which is raised to the inset of 8. std::clamp
    // needs its lower bound not to exceed the upper one, so the map must be at least 210 + 16 =
    // 226 wide, and 16 higher than the place.
    const float x =
        std::clamp(spot.x - place_size.x / 2, place_inset, SAGA_MAP_SIZE.x - place_size.x - place_inset);
    const float y = std::clamp(spot.y - height / 2, place_inset, SAGA_MAP_SIZE.y - height - place_inset);
    return {x, y, place_size.x, height};
}

// The map under the region places: land, the routes' start, and the route to the chosen region.
class RegionMap : public engine::Panel {
  public:
    explicit RegionMap(const RegionScreenView& view) : view_(view) {
        set_custom_minimum_size(SAGA_MAP_SIZE);
        set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    void draw(engine::DrawList& list) override {
        std::array<float, 6> lit{};
        for (int s = 0; s < 6; ++s) lit[static_cast<std::size_t>(s)] = view_.model().settled(s) ? 1.0f : 0.0f;
        draw_saga_map(list, size(), lit, art_.get());
        const int r = view_.route_shown();
        // A negative value means that no region is chosen, and it must not reach the table lookup
        // below.
        if (r < 0) return;
        // The route: the saga's own dots, from the home shore to the region.
        auto dot = engine::text::text_system().image(SagaDot::DOT_FILLED);
        const engine::Vec2 to = SAGA_MAP_PLACES[static_cast<std::size_t>(r)];
        // Steps 1 to 11 of 12 leave out both ends, so no dot is centred on the home shore or on
        // the region's own spot; step 6 lies halfway.
        for (int i = 1; i < 12; ++i) {
            const float t = i / 12.0f;
            const engine::Vec2 p{SAGA_MAP_HOME.x + (to.x - SAGA_MAP_HOME.x) * t,
                                 SAGA_MAP_HOME.y + (to.y - SAGA_MAP_HOME.y) * t};
            if (dot)
                list.texture(dot.get(), {p.x - 9, p.y - 9, 18, 18});
            else
                list.rect({p.x - 6, p.y - 6, 12, 12}, palette::heart);
        }
    }

  private:
    // The map is created inside the view it refers to and reads from it on each draw, so it must
    // not outlive that view.
    const RegionScreenView& view_;
    std::unique_ptr<TileArt> art_ =
        ui_context().textures ? std::make_unique<TileArt>(*ui_context().textures) : nullptr;
};

}  // namespace

RegionScreenView::RegionScreenView(ScreenRouter& router)
    : SagaFlowPage(router, "region", "T_UI_CHOOSE_REGION") {
    // The model comes first, because the places below ask it which regions are settled.
    model_ = std::make_unique<RegionScreen>(session_.data, session_.logic);
    model_->connect_tutorial();

    auto* row = body()->make_child<engine::HBoxContainer>();
    row->set_alignment(engine::BoxAlign::CENTER);
    row->set_separation(48);
    row->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    map_ = row->make_child<RegionMap>(*this);
    map_->set_name("map");
    for (int r = 0; r < 6; ++r) {
        const Config::RegionRecord& region = Config::regions[static_cast<std::size_t>(r)];
        auto* place = map_->make_child<UiButton>(std::string(region.name));
        place->set_name("region_" + std::to_string(r));
        const engine::Vec2 c = SAGA_MAP_PLACES[static_cast<std::size_t>(r)];
        place->set_rect(place_rect(c, place_size.y));
        place->label()->set_font_size(26);
        // A long name wraps onto a second line, and a long word shrinks, within the place; a name
        // of three lines (German's golden plains) is set smaller rather than spill over its board.
        place->label()->set_autowrap(true);
        place->label()->set_shrink_to_fit(true);
        place->label()->set_fit_height(true);
        // r is captured by value, so each button keeps its own region after the loop has moved on.
        place->pressed.connect([this, r] { select(r); }).release();
        places_[static_cast<std::size_t>(r)] = place;
        // A settled region: its picture and the clan that settled it, and no input area.
        if (model_->settled(r)) {
            // Hidden rather than left out: refresh sets the toggled state of all six places and
            // needs a valid pointer in each.
            place->set_visible(false);
            auto* settled = map_->make_child<engine::VBoxContainer>();
            settled->set_name("settled_" + std::to_string(r));
            // Taller than a button's 84, to hold the 72 high picture as well as the name.
            settled->set_rect(place_rect(c, 120));
            auto* label = settled->make_child<TrLabel>(std::string(region.name));
            label->set_font_size(24);
            label->set_autowrap(true);
            label->set_shrink_to_fit(true);
            label->set_color(palette::paper);
            label->set_align(engine::text::Align::CENTER);
            // If several won games match this region, the last one with a known clan decides the
            // picture.
            std::string icon;
            for (const auto& game : session_.data.saga->games)
                if (game.region == r && game.result == GAME_WON)
                    if (const Clan* clan = Config::clans.at(game.clan)) icon = clan->icon;
            add_picture(settled, icon, {72, 72});
        }
    }
    details_ = row->make_child<RegionDetails>();
    details_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);

    main_button()->set_name("continue");
    main_button()->set_text_key("T_UI_CONTINUE");
    menu_ = add_footer_button("menu", "T_UI_MENU");
    leaderboard_ = add_footer_button("leaderboard", "T_UI_MONTHLY");
    // The saga is tested before its type is read, so without one the button is hidden.
    leaderboard_->set_visible(session_.data.saga && session_.data.saga->type == GAME_TYPE_SAGA);
    menu_->pressed.connect([this] { logic_.open_overlay("menu"); }).release();
    leaderboard_->pressed.connect([this] { logic_.open_overlay("monthly"); }).release();
    // Runs after the details, places and main button are set up, because it writes to all of them;
    // it shows whatever selection the model starts with.
    refresh();
}

void RegionScreenView::select(int region) {
    if (!model_->buttons_enabled()) return;
    // Widgets are updated only when the model accepts the choice.
    if (model_->select(region)) refresh();
}

void RegionScreenView::on_cycle(int step) {
    if (!model_->buttons_enabled()) return;
    // Only the sign counts: a step of -3 goes back by one, and 0 goes forward.
    step < 0 ? model_->previous() : model_->next();
    refresh();
}

void RegionScreenView::refresh() {
    // -1 stands for no selection. The details are then left alone and keep the region they showed
    // last.
    route_ = model_->selected().value_or(-1);
    if (route_ >= 0) details_->set_region(route_);
    // The selection is already made here, so the buttons are set without a signal that could
    // report it as a new press.
    for (int r = 0; r < 6; ++r) places_[static_cast<std::size_t>(r)]->set_toggled_no_signal(r == route_);
    // check returns a value when it objects, so the button is enabled only for a chosen region
    // with no objection. The test for a negative route comes first and keeps -1 from reaching the
    // command.
    main_button()->disable(route_ < 0 || StartRegionCommand{route_}.check(*model_).has_value());
}

void RegionScreenView::on_main() {
    const std::optional<int> region = model_->selected();
    // An empty result from submit is taken as success. With no region chosen, or after an
    // objection, navigation stays on and the player can choose again.
    if (region && !submit(*model_, StartRegionCommand{*region})) disable_navigation();
}

void RegionScreenView::on_back() {
    // As with the main button, navigation ends only when the model confirms the step.
    if (model_->back()) disable_navigation();
}

void RegionScreenView::draw(engine::DrawList& list) {
    SagaFlowPage::draw(list);
}

}  // namespace hx::game
