/*
 * Pairs page keys with a factory for the view and a staging function that brings the page up in a
 * live session. Both tables are built on first use and stay fixed from then on; a separate list of
 * overrides can grow and shrink and is searched before the overlay table. Stagings mostly make a
 * request to the session's logic, then let frames run so that the request can take effect. The
 * fault check compares the two fixed tables with the page table in both directions and leaves
 * overrides out.
 */
#include "game/view_table.h"

#include <algorithm>

#include "core/commands/mode_commands.h"
#include "core/config/achievements.h"
#include "core/config/clans.h"
#include "core/config/enums.h"
#include "core/model/notation.h"
#include "core/screens/main_menu.h"
#include "core/screens/page_table.h"
#include "core/session.h"
#include "core/text/translation.h"
#include "game/overlays/build_overlay_view.h"
#include "game/overlays/changelog_overlay.h"
#include "game/overlays/confirm_overlay.h"
#include "game/overlays/credits_overlay.h"
#include "game/overlays/ingame_menu_overlay.h"
#include "game/overlays/notice_overlay.h"
#include "game/overlays/review_overlay.h"
#include "game/overlays/settings_overlay.h"
#include "game/overlays/settlement_overlays.h"
#include "game/overlays/title_overlay.h"
#include "game/overlays/tutorial_overlay_view.h"
#include "game/overlays/unlock_overlay.h"
#include "game/screens/achievements_screen_view.h"
#include "game/screens/artifacts_screen_view.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/daily_screen_view.h"
#include "game/screens/difficulty_screen_view.h"
#include "game/screens/gauntlet_screen_view.h"
#include "game/screens/main_menu_screen.h"
#include "game/screens/monthly_screen_view.h"
#include "game/screens/region_screen_view.h"
#include "game/screens/renown_screen_view.h"
#include "game/screens/saga_screen_view.h"
#include "game/ui/ui_context.h"
#include "game/world/game_screen_view.h"

namespace hx::game {

using Json = nlohmann::ordered_json;

namespace staging {

void close_notices(StageKit& kit) {
    // Closing one notice may let the next one open, so two frames pass before the top is looked at
    // again. The limit of 16 ends the loop even if something keeps reopening; in that case an
    // overlay can still be on top afterwards.
    for (int i = 0; i < 16 && kit.session.router.top() != nullptr; ++i) {
        kit.session.router.close_top();
        kit.run(2);
    }
}

void saga_begun(StageKit& kit) {
    close_notices(kit);
    Session& s = kit.session;
    // The step count stands for a finished tutorial. It is set before the saga begins, so the saga
    // starts with that progress already in the profile.
    s.data.profile.tutorial = TUTORIAL_STEP_COUNT;
    begin_saga(s.data, s.logic, 0, [&kit] { kit.run(40); });
}

void settlement(StageKit& kit) {
    saga_begun(kit);
    Session& s = kit.session;
    settle(s.data, s.logic, 0, 0, [&kit] { kit.run(4); });
    // saga_begun closed what was open before the saga; this second pass closes what the arrival
    // itself opened. The 30 frames after it run with the map uncovered.
    close_notices(kit);
    kit.run(30);
}

}  // namespace staging

namespace {

// For a view that can be built from the router alone. One that needs more, such as the game screen
// with its textures, gets its entry written out by hand in make_screens.
template <class View>
ScreenEntry screen(const char* key, Stage stage) {
    return {key, [](ScreenRouter& r) -> std::unique_ptr<Screen> { return std::make_unique<View>(r); },
            std::move(stage)};
}

template <class View>
OverlayEntry overlay(const char* key, Stage stage) {
    return {key,
            [](ScreenRouter& r, const Json&) -> std::unique_ptr<OverlayView> {
                // The parameters of the request are dropped here, so an overlay that reads them
                // needs its own entry with a maker that passes them on.
                return std::make_unique<View>(r);
            },
            std::move(stage)};
}

// Opens the overlay with its parameters over what the staging before it left, and lets it arrive.
Stage open(const char* key, std::function<Json()> params = {}, Stage before = {}) {
    // The closure outlives this call, so it keeps its own copy of the key rather than the caller's
    // pointer.
    std::string k = key;
    return [k, params, before](StageKit& kit) {
        // A given staging replaces the closing of notices and does not add to it, so `before` must
        // itself leave the router in a fit state to open over.
        if (before)
            before(kit);
        else
            staging::close_notices(kit);
        // The parameters are made when the stage runs, not when the table is built. A text chosen
        // by its length therefore follows the language in use at that moment. Without a maker the
        // overlay gets a null Json.
        kit.session.logic.open_overlay(k, params ? params() : Json());
        kit.run(30);
    };
}

// The entry of a table whose translated text is the longest now: what a panel must make room for.
template <class Table, class Text>
auto longest(const Table& table, Text text) {
    // With an empty table this is end(), and the callers dereference the result, so the table must
    // have at least one entry.
    auto best = table.begin();
    std::size_t most = 0;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::size_t n = tr(text(*it)).size();
        // Strictly greater, so the first of equals wins: sizes 12, 30, 30 give the second entry.
        // The measure is the size of the string, not its width on screen.
        if (n > most) {
            most = n;
            best = it;
        }
    }
    return best;
}

std::vector<ScreenEntry> make_screens() {
    std::vector<ScreenEntry> t;
    t.push_back(screen<MainMenuScreen>("menu", [](StageKit& kit) {
        staging::close_notices(kit);
        kit.session.logic.change_screen("menu");
        kit.run(40);
    }));
    t.push_back(screen<SagaScreenView>("saga", [](StageKit& kit) {
        staging::saga_begun(kit);
        kit.session.logic.change_screen("saga");
        kit.run(90);
    }));
    t.push_back(screen<RegionScreenView>("region", [](StageKit& kit) {
        staging::saga_begun(kit);
        kit.session.logic.change_screen("region", PAGE_NEXT);
        kit.run(40);
    }));
    // No screen change is requested here, because beginning the saga already leads to the clan
    // screen.
    t.push_back(screen<ClanScreenView>("clan", [](StageKit& kit) { staging::saga_begun(kit); }));
    t.push_back(screen<DifficultyScreenView>("hagalaz", [](StageKit& kit) {
        staging::close_notices(kit);
        kit.session.data.profile.tutorial = TUTORIAL_STEP_COUNT;
        // This page is reached by submitting the main menu's start command instead of naming a
        // screen. The local menu stays alive until the 40 frames have run.
        MainMenu menu(kit.session.data, kit.session.logic);
        submit(menu, StartRunCommand{GAME_TYPE_SAGA});
        kit.run(40);
    }));
    t.push_back(screen<ArtifactsScreenView>("fx", [](StageKit& kit) {
        staging::saga_begun(kit);
        kit.session.logic.change_screen("fx", PAGE_NEXT);
        kit.run(40);
    }));
    // The meta pages, reached from the main menu.
    for (const char* key : {"renown", "achievements", "daily", "gauntlet", "gauntlet_select", "monthly"}) {
        // Both closures capture this copy, so each entry keeps the key of its own pass through the
        // loop.
        std::string k = key;
        t.push_back({k,
                     [k](ScreenRouter& r) -> std::unique_ptr<Screen> {
                         if (k == "renown") return std::make_unique<RenownScreenView>(r);
                         if (k == "achievements") return std::make_unique<AchievementsScreenView>(r);
                         if (k == "daily") return std::make_unique<DailyScreenView>(r);
                         if (k == "gauntlet") return std::make_unique<GauntletScreenView>(r);
                         if (k == "gauntlet_select") return std::make_unique<GauntletSelectView>(r);
                         // The monthly view is the fallback for whatever the lines above do not
                         // name. A key added to the loop needs its own line here, or it will
                         // silently build this view.
                         return std::make_unique<MonthlyScreenView>(r);
                     },
                     [k](StageKit& kit) {
                         staging::close_notices(kit);
                         kit.session.logic.change_screen(k, PAGE_NEXT);
                         kit.run(40);
                     }});
    }
    t.push_back({"game",
                 [](ScreenRouter& r) -> std::unique_ptr<Screen> {
                     // The textures are read from the shared context when the screen is built, not
                     // when the table is, so the context must be filled before that; the pointer
                     // is null when headless.
                     return std::make_unique<GameScreenView>(r, ui_context().textures);
                 },
                 staging::settlement});
    return t;
}

std::vector<OverlayEntry> make_overlays() {
    std::vector<OverlayEntry> t;
    t.push_back(overlay<TitleOverlay>("title", open("title")));
    // Over a settlement every button of the menu shows but the other modes' abandons.
    t.push_back(overlay<IngameMenuOverlay>("menu", open("menu", {}, staging::settlement)));
    t.push_back(overlay<SettingsOverlay>("settings", open("settings")));
    t.push_back({"confirm",
                 [](ScreenRouter& r, const Json& p) -> std::unique_ptr<OverlayView> {
                     return std::make_unique<ConfirmOverlay>(r, p);
                 },
                 [](StageKit& kit) {
                     staging::close_notices(kit);
                     // The longest label the game asks with.
                     kit.session.confirm.request(IngameMenu::confirmation_label(MenuAction::RESET_TUTORIAL),
                                                 "staging", "nothing", [] {});
                     kit.run(30);
                 }});
    t.push_back(overlay<CreditsOverlay>("credits", open("credits")));
    t.push_back(overlay<ChangelogOverlay>("changelog", open("changelog")));
    t.push_back(overlay<ReviewOverlay>("review", open("review")));
    // The same key also names a screen. The two do not clash, since screens and overlays are
    // looked up in separate tables and checked by page kind.
    t.push_back({"monthly",
                 [](ScreenRouter& r, const Json& p) -> std::unique_ptr<OverlayView> {
                     return std::make_unique<MonthlyOverlay>(r, p);
                 },
                 open("monthly")});
    t.push_back({"tutorial",
                 [](ScreenRouter& r, const Json& p) -> std::unique_ptr<OverlayView> {
                     return std::make_unique<TutorialOverlayView>(r, p);
                 },
                 [](StageKit& kit) {
                     // A new profile's first step, pointing at the play button.
                     staging::close_notices(kit);
                     kit.session.data.profile.tutorial = 0;
                     kit.session.logic.change_screen("menu");
                     kit.run(60);
                     // The menu may have opened the tutorial by itself during the 60 frames.
                     // Asking only when nothing is on top avoids stacking a second overlay over
                     // it.
                     if (kit.session.router.top() == nullptr)
                         kit.session.logic.open_overlay("tutorial", Json::array({"play"}));
                     kit.run(30);
                 }});
    for (const char* key : {"unlock_achievement", "unlock_clan"}) {
        std::string k = key;
        t.push_back({k,
                     [k](ScreenRouter& r, const Json& p) -> std::unique_ptr<OverlayView> {
                         // One view serves both unlock keys, so it is told which of them it was
                         // built for.
                         return std::make_unique<UnlockOverlay>(r, k, p);
                     },
                     open(key, [k]() -> Json {
                         if (k == "unlock_clan") {
                             const auto& clans = Config::clan_table();
                             auto clan = longest(clans, [](const Clan& c) { return c.desc; });
                             // The two unlocks take different parameters: a clan goes in as its
                             // written notation, an achievement as its table key, each as the
                             // single element of an array.
                             return Json::array({notation::write(*clan)});
                         }
                         const auto& table = Config::achievement_table();
                         auto a = longest(table, [](const auto& kv) { return kv.second.desc; });
                         return Json::array({a->first});
                     })});
    }
    // A save file set aside: the longest of the notices, naming both the file and where it went.
    t.push_back(
        {"notice",
         [](ScreenRouter& r, const Json& p) -> std::unique_ptr<OverlayView> {
             return std::make_unique<NoticeOverlay>(r, p);
         },
         open("notice", [] {
             return notice_params({"T_UI_FILE_SET_ASIDE", "saga.save", "saga.save.damaged-20261230-120000"});
         })});
    // The settlement's own, shown by the game screen over the map.
    for (auto& e : construction_overlay_views()) t.push_back(std::move(e));
    for (auto& e : settlement_overlay_views()) t.push_back(std::move(e));
    return t;
}

// Adding or erasing an override can move the entries, so a pointer that find_overlay returned into
// this list holds only until the next override begins or ends.
std::vector<OverlayEntry>& overrides() {
    static std::vector<OverlayEntry> list;
    return list;
}

template <class Entry>
void check_views(const std::vector<Entry>& views, PageKind kind, const char* what,
                 std::vector<std::string>& faults) {
    // The first pass goes by page and counts its views, so a key registered twice gives one line,
    // such as "screen saga has 2 views". The second pass goes by view and finds keys that no page
    // of this kind has.
    for (const PageEntry& page : page_table()) {
        if (page.kind != kind) continue;
        const auto n =
            std::count_if(views.begin(), views.end(), [&](const Entry& e) { return e.key == page.key; });
        if (n == 0) faults.push_back(std::string(what) + " " + std::string(page.key) + " has no view");
        if (n > 1)
            faults.push_back(std::string(what) + " " + std::string(page.key) + " has " + std::to_string(n) +
                             " views");
    }
    for (const Entry& e : views)
        if (find_page(kind, e.key) == nullptr)
            faults.push_back("the view of the " + std::string(what) + " " + e.key +
                             " is for no page of the game");
}

}  // namespace

const std::vector<ScreenEntry>& screen_table() {
    // Built once and never changed, so pointers to its entries stay valid for the rest of the run.
    static const std::vector<ScreenEntry> table = make_screens();
    return table;
}

const std::vector<OverlayEntry>& overlay_table() {
    static const std::vector<OverlayEntry> table = make_overlays();
    return table;
}

const ScreenEntry* find_screen(const std::string& key) {
    for (const auto& e : screen_table())
        if (e.key == key) return &e;
    return nullptr;
}

const OverlayEntry* find_overlay(const std::string& key) {
    // Searched from the newest back, so of two overrides for one key the later one wins until it
    // ends.
    for (auto it = overrides().rbegin(); it != overrides().rend(); ++it)
        if (it->key == key) return &*it;
    for (const auto& e : overlay_table())
        if (e.key == key) return &e;
    return nullptr;
}

std::vector<std::string> page_view_faults() {
    std::vector<std::string> faults;
    check_views(screen_table(), PageKind::SCREEN, "screen", faults);
    check_views(overlay_table(), PageKind::OVERLAY, "overlay", faults);
    return faults;
}

OverlayViewOverride::OverlayViewOverride(std::string key, Maker make) : key_(std::move(key)) {
    // Uses key_ because the parameter has been moved from. The stage is left empty and calling it
    // would throw, so staging an overridden overlay must take the stage from overlay_table().
    overrides().push_back({key_, std::move(make), {}});
}

OverlayViewOverride::~OverlayViewOverride() {
    // Removes the newest entry with this key, so overrides of the same key must end in the reverse
    // order of their creation, as nested scopes do.
    for (auto it = overrides().rbegin(); it != overrides().rend(); ++it) {
        if (it->key != key_) continue;
        // A reverse iterator's base lies one past its element, hence the step before converting.
        // For three entries, rbegin() has end() as its base, and next(it).base() is the last entry
        // itself. The erase invalidates the iterators, so the loop must not go on.
        overrides().erase(std::next(it).base());
        return;
    }
}

}  // namespace hx::game
