#include "game/overlays/unlock_overlay.h"

#include "core/config/achievements.h"
#include "core/config/clans.h"
#include "core/logic/logic.h"
#include "core/model/notation.h"
#include "core/text/stringify.h"
#include "engine/text/text_system.h"
#include "game/router.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::InputEvent;

UnlockOverlay::UnlockOverlay(ScreenRouter& router, std::string key, Json params)
    : PanelOverlay(router, key, params,
                   key == "unlock_clan" ? "T_UI_CLAN_UNLOCKED" : "T_UI_ACHIEVEMENT_UNLOCKED", {1000, 560}) {
    set_process_input(true);
    set_returns_focus(false);
    back_button()->set_text_key("T_UI_CONTINUE");
    // Accept closes a notice and the cancel key does not, so its button shows the accept key; wide
    // enough that the word stays clear of the key cap.
    set_back_key("ui_accept");
    back_button()->set_custom_minimum_size({340, 72});
    const Json first = this->params().is_array() && !this->params().empty() ? this->params()[0] : Json();
    if (this->key() == "unlock_achievement") {
        std::string achievement = first.is_string() ? first.get<std::string>() : std::string();
        name_ = achievement;
        auto* title = add_text(body(), achievement, 40);
        title->set_align(engine::text::Align::CENTER);
        title->set_bold(true);
        if (const auto* a = Config::achievement_table().find(achievement))
            add_text(body(), a->desc, 30)->set_align(engine::text::Align::CENTER);
        return;
    }
    Clan clan;
    if (!notation::read(first, clan)) return;
    // "name – nick", name first.
    auto* title = body()->make_child<TrRichLabel>();
    title->set_builder(
        [clan] { return "[center][b]" + tr(clan.name) + " \u2013 " + tr(clan.nick) + "[/b][/center]"; });
    title->set_font_size(40);
    title->set_color(palette::brown);
    // As wide as the panel, so the name stands centred like the achievement's.
    title->set_autowrap(true);
    name_ = clan.name;
    if (!clan.icon.empty()) {
        auto* icon = body()->make_child<engine::TextureRect>();
        icon->set_texture(engine::text::text_system().image(clan.icon));
        icon->set_custom_minimum_size({96, 96});
        icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        icon->set_expand(true);
    }
    add_text(body(), clan.desc, 28)->set_align(engine::text::Align::CENTER);
    auto* effects = body()->make_child<TrRichLabel>();
    effects->set_builder([clan] { return "[center]" + Stringify::effects(clan.effects) + "[/center]"; });
    effects->set_font_size(28);
    effects->set_color(palette::brown);
    effects->set_autowrap(true);
}

void UnlockOverlay::opened() {
    logic_.sfx->play("unlock_various");
    animations().play("enter");
    back_button()->grab_focus();
}

void UnlockOverlay::input(InputEvent& event) {
    // A panel opened above the notice (the retry of a score that could not be sent) has its keys and
    // clicks first; the notice waits beneath it.
    if (router_.top_overlay() != this) return;
    // Nothing beneath reacts while a notice is up; while it still appears, nothing reacts at all.
    const bool accept = event.is_action_pressed("ui_accept");
    event.accept();
    if (accept && !animating() && !closing()) close();
}

void UnlockOverlay::unhandled_input(InputEvent& event) {
    event.accept();
}

void UnlockOverlay::gui_input(InputEvent& event) {
    event.accept();
}

}  // namespace hx::game
