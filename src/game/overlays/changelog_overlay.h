#pragma once
// The packaged change log as rich text in a scrolling area, scrolled by the page keys (or the right
// stick) at the fixed rate. It is written in the language shown and follows a language switch.
#include <filesystem>
#include <string_view>

#include "core/signal.h"
#include "engine/widgets/rich_text_label.h"
#include "engine/widgets/scroll_container.h"
#include "game/overlays/panel_overlay.h"

namespace hx::game {

class ChangelogOverlay : public PanelOverlay {
  public:
    static constexpr float SCROLL_PER_STEP = 20;

    explicit ChangelogOverlay(ScreenRouter& router);
    engine::ScrollContainer* scroller() const { return scroll_; }
    engine::RichTextLabel* changelog_text() const { return text_; }
    // The change log of the language shown ("" when no change log is found).
    static std::string load_changelog();
    // "changelog.<locale>.txt" in `dir`, or the English "changelog.txt" when that language has none
    // (and for English itself); "" when neither is there.
    static std::string load_changelog(const std::filesystem::path& dir, std::string_view locale);

    void fixed_process(double step) override;
    void unhandled_input(engine::InputEvent& event) override;

  protected:
    void backdrop_released() override { close(); }

  private:
    engine::ScrollContainer* scroll_ = nullptr;
    engine::RichTextLabel* text_ = nullptr;
    Connection language_switched_;
};

}  // namespace hx::game
