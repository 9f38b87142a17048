/*
 * Runs a two-page shop: one page of clans, one of favours, sharing a single details column. The
 * constructor builds the widgets of both pages once; after that, changing page or selection only
 * shows, hides and refills them. Presses go to the model as selections or submitted commands, and
 * refresh() then copies the model's state back into the widgets. The model's current page decides
 * which grid, texts and buttons apply, so it has to be set before refresh() runs. Each refresh
 * also rebuilds the focus links, since they depend on the page and the pressed item.
 */
#include "game/screens/renown_screen_view.h"

#include "core/audio.h"
#include "core/commands/profile_commands.h"
#include "core/config/clans.h"
#include "core/screens/clan_screen.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "engine/widgets/containers.h"
#include "game/router.h"
#include "game/screens/clan_screen_view.h"
#include "game/screens/saga_dots.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

// Shared set-up for the rich text lines of the details; autowrap lets a long effect text grow
// downwards within the column's width.
TrRichLabel* add_line(engine::Control* parent, int size) {
    auto* line = parent->make_child<TrRichLabel>();
    line->set_font_size(size);
    line->set_color(palette::paper);
    line->set_autowrap(true);
    line->set_align(engine::text::Align::CENTER);
    return line;
}

UiButton* add_action(engine::Control* parent, const char* name, const char* key) {
    auto* b = parent->make_child<UiButton>(key);
    b->set_name(name);
    b->set_custom_minimum_size({280, 80});
    return b;
}

}  // namespace

// The model is created first because the grids below read their items, unlock states and ranks
// from it while they are being built.
RenownScreenView::RenownScreenView(ScreenRouter& router) : SagaFlowPage(router, "renown", "T_UI_CLANS") {
    model_ = std::make_unique<RenownScreen>(session_.data, session_.logic);

    total_ = body()->make_child<TrLabel>();
    total_->set_name("total");
    total_->set_font_size(40);
    total_->set_bold(true);
    total_->set_color(palette::renown_light);
    total_->set_align(engine::text::Align::CENTER);

    auto* row = body()->make_child<engine::HBoxContainer>();
    row->set_alignment(engine::BoxAlign::CENTER);
    row->set_separation(56);
    row->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);

    // Both pages' grids share the left place; one is shown at a time.
    auto* grids = row->make_child<engine::VBoxContainer>();
    grids->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    auto* clan_grid = grids->make_child<engine::GridContainer>();
    clan_grid->set_columns(CLAN_COLUMNS);
    clan_grid->set_separation(18, 18);
    clan_grid_ = clan_grid;
    // Each page has its own button group, so link_focus() and refresh() can ask for the pressed
    // item of the page on show without meeting one from the other page.
    clan_group_ = std::make_shared<engine::ButtonGroup>();
    // Here c is an index into Config::clans, not a position in the grid. Buttons are appended in
    // the order of clan_items(), and refresh() relies on that same order to match buttons to
    // clans.
    for (int c : model_->clan_items()) {
        const Clan& clan = Config::clans[static_cast<std::size_t>(c)];
        auto* b = clan_grid->make_child<UnlockButton>(clan.icon, 1, model_->clan_unlocked(c) ? 1 : 0);
        b->set_name(clan.name);
        b->set_button_group(clan_group_);
        b->pressed.connect([this, c] { select_clan(c); }).release();
        clan_buttons_.push_back(b);
    }
    auto* favour_grid = grids->make_child<engine::GridContainer>();
    favour_grid->set_columns(FAVOUR_COLUMNS);
    favour_grid->set_separation(18, 18);
    favour_grid_ = favour_grid;
    favour_group_ = std::make_shared<engine::ButtonGroup>();
    // Favours are shown in config order, so a button's position, the perk index and the index
    // passed to rank() are one and the same number.
    for (std::size_t p = 0; p < Config::perks.size(); ++p) {
        const Perk& perk = Config::perks[p];
        const int i = static_cast<int>(p);
        auto* b = favour_grid->make_child<UnlockButton>(perk.icon, perk.ranks, model_->rank(i));
        b->set_name(perk.name);
        b->set_button_group(favour_group_);
        b->pressed.connect([this, i] { select_favour(i); }).release();
        favour_buttons_.push_back(b);
    }

    auto* details = row->make_child<engine::VBoxContainer>();
    details->set_name("details");
    details->set_separation(14);
    // Tall enough for the longest clan, so the grid beside it stays put while items change.
    details->set_custom_minimum_size({900, 600});
    details->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    name_ = details->make_child<TrLabel>();
    name_->set_name("name");
    name_->set_font_size(44);
    name_->set_bold(true);
    name_->set_color(palette::paper);
    name_->set_align(engine::text::Align::CENTER);
    name_->set_autowrap(true);
    // Starts with no texture; refresh_clan() or refresh_favour() sets the picture of the selected
    // item.
    picture_ = add_picture(details, {}, {180, 180});
    desc_ = details->make_child<TrLabel>();
    desc_->set_font_size(28);
    desc_->set_italic(true);
    desc_->set_color(palette::paper);
    desc_->set_autowrap(true);
    desc_->set_align(engine::text::Align::CENTER);
    bonus_ = add_line(details, 28);
    ability_ = add_line(details, 28);
    effects_ = add_line(details, 30);
    auto* dots = details->make_child<engine::HBoxContainer>();
    dots->set_alignment(engine::BoxAlign::CENTER);
    dots->set_separation(10);
    dots_ = dots;
    // As many places are made as a button can have dots, and refresh() hides those not needed.
    // With dots_shown() 3 and dots_filled() 2, places 0 to 2 are visible, and 0 and 1 are filled.
    for (int i = 0; i < UnlockButton::DOTS; ++i)
        dot_places_.push_back(dots->make_child<SagaDot>([this, i] { return i < detail_dots_filled(); }, 28));
    price_ = details->make_child<TrLabel>();
    price_->set_name("price");
    price_->set_font_size(32);
    price_->set_bold(true);
    price_->set_color(palette::renown_light);
    price_->set_align(engine::text::Align::CENTER);
    // The actions keep their place at the foot of the details, however long the text above.
    details->make_child<engine::Control>()->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    auto* actions = details->make_child<engine::HBoxContainer>();
    actions->set_alignment(engine::BoxAlign::CENTER);
    actions->set_separation(28);
    unlock_ = add_action(actions, "unlock", "T_UI_UNLOCK");
    less_ = add_action(actions, "less", "T_UI_RANK_LESS");
    more_ = add_action(actions, "more", "T_UI_RANK_MORE");

    // This page has no single main action: on_main() is empty and first_focus() returns back, so
    // the hidden button is neither pressed nor focused first.
    main_button()->set_visible(false);
    previous_page_ = add_footer_button("previous_page", "T_UI_MODE_PREVIOUS");
    next_page_ = add_footer_button("next_page", "T_UI_MODE_NEXT");
    previous_page_->set_custom_minimum_size({120, 84});
    next_page_->set_custom_minimum_size({120, 84});
    // Back sits between the page arrows, as the carousels have their arrows either side.
    footer()->move_child(previous_page_, 0);

    // The three actions read the selection at the moment of the press, not when connected, so they
    // act on the item shown. The view refreshes itself here only when submit() returns false.
    unlock_->pressed
        .connect([this] {
            if (!submit(*model_, BuyClanCommand{model_->selected_clan()})) refresh();
        })
        .release();
    more_->pressed
        .connect([this] {
            if (!submit(*model_, FavourMoreCommand{model_->selected_favour()})) refresh();
        })
        .release();
    less_->pressed
        .connect([this] {
            if (!submit(*model_, FavourLessCommand{model_->selected_favour()})) refresh();
        })
        .release();
    // The footer arrows take the same path as the cycle input actions of the base page.
    previous_page_->pressed.connect([this] { on_cycle(-1); }).release();
    next_page_->pressed.connect([this] { on_cycle(1); }).release();

    // Comes last because it ends in refresh(), which touches nearly every widget made above,
    // including the footer arrows.
    show_page(RenownPage::CLANS);
}

// Zero on the clans page, so refresh() hides every dot place there.
int RenownScreenView::detail_dots_shown() const {
    return model_->page() == RenownPage::FAVOURS ? model_->dots_shown() : 0;
}

int RenownScreenView::detail_dots_filled() const {
    return model_->page() == RenownPage::FAVOURS ? model_->dots_filled() : 0;
}

// The model changes page first, since refresh() and the dot counts ask it which page is current.
// The closing refresh() runs whether or not toggling the first button led to a selection.
void RenownScreenView::show_page(RenownPage page) {
    model_->show_page(page);
    const bool clans = page == RenownPage::CLANS;
    heading()->set_key(std::string(model_->page_title()));
    clan_grid_->set_visible(clans);
    favour_grid_->set_visible(!clans);
    // Showing a page presses its first button; the focus follows it only once the screen stands.
    const auto& buttons = clans ? clan_buttons_ : favour_buttons_;
    if (!buttons.empty()) {
        buttons.front()->set_toggled(true);
        if (is_inside_tree()) buttons.front()->grab_focus();
    }
    refresh();
}

// Only the sign of step counts. The model picks the new page, and show_page() is then given that
// page to bring the widgets in line.
void RenownScreenView::on_cycle(int step) {
    step < 0 ? model_->previous_page() : model_->next_page();
    show_page(model_->page());
}

// A selection the model turns down leaves the widgets as they are.
void RenownScreenView::select_clan(int clan) {
    if (model_->select_clan(clan)) refresh();
}

void RenownScreenView::select_favour(int perk) {
    if (model_->select_favour(perk)) refresh();
}

// Brings all widgets in line with the model and may be called at any time after construction. The
// buttons of both grids are updated, the hidden one too, so neither is out of date when its page
// opens.
void RenownScreenView::refresh() {
    total_->set_key("T_UI_RENOWN_TOTAL", {{"number", number_text(model_->renown())}});
    const auto& items = model_->clan_items();
    for (std::size_t i = 0; i < clan_buttons_.size(); ++i)
        clan_buttons_[i]->set_filled(model_->clan_unlocked(items[i]) ? 1 : 0);
    for (std::size_t p = 0; p < favour_buttons_.size(); ++p)
        favour_buttons_[p]->set_filled(model_->rank(static_cast<int>(p)));
    const bool clans = model_->page() == RenownPage::CLANS;
    // Only widgets belonging to one page are switched here; name, picture and price serve both
    // pages and are refilled instead.
    for (engine::Control* c :
         {static_cast<engine::Control*>(desc_), static_cast<engine::Control*>(bonus_),
          static_cast<engine::Control*>(ability_), static_cast<engine::Control*>(unlock_)})
        c->set_visible(clans);
    for (engine::Control* c : {static_cast<engine::Control*>(effects_), static_cast<engine::Control*>(less_),
                               static_cast<engine::Control*>(more_), dots_})
        c->set_visible(!clans);
    for (int i = 0; i < UnlockButton::DOTS; ++i)
        dot_places_[static_cast<std::size_t>(i)]->set_visible(i < detail_dots_shown());
    // The item's refresh sets the disabled state of the actions, so it must run before the focus
    // check below.
    clans ? refresh_clan() : refresh_favour();
    link_focus(clans);
    // An action that just spent what it could keeps no dead focus: the item it acted on takes it.
    engine::SceneTree* t = tree();
    // There is no tree while the constructor runs, hence the null check.
    auto* focus = t ? dynamic_cast<UiButton*>(t->focus_owner()) : nullptr;
    if (focus != nullptr && focus->is_disabled() && (focus == unlock_ || focus == less_ || focus == more_)) {
        auto* group = clans ? clan_group_.get() : favour_group_.get();
        if (auto* pressed = group->pressed_button()) pressed->grab_focus();
    }
}

void RenownScreenView::link_focus(bool clans) {
    // Arrows between the grid, the actions and the footer go where the eye expects, not to whatever
    // happens to lie nearest.
    auto* group = clans ? clan_group_.get() : favour_group_.get();
    // Example with 7 clans in 3 columns: items 2, 5 and 6 end a row and lead right to the first
    // action; only item 6 is in the last row (6 / 3 = 2) and leads down to back. The others get
    // null for that side. With no buttons the loop is skipped, so size() - 1 is not reached.
    const auto& buttons = clans ? clan_buttons_ : favour_buttons_;
    engine::Control* pressed = group->pressed_button();
    if (pressed == nullptr && !buttons.empty()) pressed = buttons.front();
    engine::Control* first_action = clans ? static_cast<engine::Control*>(unlock_) : less_;
    engine::Control* last_action = clans ? static_cast<engine::Control*>(unlock_) : more_;
    const int columns = clans ? CLAN_COLUMNS : FAVOUR_COLUMNS;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool row_end = (static_cast<int>(i) + 1) % columns == 0 || i + 1 == buttons.size();
        buttons[i]->set_focus_neighbor(engine::FocusSide::RIGHT, row_end ? first_action : nullptr);
        const bool last_row = i / columns == (buttons.size() - 1) / columns;
        buttons[i]->set_focus_neighbor(engine::FocusSide::BOTTOM, last_row ? back_button() : nullptr);
    }
    // Left from the actions returns to the pressed item, so this link must be renewed after each
    // selection; refresh() does that.
    first_action->set_focus_neighbor(engine::FocusSide::LEFT, pressed);
    // On the clans page both pointers are the unlock button, so the same link is simply set twice.
    for (engine::Control* a : {first_action, last_action})
        a->set_focus_neighbor(engine::FocusSide::BOTTOM, back_button());
    for (engine::Control* f :
         {static_cast<engine::Control*>(back_button()), static_cast<engine::Control*>(previous_page_),
          static_cast<engine::Control*>(next_page_)})
        f->set_focus_neighbor(engine::FocusSide::TOP, last_action);
}

// Fills the details for the selected clan. If the config has no such clan, it returns early and
// the previous texts stay.
void RenownScreenView::refresh_clan() {
    const int c = model_->selected_clan();
    const Clan* clan = Config::clans.at(c);
    if (clan == nullptr) return;
    // A builder is used because the title joins two separately translated keys, which a single key
    // could not express.
    name_->set_builder([name = clan->name, nick = clan->nick] { return tr(name) + " \u2013 " + tr(nick); });
    desc_->set_key(clan->desc);
    picture_->set_texture(engine::text::text_system().image(clan->icon));
    show_clan_effects(*bonus_, *ability_, c);
    // A clan without a renown price is shown with a price of 0.
    const int price = clan->renown_price ? *clan->renown_price : 0;
    price_->set_key("T_UI_PRICE", {{"number", number_text(price)}});
    const bool owned = model_->clan_unlocked(c);
    // The label depends on ownership and the disabled state on can_unlock(), so a clan that is not
    // owned can still show a disabled unlock button.
    unlock_->set_text_key(owned ? "T_UI_UNLOCKED" : "T_UI_UNLOCK");
    unlock_->disable(!model_->can_unlock());
}

// The favours' counterpart of refresh_clan(), with the same early return when the perk is not
// found.
void RenownScreenView::refresh_favour() {
    const int p = model_->selected_favour();
    const Perk* perk = Config::perks.at(p);
    if (perk == nullptr) return;
    name_->set_key(perk->name);
    picture_->set_texture(engine::text::text_system().image(perk->icon));
    // The effects are captured by value now, so a changed rank shows only after another refresh.
    effects_->set_builder(
        [fx = model_->favour_effects()] { return "[center]" + Stringify::effects(fx) + "[/center]"; });
    // This is the price of one rank, not the sum for the ranks held.
    price_->set_key("T_UI_PRICE", {{"number", number_text(perk->price_per_rank)}});
    less_->disable(!model_->can_less());
    more_->disable(!model_->can_more());
}

// Back and main are disabled only once the model accepts leaving; if it refuses, the page stays
// usable.
void RenownScreenView::on_back() {
    if (model_->back()) disable_navigation();
}

}  // namespace hx::game
