/*
 * Builds the one table of pages and looks entries up in it. Three small helpers fill in the kind,
 * place and queueing, so that each row states only what differs from the defaults. A key is unique
 * only within its kind: "menu" and "monthly" each name both a screen and an overlay.
 */
#include "core/screens/page_table.h"

namespace hx {

namespace {

constexpr PageEntry screen(std::string_view key) {
    return {key, PageKind::SCREEN};
}
constexpr PageEntry overlay(std::string_view key, OverlayPlace place = OverlayPlace::ROOT) {
    return {key, PageKind::OVERLAY, place};
}
// The helpers fill PageEntry by position, so its field order matters here. The overlay with the
// key "notice" is not made by this helper and is not queued.
constexpr PageEntry notice(std::string_view key) {
    return {key, PageKind::OVERLAY, OverlayPlace::ROOT, true};
}

}  // namespace

const std::vector<PageEntry>& page_table() {
    static const std::vector<PageEntry> table{
        screen("menu"),
        screen("saga"),
        screen("region"),
        screen("clan"),
        screen("hagalaz"),
        screen("fx"),
        screen("renown"),
        screen("achievements"),
        screen("daily"),
        screen("gauntlet"),
        screen("gauntlet_select"),
        screen("monthly"),
        screen("game"),
        overlay("title"),
        overlay("menu"),
        overlay("settings"),
        overlay("confirm"),
        overlay("credits"),
        overlay("changelog"),
        overlay("review"),
        overlay("monthly"),
        overlay("tutorial"),
        notice("unlock_achievement"),
        notice("unlock_clan"),
        overlay("notice"),
        overlay("build", OverlayPlace::SETTLEMENT),
        overlay("raze", OverlayPlace::SETTLEMENT),
        overlay("home", OverlayPlace::SETTLEMENT),
        overlay("event", OverlayPlace::SETTLEMENT),
        overlay("curiosity", OverlayPlace::SETTLEMENT),
        overlay("landmark", OverlayPlace::SETTLEMENT),
        overlay("winter", OverlayPlace::SETTLEMENT),
        overlay("settlement_over", OverlayPlace::SETTLEMENT),
    };
    return table;
}

// The result points into the static table, which is not changed after it is built, so callers may
// keep it.
const PageEntry* find_page(PageKind kind, std::string_view key) {
    for (const auto& e : page_table())
        if (e.kind == kind && e.key == key) return &e;
    return nullptr;
}

}  // namespace hx
