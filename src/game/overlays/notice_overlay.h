#pragma once
// What became of a save file: set aside at start, kept because it cannot be read, or not written.
// Names the file and, when it was moved, where to; the back button (or cancel) closes it. Also a
// score the leaderboard refused, under the leaderboard's own heading.
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class NoticeOverlay : public PanelOverlay {
  public:
    // params: [text key, file, moved_to or null].
    NoticeOverlay(ScreenRouter& router, Json params);
    TrLabel* text() const { return text_; }

  private:
    TrLabel* text_ = nullptr;
};

}  // namespace hx::game
