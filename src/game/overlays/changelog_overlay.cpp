/*
 * Finds the text file for the language shown, reads it whole and puts it into one wrapped label
 * inside a scroll area. The folder is located by the English file on each load, and the locale
 * then picks the file within it. A language switch goes through the same load again and replaces
 * the label's text, while the fixed step moves the scroll area by the page axis.
 */
#include "game/overlays/changelog_overlay.h"

#include <fstream>
#include <sstream>

#include "core/text/translation.h"
#include "engine/scene_tree.h"
#include "engine/widgets/containers.h"
#include "engine/widgets/rich_text_label.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/ui/translated.h"

namespace hx::game {

// A locale of "de" tries changelog.de.txt and falls back to changelog.txt when that is not a
// regular file. An empty locale counts as English.
std::string ChangelogOverlay::load_changelog(const std::filesystem::path& dir, std::string_view locale) {
    std::filesystem::path file = dir / "changelog.txt";
    if (!locale.empty() && locale != "en") {
        const std::filesystem::path own = dir / ("changelog." + std::string(locale) + ".txt");
        std::error_code error;
        // With the error code passed in, a failed check gives false instead of throwing, and the
        // English file stays chosen.
        if (std::filesystem::is_regular_file(own, error)) file = own;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ChangelogOverlay::load_changelog() {
    // The English file marks the folder: every language's file lies beside it.
    const std::filesystem::path dir = find_asset_dir("changelog.txt");
    if (dir.empty()) return {};
    return load_changelog(dir, translation().locale());
}

ChangelogOverlay::ChangelogOverlay(ScreenRouter& router)
    : PanelOverlay(router, "changelog", nullptr, "T_UI_CHANGELOG", {1200, 900}) {
    turn_sound = "page_turn";
    set_fixed_process(true);
    scroll_ = body()->make_child<engine::ScrollContainer>();
    scroll_->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    scroll_->set_custom_minimum_size({1000, 600});
    scroll_->set_bar_painter(frames::scroll_groove());
    scroll_->set_bar_width(frames::SCROLL_GROOVE_WIDTH);
    // The text keeps clear of the groove on its right.
    auto* inset = scroll_->make_child<engine::MarginContainer>();
    inset->set_margins(0, 0, frames::SCROLL_GROOVE_WIDTH + 8, 0);
    inset->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    text_ = inset->make_child<engine::RichTextLabel>(load_changelog());
    text_->set_font_size(26);
    text_->set_color(palette::brown);
    text_->set_autowrap(true);
    text_->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    language_switched_ = language_switched().connect([this] { text_->set_text(load_changelog()); });
}

void ChangelogOverlay::fixed_process(double /*step*/) {
    if (tree() == nullptr) return;
    const float axis = tree()->input_map().get_axis("ui_page_up", "ui_page_down");
    // The axis scales the step: a value of 0.5 scrolls by 10, half of SCROLL_PER_STEP.
    if (axis != 0) scroll_->scroll_by({0, SCROLL_PER_STEP * axis});
}

void ChangelogOverlay::unhandled_input(engine::InputEvent& event) {
    if ((event.is_action_pressed("ui_cancel") || event.is_action_pressed("ui_settings")) && !closing())
        close();
    // Events that close nothing are taken here as well.
    event.accept();
}

}  // namespace hx::game
