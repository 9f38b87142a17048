#include "game/overlays/changelog_overlay.h"

#include <fstream>
#include <sstream>

#include "core/text/translation.h"
#include "engine/scene_tree.h"
#include "engine/widgets/rich_text_label.h"
#include "game/ui/palette.h"

namespace hx::game {

std::string ChangelogOverlay::load_changelog() {
    std::filesystem::path dir = find_asset_dir("changelog.txt");
    if (dir.empty()) return {};
    std::ifstream in(dir / "changelog.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChangelogOverlay::ChangelogOverlay(ScreenRouter& router)
    : PanelOverlay(router, "changelog", nullptr, "T_UI_CHANGELOG", {1200, 900}) {
    turn_sound = "page_turn";
    set_fixed_process(true);
    scroll_ = body()->make_child<engine::ScrollContainer>();
    scroll_->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    scroll_->set_custom_minimum_size({1000, 600});
    auto* text = scroll_->make_child<engine::RichTextLabel>(load_changelog());
    text->set_font_size(26);
    text->set_color(palette::brown);
    text->set_autowrap(true);
    text->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
}

void ChangelogOverlay::fixed_process(double /*step*/) {
    if (tree() == nullptr) return;
    const float axis = tree()->input_map().get_axis("ui_page_up", "ui_page_down");
    if (axis != 0) scroll_->scroll_by({0, SCROLL_PER_STEP * axis});
}

void ChangelogOverlay::unhandled_input(engine::InputEvent& event) {
    if ((event.is_action_pressed("ui_cancel") || event.is_action_pressed("ui_settings")) && !closing())
        close();
    event.accept();
}

}  // namespace hx::game
