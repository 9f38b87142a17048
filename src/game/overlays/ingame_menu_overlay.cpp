/*
 * The panel asks the core menu model once, in the constructor, which actions to offer, then makes
 * one button for each and keeps the pairs for lookup by action. A press goes back to the model as
 * a MenuCommand, and the model closes the panel through the callback it was given. Cancel and
 * settings close it directly, without a command.
 */
#include "game/overlays/ingame_menu_overlay.h"

#include "core/commands/menu_commands.h"
#include "core/session.h"

namespace hx::game {

const char* IngameMenuOverlay::label_of(MenuAction action) {
    switch (action) {
        case MenuAction::SAVE_AND_QUIT:
            return "T_UI_SAVE_AND_QUIT";
        case MenuAction::RESET_TUTORIAL:
            return "T_UI_RESET_TUTORIAL";
        case MenuAction::ABANDON_SAGA:
            return "T_UI_ABANDON_SAGA";
        case MenuAction::ABANDON_DAILY:
            return "T_UI_DAILY_ABANDON";
        case MenuAction::ABANDON_SINGLE:
            return "T_UI_ABANDON_EXPEDITION";
        case MenuAction::ABANDON_GAUNTLET:
            return "T_WEEKLY_GAUNTLET_ABANDON";
        case MenuAction::ABANDON_SETTLEMENT:
            return "T_UI_ABANDON_SETTLEMENT";
        case MenuAction::SETTINGS:
            return "T_UI_SETTINGS";
    }
    // Reached only by a value that no case names; a button for it would get an empty text key.
    return "";
}

IngameMenuOverlay::IngameMenuOverlay(ScreenRouter& router)
    : PanelOverlay(router, "menu", nullptr, "T_UI_MENU", {760, 640}) {
    turn_sound = "page_turn";
    engine::Ref<IngameMenuOverlay> self(this);
    // A confirmed action's change of screen may already have taken this menu away.
    model_ = std::make_unique<IngameMenu>(session_.data, session_.logic, session_.confirm, session_.clock(),
                                          [self] {
                                              // A menu queued for deletion can still be reached
                                              // through self, so both tests are needed before
                                              // close().
                                              if (self && !self->is_queued_for_deletion()) self->close();
                                          });
    for (MenuAction action : model_->buttons()) {
        auto* b = body()->make_child<UiButton>(label_of(action));
        b->set_name(std::string(menu_action_name(action)));
        b->set_custom_minimum_size({560, 72});
        b->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
        b->pressed
            .connect([this, action] {
                // A press that arrives while the panel is already closing is dropped, so it sends
                // no further command.
                if (!closing()) submit(*model_, MenuCommand{action});
            })
            .release();
        buttons_.emplace_back(action, b);
    }
}

UiButton* IngameMenuOverlay::button(MenuAction action) const {
    for (const auto& [a, b] : buttons_)
        if (a == action) return b;
    return nullptr;
}

// Differs from the base handler in that ui_settings closes the panel too. While it is closing
// these keys do nothing, but the event is still accepted.
void IngameMenuOverlay::unhandled_input(engine::InputEvent& event) {
    if ((event.is_action_pressed("ui_cancel") || event.is_action_pressed("ui_settings")) && !closing())
        close();
    event.accept();
}

}  // namespace hx::game
