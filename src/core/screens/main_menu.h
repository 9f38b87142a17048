#pragma once
// The main menu's decisions: the mode carousel (saga, single settlement, daily, gauntlet), the texts
// and lock of the play button, what play does for a saved or a new run, the input block that keeps a
// double press from starting two games, and the first tutorial step pointing at play.
#include <array>
#include <memory>
#include <string_view>

#include "core/signal.h"

namespace hx {

class Data;
class Logic;

inline constexpr int MENU_MODE_COUNT = 4;
inline constexpr std::string_view MENU_LOCKED_KEY = "T_UI_SAGA_LOCKED";

struct MenuModeView {
    int mode = 0;
    std::string_view description;  // a text key; MENU_LOCKED_KEY for a locked mode
    std::string_view play_label;
    bool play_enabled = true;
    double description_opacity = 1.0;
    std::array<bool, MENU_MODE_COUNT> dots{};  // filled dot of the selected mode
};

class MainMenu {
  public:
    MainMenu(Data& data, Logic& logic);
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;
    ~MainMenu();

    int selected() const { return selected_; }
    // Any mode value; one outside the carousel is ignored.
    void select(int mode);
    void previous();
    void next();
    MenuModeView view() const;

    // Whether the mode has a saved run that play continues.
    bool saved(int mode) const;
    // Only the saga is open until a saga has been won.
    bool locked(int mode) const;

    // The play button for the selected mode. False (and nothing happens) while input is blocked or the
    // mode is locked; from a successful play on, every further action is ignored.
    bool play();
    // The meta screens block input before they ask for the change.
    bool open_achievements();
    bool open_monthly();
    bool open_renown();
    bool blocked() const { return blocked_; }
    // The menu's page animation ignores input until it ends.
    void set_entering(bool entering) { entering_ = entering; }
    bool entering() const { return entering_; }

    static std::string_view description_key(int mode);
    static std::string_view play_label(int mode, bool saved);

  private:
    bool navigate(const char* screen);
    void on_overlay_closed();

    Data& data_;
    Logic& logic_;
    int selected_ = 0;
    bool blocked_ = false;
    bool entering_ = false;
    Connection tutorial_connection_;
    // Continuations scheduled by the tutorial hook find it false once the menu is gone.
    std::shared_ptr<bool> alive_;
    bool tutorial_pending_ = false;
};

}  // namespace hx
