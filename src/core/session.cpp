#include "core/session.h"

#include <utility>

#include "core/rng.h"
#include "core/run/run_tap.h"

namespace hx {

namespace {
template <class T, class Null>
std::unique_ptr<T> or_null(std::unique_ptr<T> p) {
    if (p) return p;
    return std::make_unique<Null>();
}
}  // namespace

Session::Session(std::unique_ptr<Storage> storage, const Clock& clock, std::unique_ptr<Platform> platform,
                 std::unique_ptr<SettingsApplier> applier)
    : storage_(std::move(storage)),
      clock_(clock),
      platform_(or_null<Platform, NullPlatform>(std::move(platform))),
      applier_(or_null<SettingsApplier, NullSettingsApplier>(std::move(applier))),
      settings(*storage_, *platform_, *applier_),
      data(*storage_, *platform_, clock_),
      logic(data, settings, clock_),
      router(logic, data),
      confirm(logic, router),
      game_screen(data, logic, &confirm),
      winter_overlay(logic, data, router),
      home_overlay(logic, data, router),
      settlement_over(logic, data, router) {
    data.open_overlay = [this](const std::string& key, nlohmann::ordered_json params) {
        logic.open_overlay(key, std::move(params));
    };
    settings.write_failed = [this](const std::string& file) {
        // One notice is enough while the player drags a slider over a full disk.
        for (const auto& o : router.overlays())
            if (o.key == "notice") return;
        logic.open_overlay("notice", notice_params({"T_UI_SAVE_FAILED", file, {}}));
    };
    run_tap::attach(&data);
}

Session::~Session() {
    run_tap::detach(&data);
}

void Session::boot() {
    // Cosmetic draws (the profile's identifier among them) follow the clock, so a fixed clock repeats them.
    seed_process_rng(clock_);
    data.boot();
    router.show_start();
    // Over the title, so the player reads what became of their files before anything else.
    for (const FileNotice& n : data.boot_notices) logic.open_overlay("notice", notice_params(n));
}

void Session::dismiss_title() {
    // Wherever it stands: notices about the files lie over it.
    router.close("title");
}

}  // namespace hx
