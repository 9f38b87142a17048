#pragma once
// Every screen and overlay of the game, by key: what the rules, the headless router and the driver know
// of each. The window registers a view for every key (game/view_table), and its check names any key
// left without one, so a new page is declared here once and drawn there once.
#include <string_view>
#include <vector>

namespace hx {

enum class PageKind { SCREEN, OVERLAY };

// Where an overlay's view stands in the window: over whatever screen is shown, or over the
// settlement's map, under the game screen's own layer.
enum class OverlayPlace { ROOT, SETTLEMENT };

struct PageEntry {
    std::string_view key;
    PageKind kind = PageKind::SCREEN;
    OverlayPlace place = OverlayPlace::ROOT;
    // Unlock notices: shown one at a time, the rest waiting in the router's queue.
    bool queued = false;
};

// Screens first, then overlays, each in the order the game reaches them.
const std::vector<PageEntry>& page_table();
// The entry of that kind and key; null for a key the game does not have.
const PageEntry* find_page(PageKind kind, std::string_view key);
inline const PageEntry* find_screen_page(std::string_view key) {
    return find_page(PageKind::SCREEN, key);
}
inline const PageEntry* find_overlay_page(std::string_view key) {
    return find_page(PageKind::OVERLAY, key);
}

}  // namespace hx
