#pragma once
// One run of the program's lasting objects, wired the way the game wires them: the user data
// directory, the platform, the settings, the records and the simulation, with the headless router on
// top. The driver owns one (and makes a new one to reload); the windowed game will own one too.
#include <memory>

#include "core/clock.h"
#include "core/data.h"
#include "core/io/storage.h"
#include "core/logic/logic.h"
#include "core/platform.h"
#include "core/screens/confirm.h"
#include "core/screens/game_screen.h"
#include "core/screens/home_overlay.h"
#include "core/screens/router.h"
#include "core/screens/settlement_over.h"
#include "core/screens/winter_overlay.h"
#include "core/settings.h"
#include "core/settings_applier.h"

namespace hx {

class Session {
  public:
    // Null platform or applier: the null ones (no store, nothing to apply). The clock outlives the session.
    Session(std::unique_ptr<Storage> storage, const Clock& clock,
            std::unique_ptr<Platform> platform = nullptr, std::unique_ptr<SettingsApplier> applier = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The start-up of the root screen: the records are loaded, the main menu is shown and the title
    // overlay requested. The settings were loaded when the session was made.
    void boot();
    // The player dismisses the title overlay, if it is the topmost one.
    void dismiss_title();

    Storage& storage() { return *storage_; }
    Platform& platform() { return *platform_; }
    const Clock& clock() const { return clock_; }

  private:
    std::unique_ptr<Storage> storage_;
    const Clock& clock_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SettingsApplier> applier_;

  public:
    // In the order they are made: each reads the ones before it when created.
    Settings settings;
    Data data;
    Logic logic;
    Router router;
    ConfirmModel confirm;
    // The settlement's world and tile actions while the screen is "game".
    GameScreen game_screen;
    // The settlement's own overlays that decide something: winter, homestead, settlement over.
    WinterOverlay winter_overlay;
    HomeOverlay home_overlay;
    SettlementOverOverlay settlement_over;
};

}  // namespace hx
