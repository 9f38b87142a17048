/*
 * Shows two pages in one panel, the settlement's upgrade rows or its completion text, and the
 * mastery tree, with one button to turn between them. Both pages are built once in the
 * constructor; afterwards refresh copies the model's state into the widgets and chooses what is
 * visible. Player actions change the session's model, directly or by a command, and then refresh.
 * Dots and the selection marker read their state as they are drawn, while process follows page
 * changes made elsewhere and runs the two pulse animations.
 */
#include "game/overlays/home_overlay_view.h"

#include <cmath>

#include "core/commands/home_commands.h"
#include "core/config/buildings.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/terrain.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/artifacts/tooltip_button.h"
#include "game/router.h"
#include "game/screens/saga_dots.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

constexpr const char* mastery_icon = "assets/icons/icon_saga_fx.png";
constexpr const char* home_icon = "assets/icons/icon_homestead.png";

std::string whole(double value) {
    return Stringify::unsigned_number(value);
}

// A rank's dot, filled or empty: the same dots as the renown screen's ranks.
engine::Control* add_dot(engine::Control* parent, std::function<bool()> filled) {
    auto* dot = parent->make_child<engine::Control>();
    dot->set_custom_minimum_size({26, 26});
    dot->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    dot->set_mouse_filter(engine::MouseFilter::IGNORE);
    // The predicate is asked at each draw, so a dot that reads the model follows it without a
    // refresh. A dot given a fixed value stays as it was built.
    dot->set_draw_callback([filled = std::move(filled)](engine::DrawList& list, const engine::Control& c) {
        const engine::Rect r = c.local_rect();
        const bool on = filled();
        if (auto tex = engine::text::text_system().image(on ? SagaDot::DOT_FILLED : SagaDot::DOT)) {
            list.texture(tex.get(), r);
            return;
        }
        // Without the picture a plain square takes its place: 26 wide, with an 18 wide filling
        // when the dot is on.
        list.rect(r, palette::brown.with_alpha(0.5f));
        if (on) list.rect(r.grow(-4), palette::primary);
    });
    return dot;
}

}  // namespace

HomeOverlayView::HomeOverlayView(ScreenRouter& router, Json params)
    : UiOverlay(router, "home", std::move(params), "T_UI_HOME", {1300, 820}, true, false),
      model_(router.session().home_overlay) {
    set_process(true);
    auto* top = body()->make_child<engine::HBoxContainer>();
    top->set_alignment(engine::BoxAlign::CENTER);
    top->set_separation(16);
    page_button_ = top->make_child<UiButton>();
    page_button_->set_name("home_page_button");
    page_button_->set_custom_minimum_size({96, 96});
    auto* page_icon = page_button_->make_child<engine::TextureRect>();
    page_icon->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 14);
    page_icon->set_expand(true);
    page_icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    page_icon->set_mouse_filter(engine::MouseFilter::IGNORE);
    page_icon->set_name("icon");
    badge_ = top->make_child<TrLabel>();
    badge_->set_name("badge");
    badge_->set_font_size(34);
    badge_->set_bold(true);
    badge_->set_color(palette::heart);
    badge_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    // Two dots tell which page is open. On the mastery page the first compares true with false and
    // stays empty, while the second compares false with false and is filled.
    for (int p = 0; p < 2; ++p)
        add_dot(top, [this, p] { return (p == 0) == (model_.page() == HomeOverlay::Page::HOME); });
    page_button_->pressed.connect([this] { switch_page(); }).release();

    build_home_page();
    build_mastery_page();
    // This has to come last, since it writes to widgets of both pages.
    refresh();
}

void HomeOverlayView::build_home_page() {
    auto* page = body()->make_child<engine::VBoxContainer>();
    page->set_name("home_page");
    page->set_separation(12);
    home_page_ = page;
    auto* rows = page->make_child<engine::VBoxContainer>();
    rows->set_separation(10);
    rows_ = rows;
    // The rows are read from the model once, here. Later refreshes only show or hide them as a
    // block, so a row's faded look and its dot do not change while the overlay is open.
    for (const HomeOverlay::UpgradeRow& row : model_.rows()) {
        auto* line = rows->make_child<engine::HBoxContainer>();
        line->set_separation(20);
        line->set_opacity(row.reached ? 1.0f : palette::faded_text_opacity);
        // Copied because the dot's callback lives on after this loop's reference to the row has
        // ended.
        const bool reached = row.reached;
        add_dot(line, [reached] { return reached; });
        auto* threshold = add_text(line, whole(row.threshold), 32);
        threshold->set_autowrap(false);
        threshold->set_custom_minimum_size({80, 0});
        auto* name = add_text(line, row.name, 32);
        name->set_autowrap(false);
        name->set_bold(true);
        name->set_custom_minimum_size({340, 0});
        for (const std::string& key : row.buildings) {
            const Config::BuildingRecord* building = Config::building_of(key);
            // A small button that shows the building's details while it has the focus or the pointer.
            auto* button = line->add_child(std::make_unique<UiButtonTooltipBuilding>(session_.data, key));
            button->set_name("building " + key);
            button->set_custom_minimum_size({56, 56});
            auto* icon = button->make_child<engine::TextureRect>();
            icon->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 4);
            icon->set_expand(true);
            icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
            icon->set_mouse_filter(engine::MouseFilter::IGNORE);
            // A key without a building record keeps its button, only without a picture.
            if (building != nullptr) {
                icon->set_texture(engine::text::text_system().image(std::string(building->icon)));
                // Tinted with the colour of its category, as everywhere buildings are listed.
                for (const auto& category : Config::building_categories)
                    if (category.tag == building->category)
                        icon->set_self_modulate(engine::Color::hex(std::string(category.color).c_str()));
            }
            // Half of the 56 by 56 size, so that the pulse grows the button from its centre.
            button->set_pivot({28, 28});
            building_buttons_.push_back(button);
            // The row being built is not stored yet, so the stored count plus one is its level:
            // with two rows stored this is level 3. Its buttons pulse only if that is the current
            // level, the row is reached and the model reports took_in.
            if (row.reached && model_.took_in() &&
                model_.level() == static_cast<int>(building_icons_.size() + 1))
                pulsing_.push_back(button);
        }
        // The tutorial points at the first upgrade.
        if (building_icons_.empty()) line->set_name("home_upgrade_row");
        // Holds whole rows, and its size serves as the row counter, so the row may be added only
        // after its buttons have been compared with the level.
        building_icons_.push_back(line);
        if (!row.reward_key.empty()) {
            TextArgs args;
            args["amount"] = row.reward_amount;
            auto* reward = add_text(line, "", 28);
            reward->set_counted(row.reward_key, row.reward_count, args);
            reward->set_autowrap(false);
        }
    }
    auto* completion_label = add_text(page, model_.completion_label_key(), 26);
    completion_label->set_name("completion_label");
    completion_label->set_align(engine::text::Align::CENTER);
    completion_label->set_visible(model_.completion_label_visible());
    // Below level 4 the label is faded, though its visibility is the model's own decision.
    completion_label->set_opacity(model_.level() >= 4 ? 1.0f : palette::faded_text_opacity);

    auto* completion = page->make_child<engine::VBoxContainer>();
    completion->set_name("completion");
    completion->set_separation(20);
    completion_ = completion;
    const GameRecord* game = session_.data.game();
    TextArgs args;
    // Whole twelves of turns count: turn 30 gives 2. Without a game the count is 0 and the text
    // gets no arguments.
    const int winters = game != nullptr ? game->turn / 12 : 0;
    if (game != nullptr) {
        args["winters"] = number_text(winters);
        const Clan* clan = Config::clans.at(game->clan);
        const Config::RegionRecord* region = Config::regions.at(game->region);
        args["clan_name"] = clan ? tr(clan->name) : std::string();
        args["region_name"] = region ? tr(region->name) : std::string();
    }
    auto* desc = add_text(completion, "", 32);
    desc->set_counted("T_COMPLETE_DESC", winters, args);
    desc->set_align(engine::text::Align::CENTER);
    end_ = completion->make_child<UiButton>("T_UI_END_SETTLEMENT");
    end_->set_name("end");
    end_->set_custom_minimum_size({380, 84});
    end_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    end_->pressed.connect([this] { end(); }).release();
}

// Lays out the tree as one column for each mastery, with the details of the selected one beneath.
// Only empty labels are made for those details; refresh fills them, and the button, dot and text
// arrays are indexed like the config tables.
void HomeOverlayView::build_mastery_page() {
    auto* page = body()->make_child<engine::VBoxContainer>();
    page->set_name("mastery_page");
    page->set_separation(16);
    mastery_page_ = page;
    points_ = add_text(page, {}, 32);
    points_->set_name("points");
    points_->set_align(engine::text::Align::CENTER);
    auto* tree = page->make_child<engine::HBoxContainer>();
    tree->set_name("mastery_tree");
    tree->set_alignment(engine::BoxAlign::CENTER);
    tree->set_separation(24);
    for (int i = 0; i < Config::mastery_count; ++i) {
        const Mastery& mastery = Config::masteries[static_cast<std::size_t>(i)];
        auto* column = tree->make_child<engine::VBoxContainer>();
        column->set_separation(6);
        auto* b = column->make_child<UiButton>();
        b->set_name("mastery_" + std::to_string(i));
        b->set_custom_minimum_size({120, 120});
        auto* icon = b->make_child<engine::TextureRect>();
        icon->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 16);
        icon->set_expand(true);
        icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
        icon->set_mouse_filter(engine::MouseFilter::IGNORE);
        icon->set_texture(engine::text::text_system().image(mastery.icon));
        // The index is captured by value, since each button needs its own after the loop has moved
        // on.
        b->pressed
            .connect([this, i] {
                model_.select(i);
                refresh();
            })
            .release();
        masteries_[static_cast<std::size_t>(i)] = b;
        auto* marks = column->make_child<engine::HBoxContainer>();
        marks->set_alignment(engine::BoxAlign::CENTER);
        marks->set_separation(6);
        // Ranks count from 0, so rank 1 fills the marks 0 and 1, and a negative rank fills none.
        for (int r = 0; r < Config::mastery_tier_count; ++r)
            add_dot(marks, [this, i, r] { return model_.rank(i) >= r; });
        // The marker under the selected one: the amber peg of the sliders.
        auto* marker = column->make_child<engine::Control>();
        marker->set_custom_minimum_size({120, 28});
        marker->set_mouse_filter(engine::MouseFilter::IGNORE);
        marker->set_draw_callback([this, i](engine::DrawList& list, const engine::Control& c) {
            if (model_.selected() != i) return;
            const engine::Rect r = c.local_rect();
            // A square as high as the marker, centred across it: in an area of 120 by 28 it
            // reaches from x 46 to 74.
            const engine::Rect peg{r.center().x - r.h / 2, r.y, r.h, r.h};
            if (auto tex = engine::text::text_system().image(frames::SLIDER_PEG))
                list.texture(tex.get(), peg);
            else
                list.rect(peg, palette::heart);
        });
    }
    mastery_name_ = add_text(page, {}, 38);
    mastery_name_->set_bold(true);
    mastery_name_->set_align(engine::text::Align::CENTER);
    rank_ = add_text(page, {}, 28);
    rank_->set_name("rank");
    rank_->set_align(engine::text::Align::CENTER);
    for (int t = 0; t < Config::mastery_tier_count; ++t) {
        auto* line = page->make_child<engine::HBoxContainer>();
        line->set_separation(16);
        line->set_alignment(engine::BoxAlign::CENTER);
        // Asks for the selected mastery at each draw, so these dots change with the selection. The
        // pivot set below is the middle of the 26 wide dot, from which the pulse scales it.
        auto* dot = add_dot(line, [this, t] { return model_.rank(model_.selected()) >= t; });
        dot->set_pivot({13, 13});
        tier_dots_[static_cast<std::size_t>(t)] = dot;
        auto* text = line->make_child<TrRichLabel>();
        text->set_font_size(28);
        text->set_color(palette::brown);
        text->set_custom_minimum_size({900, 0});
        text->set_autowrap(true);
        tiers_[static_cast<std::size_t>(t)] = text;
    }
    choose_ = page->make_child<UiButton>("T_UI_MASTERY_CHOOSE");
    choose_->set_name("choose");
    choose_->set_custom_minimum_size({360, 84});
    choose_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    choose_->pressed.connect([this] { choose(); }).release();
}

void HomeOverlayView::process(double delta) {
    // The tutorial turns to the mastery page through the model: the page shown follows.
    if (home_page_->is_visible() != (model_.page() == HomeOverlay::Page::HOME)) {
        // The refresh brings the page's visibility in line, so this branch runs once for a change.
        // A turn made with the page button has refreshed already and does not come through here.
        refresh();
        if (model_.page() == HomeOverlay::Page::MASTERY) choose_->grab_focus();
    }
    // The tier just taken: its dot swells to twice its size and back, 0.15 s each way.
    if (tier_pulse_ >= 0) {
        tier_time_ += delta;
        // Time is mapped to 0 to 1 over both halves. At 0.075 s t is 0.25 and the scale 1.5, at
        // 0.15 s it is 2, and at 0.3 s it is 1 again.
        const double t = std::min(1.0, tier_time_ / (2 * TIER_PULSE_SECONDS));
        const float s = 1 + static_cast<float>(1 - std::abs(2 * t - 1));
        tier_dots_[static_cast<std::size_t>(tier_pulse_)]->set_scale({s, s});
        // Ended only after the scale was set with t capped at 1, so the dot is left at its normal
        // size.
        if (t >= 1) tier_pulse_ = -1;
    }
    // The buildings the new level brings pulse one after the other: 0.15 s of rest, then 0.2 s each.
    if (pulsing_.empty()) return;
    pulse_time_ += delta;
    for (std::size_t i = 0; i < pulsing_.size(); ++i) {
        // Each button's own time starts when the one before it ends. The second starts at 0.35 s,
        // is largest at 0.45 s with a scale of 1.5, and is back to 1 at 0.55 s. Outside its span a
        // button is held at 1.
        const double t = pulse_time_ - PULSE_DELAY - PULSE_SECONDS * static_cast<double>(i);
        float s = 1;
        if (t > 0 && t < PULSE_SECONDS)
            s = 1 + 0.5f * static_cast<float>(1 - std::abs(2 * t / PULSE_SECONDS - 1));
        // The reference is asked for its control every frame, and a null one is skipped.
        if (engine::Control* icon = pulsing_[i].get()) icon->set_scale({s, s});
    }
    // By now the loop has set the last button back to 1 too, so the list can be dropped without
    // leaving one enlarged.
    if (pulse_time_ > PULSE_DELAY + PULSE_SECONDS * static_cast<double>(pulsing_.size())) pulsing_.clear();
}

void HomeOverlayView::opened() {
    UiOverlay::opened();
    // The end button is visible only with the completion panel, and the page button turns nothing
    // while that panel shows, so the focus goes to the one that works.
    if (model_.completion_panel())
        end_->grab_focus();
    else
        page_button_->grab_focus();
}

// Brings the widgets in line with the model and changes nothing in it, so it can be called after
// any change. It leaves the focus alone; callers move it when the page or the button's state calls
// for that.
void HomeOverlayView::refresh() {
    const bool home = model_.page() == HomeOverlay::Page::HOME;
    heading()->set_key(home ? "T_UI_HOME" : "T_UI_MASTERY");
    home_page_->set_visible(home);
    mastery_page_->set_visible(!home);
    rows_->set_visible(!model_.completion_panel());
    completion_->set_visible(model_.completion_panel());
    if (auto* icon = engine::as<engine::TextureRect>(page_button_->find_child("icon")))
        icon->set_texture(engine::text::text_system().image(home ? mastery_icon : home_icon));
    badge_->set_visible(model_.badge() > 0);
    badge_->set_key(number_text(model_.badge()));
    TextArgs points;
    points["amount"] = number_text(model_.points());
    points_->set_counted(model_.points_key(), model_.points(), points);
    const int selected = model_.selected();
    const Mastery& mastery = Config::masteries[static_cast<std::size_t>(selected)];
    mastery_name_->set_key(mastery.name);
    TextArgs rank;
    // The model's rank is one lower than the number shown: -1 reads as 0, and 0 as 1.
    rank["number"] = number_text(model_.rank(selected) + 1);
    rank_->set_key("T_MASTERY_RANK", rank);
    for (int t = 0; t < Config::mastery_tier_count; ++t) {
        // A mastery may have fewer tiers than there are lines; the lines left over get a null
        // record, so the tier list is not read past its end.
        const EffectRecord* fx = static_cast<std::size_t>(t) < mastery.tiers.size()
                                     ? &mastery.tiers[static_cast<std::size_t>(t)].effects
                                     : nullptr;
        tiers_[static_cast<std::size_t>(t)]->set_builder([fx] { return Stringify::effects(fx); });
    }
    choose_->disable(!model_.choose_enabled());
}

void HomeOverlayView::switch_page() {
    // The completion panel belongs to the home page, and the page stays there while it shows.
    if (closing() || model_.completion_panel()) return;
    model_.switch_page();
    refresh();
    // The choose button lies on the mastery page and is hidden with it, so turning home moves the
    // focus to the page button, which stands above both pages.
    if (model_.page() == HomeOverlay::Page::HOME)
        page_button_->grab_focus();
    else
        choose_->grab_focus();
}

void HomeOverlayView::choose() {
    // A true value from submit means the command was refused; nothing is refreshed and no pulse
    // starts.
    if (closing() || submit(model_, ChooseMasteryCommand{model_.selected()})) return;
    refresh();
    // Read after the command, so this is the rank just gained. It is also the index of the dot to
    // pulse: rank 0 pulses the first.
    const int rank = model_.rank(model_.selected());
    if (rank >= 0 && rank < Config::mastery_tier_count) {
        tier_pulse_ = rank;
        tier_time_ = 0;
    }
    // With nothing more to take, the focus goes where the player can still act.
    if (choose_->is_disabled()) page_button_->grab_focus();
}

void HomeOverlayView::end() {
    if (closing()) return;
    end_->disable(true);
    // The overlay closes only when the model accepts the command.
    if (!submit(model_, HomeEndCommand{})) close();
}

void HomeOverlayView::back_action() {
    if (animating() || closing()) return;
    // The answer is not looked at: the overlay closes whether or not the model accepts the
    // command.
    submit(model_, HomeCloseCommand{});
    close();
}

void HomeOverlayView::unhandled_input(engine::InputEvent& event) {
    // On the mastery page left and right cycle through the five.
    if (model_.page() == HomeOverlay::Page::MASTERY && !closing()) {
        // Left is tested first and gives -1, right gives 1. With 0 the event was neither and goes
        // on to the base class, as does every event on the home page or during closing.
        int step = event.is_action_pressed("ui_cycle_left", true)    ? -1
                   : event.is_action_pressed("ui_cycle_right", true) ? 1
                                                                     : 0;
        if (step != 0) {
            model_.cycle(step);
            // A new selection changes the name, rank, tier texts and choose button, which are set
            // only by a refresh.
            refresh();
            event.accept();
            return;
        }
    }
    UiOverlay::unhandled_input(event);
}

}  // namespace hx::game
