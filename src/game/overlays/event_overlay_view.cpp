/*
 * Builds the common page for what exploring a tile brings, and fills it for events. The base lays
 * out picture, description, effects and continue button with the texts hidden; a derived
 * constructor then sets the content and the sound, which are used when the overlay opens. An event
 * with a trigger first plays a flourish over the hidden page, and the ordinary opening runs from
 * the flourish's callback.
 */
#include "game/overlays/event_overlay_view.h"

#include "core/config/enums.h"
#include "core/config/events.h"
#include "core/logic/logic.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/overlays/event_flourish.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

// Gives an empty string when the list is missing, empty or begins with something other than a
// string.
std::string first_string(const nlohmann::ordered_json& params) {
    if (params.is_array() && !params.empty() && params[0].is_string()) return params[0].get<std::string>();
    return {};
}

const auto* event_of(const nlohmann::ordered_json& params) {
    return Config::events.find(first_string(params));
}

}  // namespace

ExplorationOverlay::ExplorationOverlay(ScreenRouter& router, std::string key, Json params,
                                       std::string title_key)
    // The page is as tall as what it tells: heading, picture, text and action one under the other
    // at the column's spacing, with no spare room left standing between them.
    : PanelOverlay(router, std::move(key), std::move(params), std::move(title_key), {1000, 0}) {
    back_button()->set_visible(false);
    back_button()->disable(true);
    // The panel's big faded icon lies under the text.
    backdrop_icon_ = page()->make_child<engine::TextureRect>();
    backdrop_icon_->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 80);
    backdrop_icon_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    backdrop_icon_->set_expand(true);
    backdrop_icon_->set_opacity(0.12f);
    backdrop_icon_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // The faded picture is created after the page's other content, so it has to move to the front
    // of the child list to lie beneath it.
    page()->move_child(backdrop_icon_, 0);
    icon_ = body()->make_child<engine::TextureRect>();
    icon_->set_custom_minimum_size({140, 140});
    icon_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    icon_->set_expand(true);
    icon_->set_mouse_filter(engine::MouseFilter::IGNORE);
    desc_ = add_text(body(), {}, 30);
    desc_->set_name("description");
    desc_->set_align(engine::text::Align::CENTER);
    desc_->set_visible(false);
    effects_ = body()->make_child<TrRichLabel>();
    effects_->set_name("effects");
    effects_->set_font_size(30);
    effects_->set_color(palette::brown);
    effects_->set_autowrap(true);
    effects_->set_align(engine::text::Align::CENTER);
    effects_->set_visible(false);
    continue_ = footer()->make_child<UiButton>("T_UI_CONTINUE");
    continue_->set_name("continue");
    continue_->set_custom_minimum_size({320, 80});
    continue_->pressed.connect([this] { go_on(); }).release();
}

// For an event with a flourish this runs only when the flourish has ended, so the sound and the
// focus come together with the panel.
void ExplorationOverlay::opened() {
    PanelOverlay::opened();
    if (!sound.empty()) logic_.sfx->play(sound);
    continue_->grab_focus();
}

// A .png is shown twice, clear above the text and faint behind it. A name ending in .jpg or .jpeg,
// in lower case, leaves the backdrop without a texture.
void ExplorationOverlay::set_icon(const std::string& path) {
    auto picture = engine::text::text_system().image(path);
    icon_->set_texture(picture);
    // A shape fades into the cloth behind the text; a square picture would only grey it.
    const bool square = path.ends_with(".jpeg") || path.ends_with(".jpg");
    backdrop_icon_->set_texture(square ? nullptr : picture);
}

void ExplorationOverlay::set_description(const std::string& key) {
    desc_->set_key(key);
    desc_->set_visible(!key.empty());
}

void ExplorationOverlay::set_effects(const EffectRecord* fx) {
    const bool shown = fx != nullptr && !fx->empty();
    effects_->set_visible(shown);
    // The builder keeps the bare pointer and may use it after this call, so the record must
    // outlive the label. The callers here pass records from the config tables.
    if (!shown) return;
    // Wrapped, with the line that names the kind of effect.
    effects_->set_builder([fx] { return Stringify::effects(fx, true, true); });
}

void ExplorationOverlay::go_on() {
    if (closing()) return;
    continue_->disable(true);
    close();
}

// Works from the parameters alone, without an overlay. An unknown event has no flourish.
bool EventOverlayView::has_flourish(const Json& params) {
    const auto* event = event_of(params);
    return event != nullptr && event->trigger.has_value();
}

EventOverlayView::EventOverlayView(ScreenRouter& router, Json params)
    : ExplorationOverlay(router, "event", params, {}), event_(first_string(params)) {
    const auto* event = Config::events.find(event_);
    // An unknown key leaves heading, texts, icon and sound unset; the panel still opens with its
    // continue button.
    if (event == nullptr) return;
    heading()->set_key(event->name);
    set_description(event->desc);
    // The trigger decides icon and sound together: none gives the homestead, EVENT_RANDOM the
    // challenge, and whatever else the encounter. The sound must be set by now because opening
    // plays it.
    if (!event->trigger) {
        set_icon("assets/icons/icon_homestead.png");
        sound = "event";
    } else if (*event->trigger == EVENT_RANDOM) {
        set_icon("assets/icons/icon_challenge.png");
        sound = "curse";
    } else {
        set_icon("assets/icons/icon_encounter.png");
        sound = "blessing";
    }
    set_effects(event->effects ? &*event->effects : nullptr);
}

void EventOverlayView::opened() {
    if (!has_flourish(params())) {
        ExplorationOverlay::opened();
        return;
    }
    // The game is paused already; the flourish takes every input until the panel comes.
    page()->set_visible(false);
    // The flourish is a child of this overlay, so the overlay is made opaque while only the page
    // is hidden. The callback shows the page again and puts the opacity back to 0 before the
    // ordinary opening begins.
    set_opacity(1);
    flourish_ = add_child(std::make_unique<EventFlourish>([this] {
        page()->set_visible(true);
        set_opacity(0);
        ExplorationOverlay::opened();
    }));
}

}  // namespace hx::game
