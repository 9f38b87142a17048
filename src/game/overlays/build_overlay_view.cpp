/*
 * Lets the player choose a building for one tile and start its construction, and registers the
 * build and raze overlays with the scenes that stage them. The model holds the offer, the
 * selection and whether building is possible; the view changes the model first and then copies it
 * to the widgets in refresh. Clicks reach the model through the buttons' toggles, the cycle
 * actions through unhandled_input. Pressing the build button sends the command and closes the
 * overlay. During the tutorial the closing of other overlays drives it too.
 */
#include "game/overlays/build_overlay_view.h"

#include <algorithm>

#include "core/commands/tile_commands.h"
#include "core/config/buildings.h"
#include "core/config/enums.h"
#include "core/session.h"
#include "core/text/build_texts.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/router.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Color;
using engine::Vec2;

// Expects the tile as an array in an array: [[1, -1, 0]] gives the cube 1, -1, 0. Missing
// parameters, a wrong length or a value that is not an integer give a default cube instead of an
// exception from the conversions below. Entries after the first are ignored.
Cube cube_param(const nlohmann::ordered_json& params) {
    if (!params.is_array() || params.empty()) return {};
    const auto& c = params[0];
    if (!c.is_array() || c.size() != 3) return {};
    for (const auto& v : c)
        if (!v.is_number_integer()) return {};
    return Cube{c[0].get<int>(), c[1].get<int>(), c[2].get<int>()};
}

BuildingButton::BuildingButton(const BuildButton& model) : tint_(Color::hex(model.tint.c_str())) {
    key = model.key;
    set_name(model.key);
    set_custom_minimum_size({SIZE, SIZE});
    set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    icon_ = make_child<engine::TextureRect>();
    icon_->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 14);
    icon_->set_texture(engine::text::text_system().image(model.icon));
    icon_->set_expand(true);
    icon_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    icon_->set_mouse_filter(engine::MouseFilter::IGNORE);
    if (model.at_limit) {
        marker_ = make_child<engine::TextureRect>();
        marker_->set_name("limit");
        marker_->set_texture(engine::text::text_system().image(LIMIT_MARKER));
        marker_->set_expand(true);
        marker_->set_anchors(1, 0, 1, 0);
        // Anchored to the top right corner, this makes a 16 by 16 square that sits 8 from the top
        // and 8 from the right edge.
        marker_->set_offsets(-24, 8, -8, 24);
        marker_->set_modulate(palette::primary);
        marker_->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    set_available(model.available);
}

void BuildingButton::draw(engine::DrawList& list) {
    const engine::Rect r = local_rect();
    // The plate carries the category colour; the chosen one sits in the amber board of a chosen
    // button, and the focus ring is every button's.
    if (is_toggled()) frames::draw(list, frames::BUTTON_ACTIVE, r);
    // The plate is inset whether or not the button is chosen, so it keeps its size and the board
    // drawn before it shows as a rim.
    frames::draw_plate(list, r.grow(-CHOSEN_RIM), tint_);
    draw_ring(list, r.grow(-RING_INSET), 1);
    // If the marker has no texture, a plain square takes the same place: x from width - 24, y from
    // 8, 16 on each side.
    if (marker_ != nullptr && !marker_->texture()) list.rect({r.w - 24, 8, 16, 16}, palette::primary);
}

// The terrain's name is not added here, as it is the overlay's heading. Icon and quality note are
// each optional, and with neither the row stays empty.
void add_tile_header(engine::Control* parent, const TileHeader& header) {
    auto* title = parent->make_child<engine::HBoxContainer>();
    title->set_alignment(engine::BoxAlign::CENTER);
    title->set_mouse_filter(engine::MouseFilter::IGNORE);
    if (!header.icon.empty()) {
        auto* icon = title->make_child<engine::TextureRect>();
        icon->set_name("terrain_icon");
        icon->set_texture(engine::text::text_system().image(header.icon));
        icon->set_custom_minimum_size({40, 40});
        icon->set_expand(true);
        icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        icon->set_modulate(Color::hex(header.color.c_str()));
        icon->set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    if (header.high_quality) {
        // The text holds the quality icon, so it is rich text.
        auto* q = title->make_child<TrRichLabel>();
        q->set_name("high_quality");
        q->set_font_size(24);
        q->set_color(palette::primary_ink);
        q->set_mouse_filter(engine::MouseFilter::IGNORE);
        q->set_key("T_UI_HIGH_QUALITY_TILE", {{"quality", std::string(Stringify::ICON_QUALITY)}});
    }
}

BuildOverlayView::BuildOverlayView(ScreenRouter& router, Json params)
    : UiOverlay(router, "build", std::move(params), {}, {1500, 860}, true, false) {
    Session& s = router.session();
    // The parameters were moved into the base class, so the tile is read through this->params();
    // the constructor's own argument no longer holds them.
    model_ = std::make_unique<BuildOverlay>(s.logic, s.data, cube_param(this->params()));
    const TileHeader& header = model_->header();
    heading()->set_key(header.name);

    add_tile_header(body(), header);

    auto* row = body()->make_child<engine::HBoxContainer>();
    row->set_name("buildings");
    row->set_alignment(engine::BoxAlign::CENTER);
    row->set_separation(14);
    // The keys or buttons that step through the offer, at its two ends.
    auto cycle_icon = [this, row](const char* action) {
        auto* icon = row->make_child<InputIcon>(action);
        icon->set_name(std::string(action) + "_input");
        icon->set_custom_minimum_size({72, 36});
        icon->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
        cycle_icons_.push_back(icon);
    };
    cycle_icon("ui_cycle_left");
    for (std::size_t i = 0; i < model_->buttons().size(); ++i) {
        // Buttons are added in the model's order, so one index serves both buttons_ and the model.
        // The toggle handler, the first selection and the cycling rely on that.
        auto* b = row->add_child(std::make_unique<BuildingButton>(model_->buttons()[i]));
        b->set_button_group(group_);
        b->toggled
            .connect([this, i](bool on) {
                // A button being switched off is ignored; the one switched on carries the new
                // choice.
                if (on) select(i);
            })
            .release();
        buttons_.push_back(b);
    }
    cycle_icon("ui_cycle_right");
    hint_ = body()->make_child<engine::RichTextLabel>();
    hint_->set_name("hint");
    hint_->set_font_size(26);
    hint_->set_color(palette::heart);
    hint_->set_align(engine::text::Align::CENTER);
    hint_->set_autowrap(true);
    // Keeps the height of a short hint even when there is none, so the panel below does not jump
    // as the choice changes.
    hint_->set_custom_minimum_size({0, 34});
    hint_->set_mouse_filter(engine::MouseFilter::IGNORE);

    auto* lower = body()->make_child<engine::HBoxContainer>();
    lower->set_separation(40);
    lower->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    details_ = lower->add_child(std::make_unique<BuildingDetails>(s.data));
    details_->set_name("build_details");
    details_->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    auto* side = lower->make_child<engine::VBoxContainer>();
    side->set_separation(24);
    side->set_alignment(engine::BoxAlign::CENTER);
    side->set_custom_minimum_size({340, 0});
    cost_ = side->add_child(std::make_unique<CostWidget>(s.data));
    // Beside the way back, so the keyboard finds both in the same row.
    build_ = footer()->make_child<UiButton>("T_UI_BUILD");
    build_->set_name("build_button");
    build_->set_custom_minimum_size({300, 80});
    build_->pressed.connect([this] { build(); }).release();
    // Down from any building goes straight to the build button.
    for (BuildingButton* b : buttons_) b->set_focus_neighbor(engine::FocusSide::BOTTOM, build_);

    // This waits until every widget exists, because the toggle can run select and through it
    // refresh, which touches the details, cost, hint and build button.
    if (model_->selected()) {
        buttons_[*model_->selected()]->set_toggled(true);
    }
    // Called directly as well, since there may be no selection to toggle, or the model may not
    // count the toggle as a change.
    refresh();
}

void BuildOverlayView::opened() {
    UiOverlay::opened();
    // The way on has the focus when it is open; otherwise the chosen building, whose neighbours the
    // arrows and the shoulder buttons reach.
    if (model_->build_enabled()) {
        build_->grab_focus();
    } else if (model_->selected()) {
        buttons_[*model_->selected()]->grab_focus();
    }
    if (session_.data.profile.tutorial <= TUTORIAL_CONSTRUCTION_ACTION) {
        tutorial_ = logic_.overlay_closed.connect([this] { ask_tutorial(); });
        // On the next frame: this runs while the game screen is still building its overlay views, and a
        // request now would change the list it walks.
        engine::Ref<BuildOverlayView> self(this);
        // The overlay may be gone by the next frame, so the callback holds a checked reference
        // instead of a bare this.
        logic_.clock().scheduler().next_frame([self] {
            if (self) self->ask_tutorial();
        });
    }
}

// Runs once after opening and again whenever an overlay closes. At the menu step it opens the
// explanation of the details; when that closes it is called again, and if the profile has reached
// the action step it points at the build button. The close after that starts the construction.
void BuildOverlayView::ask_tutorial() {
    // The signal can also arrive while this overlay is on its way out, when no further step may be
    // opened.
    if (closing()) return;
    if (pointing_at_build_) {
        // The pointing step has closed: the press it asked for.
        pointing_at_build_ = false;
        build();
        // A construction it could not start (the heart ran short) still lets the tutorial go on.
        if (!closing()) close();
        return;
    }
    const int step = session_.data.profile.tutorial;
    if (step == TUTORIAL_CONSTRUCTION_MENU) {
        logic_.open_overlay("tutorial", Json::array({"build_details"}));
    } else if (step == TUTORIAL_CONSTRUCTION_ACTION) {
        // Set before the step opens, so that the next close is taken as the end of the pointing.
        pointing_at_build_ = true;
        logic_.open_overlay("tutorial", Json::array({"build_button"}));
    }
}

// When the model turns the index down nothing has changed, and the widgets stay as they are.
void BuildOverlayView::select(std::size_t index) {
    if (!model_->select(index)) return;
    refresh();
}

// Reads everything from the model again, so it must come after the change to the model. It does
// not touch the buttons' toggles; the callers see to those.
void BuildOverlayView::refresh() {
    const BuildButton* selected = model_->selected_button();
    details_->hydrate(model_->cube(), selected ? selected->key : std::string());
    cost_->set_currency(static_cast<int>(model_->cost()));
    cost_->set_time(model_->moons());
    const std::string hint = build_hint_text(*model_, session_.data.game());
    hint_->set_text(hint.empty() ? std::string() : "[center]" + hint + "[/center]");
    build_->disable(!model_->build_enabled());
}

void BuildOverlayView::build() {
    if (closing()) return;
    TileActions* actions = session_.game_screen.tile_actions();
    bool started = model_->press_build([this, actions](const Cube& cube, const std::string& key) {
        if (actions == nullptr) return;
        MapScope scope{session_.logic, session_.data, *actions};
        submit(scope, BuildCommand{cube, key});
    });
    // A refused press leaves the overlay open and the button as it was. The tutorial relies on
    // this when it checks closing() after its own call.
    if (!started) return;
    // The overlay stays in the tree while its hiding plays, so the button is disabled for that
    // time.
    build_->disable(true);
    close();
}

void BuildOverlayView::unhandled_input(engine::InputEvent& event) {
    // The shoulders step through the offer while nothing is open above this overlay.
    if (!closing() &&
        (event.is_action_released("ui_cycle_right") || event.is_action_released("ui_cycle_left"))) {
        // -1 stands for no selection, so a first selection at index 0 still counts as a change.
        int before = model_->selected() ? static_cast<int>(*model_->selected()) : -1;
        // The model gets the number of open layers and decides whether to move. If both actions
        // match the event, right wins.
        model_->cycle(event.is_action_released("ui_cycle_right") ? 1 : -1, logic_.modal_layers());
        if (model_->selected() && static_cast<int>(*model_->selected()) != before) {
            BuildingButton* b = buttons_[*model_->selected()];
            // The model has already moved, so the toggle brings the button into line with it, and
            // the refresh below does not depend on the toggle handler.
            b->set_toggled(true);
            b->grab_focus();
            refresh();
        }
        // Accepted even when the selection stayed put, so the release is not handled a second time
        // further on.
        event.accept();
        return;
    }
    UiOverlay::unhandled_input(event);
}

}  // namespace hx::game

#include "game/overlays/raze_overlay_view.h"

namespace hx::game {

namespace {

// An explored, empty tile of the settlement's map, the one with the most kinds on offer.
Cube buildable_tile(Session& s) {
    Cube best;
    std::size_t most = 0;
    // Needs a running game, which is why both scenes set up the settlement before they search for
    // a tile.
    for (const auto& [cube, tile] : s.data.game()->world) {
        if (tile.state != STATE_BUILDABLE || tile.building) continue;
        std::size_t n = 0;
        for (const auto& b : Config::buildings)
            if (std::find(b.terrain.begin(), b.terrain.end(), tile.terrain) != b.terrain.end()) ++n;
        // Strictly greater, so the first of several equal tiles wins: counts of 2, 5 and 5 pick
        // the second tile. A tile that suits no kind is passed over, and if none suits the default
        // cube is returned.
        if (n > most) {
            most = n;
            best = cube;
        }
    }
    return best;
}

// The counterpart of cube_param: the cube 1, -1, 0 becomes [[1, -1, 0]], the outer array being the
// parameter list and the inner one its first entry.
nlohmann::ordered_json cube_json(const Cube& c) {
    return nlohmann::ordered_json::array({nlohmann::ordered_json::array({c.x, c.y, c.z})});
}

}  // namespace

// Each entry joins the overlay's key to a function that creates its view and one that stages it in
// a settlement.
std::vector<OverlayEntry> construction_overlay_views() {
    std::vector<OverlayEntry> out;
    out.push_back(OverlayEntry{
        "build",
        [](ScreenRouter& router, const nlohmann::ordered_json& params) -> std::unique_ptr<OverlayView> {
            return std::make_unique<BuildOverlayView>(router, params);
        },
        [](StageKit& kit) {
            staging::settlement(kit);
            kit.session.logic.open_overlay("build", cube_json(buildable_tile(kit.session)));
            kit.run(30);
        }});
    out.push_back(OverlayEntry{
        "raze",
        [](ScreenRouter& router, const nlohmann::ordered_json& params) -> std::unique_ptr<OverlayView> {
            return std::make_unique<RazeOverlayView>(router, params);
        },
        [](StageKit& kit) {
            // A building stands on the tile: the first kind the land takes.
            staging::settlement(kit);
            Session& s = kit.session;
            const Cube at = buildable_tile(s);
            const TileRecord* tile = s.data.game()->world.find(at);
            // The lookup may find no tile; -1 then stands in for the terrain.
            const int terrain = tile ? tile->terrain : -1;
            for (const auto& b : Config::buildings) {
                if (std::find(b.terrain.begin(), b.terrain.end(), terrain) == b.terrain.end()) continue;
                // Placed directly through production, without the build overlay or its command,
                // and before the raze overlay opens on that tile. The break keeps it to one
                // building, the first match in the configuration's order.
                s.logic.production().building_add(std::string(b.key), at);
                break;
            }
            kit.run(4);
            s.logic.open_overlay("raze", cube_json(at));
            kit.run(30);
        }});
    return out;
}

}  // namespace hx::game
