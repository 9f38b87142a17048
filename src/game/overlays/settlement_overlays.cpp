/*
 * Builds a table with one row per overlay: its key, a function that makes the view, and a stage
 * that brings the overlay up over a settlement. The stages open overlays through the session's
 * logic, and the helpers above the table choose params and state that fill the panels well, such
 * as the longest texts.
 */
#include "game/overlays/settlement_overlays.h"

#include "core/config/curiosities.h"
#include "core/config/enums.h"
#include "core/config/events.h"
#include "core/session.h"
#include "core/text/translation.h"
#include "game/overlays/curiosity_overlay_view.h"
#include "game/overlays/event_overlay_view.h"
#include "game/overlays/home_overlay_view.h"
#include "game/overlays/landmark_overlay_view.h"
#include "game/overlays/settlement_over_view.h"
#include "game/overlays/winter_overlay_view.h"

namespace hx::game {

namespace {

using Json = nlohmann::ordered_json;

// The view type is fixed by the template argument, so the stored function needs no captures.
template <class View>
OverlayEntry view(const char* key, Stage stage, std::vector<StagedPage> pages = {}) {
    return {key,
            [](ScreenRouter& router, const Json& params) -> std::unique_ptr<OverlayView> {
                return std::make_unique<View>(router, params);
            },
            std::move(stage), std::move(pages)};
}

// Over a settlement on screen, the overlay opened as the rules open it.
Stage over_settlement(const char* key, std::function<Json(Session&)> params = {},
                      std::function<void(Session&)> before = {}) {
    // The returned stage runs later, so it owns a copy of the key instead of the caller's pointer.
    std::string k = key;
    return [k, params, before](StageKit& kit) {
        staging::settlement(kit);
        // Runs once the settlement exists and before the overlay opens, so the view is built from
        // the changed state.
        if (before) before(kit.session);
        kit.session.logic.open_overlay(k, params ? params(kit.session) : Json());
        kit.run(40);
    };
}

// The event whose text is the longest in the language on screen.
Json longest_event(Session&) {
    // Lengths are UTF-8 bytes, not letters, and of equal lengths the first is kept. With 300 for
    // the description and 20 for the name, an event counts 320 and beats one of 310.
    std::string best;
    std::size_t most = 0;
    for (const auto& [key, event] : Config::event_table()) {
        const std::size_t n = tr(event.desc).size() + tr(event.name).size();
        if (n > most) {
            most = n;
            best = key;
        }
    }
    return Json::array({best});
}

// Measures the name alone and passes the table position, where the event passes its key.
Json longest_curiosity(Session&) {
    int best = 0;
    std::size_t most = 0;
    const auto& table = Config::curiosity_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t n = tr(table[i].name).size();
        if (n > most) {
            most = n;
            best = static_cast<int>(i);
        }
    }
    return Json::array({best});
}

// Points to spend: the choose button is enabled and the points line counts several.
void with_mastery_points(Session& s) {
    // Needs a running game, so it is handed over as the step after the settlement is staged.
    s.data.game()->mastery_points = 2;
}

}  // namespace

std::vector<OverlayEntry> settlement_overlay_views() {
    std::vector<OverlayEntry> out;
    out.push_back(view<WinterOverlayView>("winter", over_settlement("winter")));
    out.push_back(view<HomeOverlayView>("home", over_settlement("home", {}, with_mastery_points),
                                        {{"masteries", [](StageKit& kit) {
                                              // The page stages the homestead afresh, so it does
                                              // not depend on the main stage having run before it.
                                              over_settlement("home", {}, with_mastery_points)(kit);
                                              kit.press("home_page_button");
                                              kit.run(30);
                                          }}}));
    out.push_back(view<EventOverlayView>("event", over_settlement("event", longest_event)));
    out.push_back(view<CuriosityOverlayView>("curiosity", over_settlement("curiosity", longest_curiosity)));
    out.push_back(view<LandmarkOverlayView>("landmark", over_settlement("landmark")));
    // Staged as won, since the view adds the renown and the multiplier only for a win.
    out.push_back(view<SettlementOverView>(
        "settlement_over",
        over_settlement("settlement_over", [](Session&) { return Json::array({GAME_WON}); })));
    return out;
}

}  // namespace hx::game
