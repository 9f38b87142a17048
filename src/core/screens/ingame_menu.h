#pragma once
// The in-game menu overlay ("menu"): which buttons it shows (decided once, when it opens), and its
// actions. Every abandon and the tutorial reset ask the confirmation first and run only on yes;
// save and quit and the settings open at once. The menu closes once however often it is asked.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

class ConfirmModel;
class Data;
class Logic;
class Clock;

enum class MenuAction {
    SAVE_AND_QUIT,
    RESET_TUTORIAL,
    ABANDON_SAGA,
    ABANDON_DAILY,
    ABANDON_SINGLE,
    ABANDON_GAUNTLET,
    ABANDON_SETTLEMENT,
    SETTINGS,
};

// The driver's names: "save_and_quit", "abandon_saga", ...; false for an unknown name.
bool menu_action_from_name(std::string_view name, MenuAction& out);
std::string_view menu_action_name(MenuAction action);

class IngameMenu {
  public:
    // `close` takes the menu overlay away (the window's closing animation, the driver's router pop);
    // it runs at most once.
    IngameMenu(Data& data, Logic& logic, ConfirmModel& confirm, const Clock& clock,
               std::function<void()> close = nullptr);

    // Evaluated when the menu opened.
    bool shown(MenuAction action) const;
    const std::vector<MenuAction>& buttons() const { return buttons_; }

    // Presses a button: false when it is not shown or the menu is closing. An abandon or the reset
    // only asks the confirmation here.
    bool press(MenuAction action);
    // Cancel, the settings action, or a release on the backdrop.
    bool close();
    bool closing() const { return closing_; }

    // The confirmation's label for an action that asks one (ConfirmModel::request's forms); null for
    // the others.
    using Json = nlohmann::ordered_json;
    static Json confirmation_label(MenuAction action);

    // What a confirmed action does. It reads only Data and Logic: the screen change it asks for may
    // already have discarded the menu.
    static void run_confirmed(MenuAction action, Data& data, Logic& logic, const Clock& clock);

  private:
    Data& data_;
    Logic& logic_;
    ConfirmModel& confirm_;
    const Clock& clock_;
    std::function<void()> close_;
    std::vector<MenuAction> buttons_;
    bool closing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hx
