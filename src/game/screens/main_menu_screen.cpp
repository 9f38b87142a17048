#include "game/screens/main_menu_screen.h"

#include "core/commands/mode_commands.h"
#include "core/config/constants.h"
#include "core/session.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/widgets/containers.h"
#include "game/router.h"
#include "game/screens/menu_scene.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/ui/ui_button.h"

namespace hx::game {

using engine::HBoxContainer;
using engine::VBoxContainer;
using engine::Vec2;

namespace {
// One dot of the carousel: the packaged dot pictures, or a drawn dot until they exist.
class Dot : public engine::Control {
  public:
    Dot(const MainMenuScreen& menu, int mode) : menu_(menu), mode_(mode) {
        set_custom_minimum_size({28, 28});
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    void draw(engine::DrawList& list) override {
        const bool filled = menu_.dot_filled(mode_);
        auto picture =
            engine::text::text_system().image(filled ? MainMenuScreen::DOT_FILLED : MainMenuScreen::DOT);
        const engine::Rect r = local_rect();
        if (picture) {
            list.texture(picture.get(), r);
            return;
        }
        const std::vector<Vec2> octagon = {{r.w * 0.3f, 0},   {r.w * 0.7f, 0},   {r.w, r.h * 0.3f},
                                           {r.w, r.h * 0.7f}, {r.w * 0.7f, r.h}, {r.w * 0.3f, r.h},
                                           {0, r.h * 0.7f},   {0, r.h * 0.3f}};
        list.polygon(octagon, filled ? palette::primary : palette::paper.with_alpha(0.35f));
    }

  private:
    const MainMenuScreen& menu_;
    int mode_;
};
}  // namespace

UiButton* MainMenuScreen::add_button(engine::Control* parent, const char* name, const char* key, Vec2 size) {
    auto* b = parent->make_child<UiButton>(key);
    b->set_name(name);
    b->set_custom_minimum_size(size);
    buttons_.push_back(b);
    return b;
}

MainMenuScreen::MainMenuScreen(ScreenRouter& router) : Screen(router, "menu") {
    model_ = std::make_unique<MainMenu>(session_.data, session_.logic);
    set_process_input(true);
    // The shoulder actions turn the carousel wherever the focus is, as on the other carousels.
    set_process_unhandled_input(true);

    // The island at dusk behind everything; it stands still while a panel covers the menu.
    make_child<MenuScene>([this] { return router_.overlays().empty() || title_open(); });

    // The title over the sky and a cloth page at the left with everything the menu offers; the
    // settlement shows on the right.
    auto* side = make_child<VBoxContainer>();
    side->set_anchors(0, 0, 0, 1);
    side->set_offsets(SIDE_LEFT, 40, SIDE_LEFT + SIDE_WIDTH, -40);
    side->set_separation(18);
    side->set_alignment(engine::BoxAlign::CENTER);

    auto* title = side->make_child<TrLabel>("T_UI_TITLE");
    title->set_font_size(110);
    title->set_bold(true);
    title->set_color(palette::primary);
    title->set_align(engine::text::Align::CENTER);

    auto* page = side->make_child<frames::FramedPanel>();
    auto* margin = page->make_child<engine::MarginContainer>();
    margin->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    margin->set_margins(44, 40, 44, 44);
    auto* column = margin->make_child<VBoxContainer>();
    column->set_separation(26);

    auto* carousel = column->make_child<HBoxContainer>();
    carousel->set_separation(20);
    carousel->set_alignment(engine::BoxAlign::CENTER);
    previous_ = add_button(carousel, "previous", "T_UI_MODE_PREVIOUS", {80, 80});
    previous_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    auto* middle = carousel->make_child<VBoxContainer>();
    middle->set_separation(18);
    middle->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_FILL);
    description_ = middle->make_child<TrLabel>();
    description_->set_font_size(32);
    description_->set_color(palette::brown);
    description_->set_autowrap(true);
    description_->set_align(engine::text::Align::CENTER);
    description_->set_custom_minimum_size({560, 130});
    auto* dots = middle->make_child<HBoxContainer>();
    dots->set_alignment(engine::BoxAlign::CENTER);
    dots->set_separation(16);
    for (int m = 0; m < MENU_MODE_COUNT; ++m) dots->make_child<Dot>(*this, m);
    next_ = add_button(carousel, "next", "T_UI_MODE_NEXT", {80, 80});
    next_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);

    play_ = add_button(column, "play", "T_UI_SAGA_NEW", {560, 96});
    play_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    play_->label()->set_font_size(40);

    // The meta screens, then the panels, on one grid of equal boards; the ways out centred below.
    auto* grid = column->make_child<engine::GridContainer>();
    grid->set_columns(3);
    grid->set_separation(18, 18);
    grid->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    auto* achievements = add_button(grid, "achievements", "T_UI_ACHIEVEMENTS", {244, 68});
    auto* monthly = add_button(grid, "monthly", "T_UI_MONTHLY", {244, 68});
    auto* renown = add_button(grid, "renown", "T_UI_RENOWN", {244, 68});
    auto* settings = add_button(grid, "settings", "T_UI_SETTINGS", {244, 60});
    auto* credits = add_button(grid, "credits", "T_UI_CREDITS", {244, 60});
    auto* changelog = add_button(grid, "changelog", "T_UI_CHANGELOG", {244, 60});
    auto* ways_out = column->make_child<HBoxContainer>();
    ways_out->set_alignment(engine::BoxAlign::CENTER);
    ways_out->set_separation(18);
    auto* community = add_button(ways_out, "community", "T_UI_COMMUNITY", {244, 60});
    auto* quit = add_button(ways_out, "quit", "T_UI_QUIT", {244, 60});
    for (auto* b : {settings, credits, changelog, community, quit}) b->label()->set_font_size(26);
    // Phones and tablets have no quitting; the console build has no community page. This build is
    // neither.

    // The version is a number, not a text to translate: it shows as it is.
    auto* version = make_child<UiButton>(std::string(Config::version));
    version->set_name("version");
    version->set_anchors(1, 1, 1, 1);
    version->set_offsets(-220, -84, -24, -24);
    version->label()->set_font_size(24);
    buttons_.push_back(version);

    previous_->pressed.connect([this] { cycle(-1); }).release();
    next_->pressed.connect([this] { cycle(1); }).release();
    // The arrows flank the description and play stands centred below it, so straight down from an
    // arrow would pass play by for the board beneath.
    previous_->set_focus_neighbor(engine::FocusSide::BOTTOM, play_);
    next_->set_focus_neighbor(engine::FocusSide::BOTTOM, play_);
    play_->pressed
        .connect([this] { after_navigation(!submit(*model_, PlayModeCommand{model_->selected()})); })
        .release();
    achievements->pressed.connect([this] { after_navigation(model_->open_achievements()); }).release();
    monthly->pressed.connect([this] { after_navigation(model_->open_monthly()); }).release();
    renown->pressed.connect([this] { after_navigation(model_->open_renown()); }).release();
    auto overlay = [this](const char* key) {
        return [this, key] {
            if (!model_->blocked()) logic_.open_overlay(key);
        };
    };
    settings->pressed.connect(overlay("settings")).release();
    credits->pressed.connect(overlay("credits")).release();
    changelog->pressed.connect(overlay("changelog")).release();
    version->pressed.connect(overlay("changelog")).release();
    community->pressed
        .connect([this] {
            if (!model_->blocked() && router_.hooks().open_url) router_.hooks().open_url(COMMUNITY_URL);
        })
        .release();
    quit->pressed
        .connect([this] {
            if (!model_->blocked() && router_.hooks().quit) router_.hooks().quit();
        })
        .release();

    select(GAME_TYPE_SAGA);
}

UiButton* MainMenuScreen::button(const std::string& name) const {
    for (auto* b : buttons_)
        if (b->name() == name) return b;
    return nullptr;
}

void MainMenuScreen::on_ready() {
    Screen::on_ready();
    play_->grab_focus();
}

void MainMenuScreen::select(int mode) {
    model_->select(mode);
    refresh();
}

void MainMenuScreen::cycle(int step) {
    if (model_->blocked() || entering_) return;
    step < 0 ? model_->previous() : model_->next();
    refresh();
}

void MainMenuScreen::refresh() {
    const MenuModeView view = model_->view();
    description_->set_key(std::string(view.description));
    description_->set_opacity(static_cast<float>(view.description_opacity));
    play_->set_text_key(std::string(view.play_label));
    // Greyed for a locked mode; a press while the page still enters is ignored, not greyed.
    play_->disable(disables(PlayModeCommand{view.mode}.check(*model_)));
    dots_filled_ = view.dots;
}

void MainMenuScreen::after_navigation(bool requested) {
    if (!requested) return;
    // A change was asked for: no second one, whatever the player presses next.
    for (auto* name : {"play", "achievements", "monthly", "renown"})
        if (UiButton* b = button(name)) b->disable(true);
}

void MainMenuScreen::entering(bool on) {
    entering_ = on;
    model_->set_entering(on);
}

void MainMenuScreen::input(engine::InputEvent& event) {
    // While it arrives or after a change was asked for, the menu takes every event and does nothing;
    // overlays above it still get theirs.
    if ((entering_ || model_->blocked()) && router_.overlays().empty()) event.accept();
}

void MainMenuScreen::unhandled_input(engine::InputEvent& event) {
    // Overlays above the menu take their events before this; what reaches here is the menu's.
    if (event.is_action_pressed("ui_cycle_left", true)) {
        event.accept();
        cycle(-1);
    } else if (event.is_action_pressed("ui_cycle_right", true)) {
        event.accept();
        cycle(1);
    }
}

void MainMenuScreen::draw(engine::DrawList& list) {
    // Under the scene, for the frames before its pictures load.
    list.rect(local_rect(), palette::page);
}

bool MainMenuScreen::title_open() const {
    for (const auto* overlay : router_.overlays())
        if (overlay != nullptr && overlay->key() != "title") return false;
    return true;
}

engine::Control* MainMenuScreen::default_focus() const {
    return play_;
}

}  // namespace hx::game
