/*
 * Shows the profile's won counts and its medals on a saga flow page. The constructor creates the
 * core model first and reads every value from it once, filling a row of figures and difficulty
 * icons above a centred grid of medal buttons. The widgets are not refreshed later, so a change in
 * the profile shows when the page is built again. The one action left is going back, which the
 * model decides.
 */
#include "game/screens/achievements_screen_view.h"

#include "core/config/achievements.h"
#include "core/config/clans.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/widgets/containers.h"
#include "game/router.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

// Sets the look shared by the figures in the top row; the caller gives the label its text, and may
// replace the colour as the count does.
TrLabel* add_figure(engine::Control* parent, const char* name) {
    auto* label = parent->make_child<TrLabel>();
    label->set_name(name);
    label->set_font_size(34);
    label->set_bold(true);
    label->set_color(palette::paper);
    label->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    return label;
}

}  // namespace

AchievementButton::AchievementButton(std::string icon, bool held) : icon_(std::move(icon)), held_(held) {
    // Square, so the medal that draw centres in it keeps an even margin on all sides.
    set_custom_minimum_size({148, 148});
}

// The base draws first and the medal goes over it. At the minimum size of 148 the side is 148 - 28
// = 120, which leaves 14 on each edge. Without an image a plain square takes its place at the same
// opacity, so a medal not held still looks faded.
void AchievementButton::draw(engine::DrawList& list) {
    UiButtonTooltip::draw(list);
    const engine::Rect r = local_rect();
    const float side = std::min(r.w, r.h) - 28;
    const engine::Rect medal{(r.w - side) / 2, (r.h - side) / 2, side, side};
    if (auto tex = engine::text::text_system().image(icon_))
        list.texture(tex.get(), medal, engine::Color::white().with_alpha(icon_opacity()));
    else
        list.rect(medal, palette::paper_dark.with_alpha(icon_opacity()));
}

AchievementsScreenView::AchievementsScreenView(ScreenRouter& router)
    : SagaFlowPage(router, "achievements", "T_UI_ACHIEVEMENTS") {
    model_ = std::make_unique<AchievementsScreen>(session_.data, session_.logic);

    auto* stats = body()->make_child<engine::HBoxContainer>();
    stats->set_alignment(engine::BoxAlign::CENTER);
    stats->set_separation(48);
    sagas_ = add_figure(stats, "sagas_won");
    sagas_->set_key("T_UI_SAGAS_WON", {{"number", number_text(model_->sagas_won())}});
    settlements_ = add_figure(stats, "settlements_won");
    settlements_->set_key("T_UI_SETTLEMENTS_WON", {{"number", number_text(model_->settlements_won())}});
    count_ = add_figure(stats, "count");
    count_->set_color(palette::renown_light);
    // A count of medals, not a sentence: the same in every language.
    count_->set_builder([held = model_->held(), total = model_->total()] {
        // The two numbers are captured by value, so the builder does not depend on the model: 7
        // held of 30 gives 7/30.
        return number_text(held) + "/" + number_text(total);
    });
    auto* levels = stats->make_child<engine::HBoxContainer>();
    levels->set_separation(12);
    levels->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    for (int i = 0; i < DIFFICULTY_ICONS; ++i) {
        const Difficulty* level = Config::difficulty.at(i);
        // A level missing from the config still gets a picture with an empty path, so difficulty_
        // has an entry for each index below DIFFICULTY_ICONS and difficulty_icon(i) stays in
        // range.
        auto* icon = add_picture(levels, level ? level->icon : std::string(), {64, 64});
        icon->set_name("difficulty_" + std::to_string(i));
        icon->set_opacity(static_cast<float>(model_->difficulty_icon_opacity(i)));
        difficulty_.push_back(icon);
    }

    auto* centre = body()->make_child<engine::CenterContainer>();
    centre->set_size_flags(engine::SIZE_FILL, engine::SIZE_EXPAND_FILL);
    auto* grid = centre->make_child<engine::GridContainer>();
    grid->set_name("medals");
    grid->set_columns(5);
    grid->set_separation(24, 24);
    for (const auto& item : model_->items()) {
        const Achievement* a = Config::achievements.find(item.key);
        // An item whose key the config does not know gets no button, so buttons_ can be shorter
        // than the model's items and their indexes need not match.
        if (a == nullptr) continue;
        auto* b = grid->make_child<AchievementButton>(a->icon, item.held);
        b->set_name(a->key);
        b->set_tooltip_headline(a->name);
        b->set_tooltip_text(Stringify::bb_wrap(tr(a->desc)));
        buttons_.push_back(b);
    }
    // There is nowhere to go on to from here; the focus goes to the back button instead.
    main_button()->set_visible(false);
}

void AchievementsScreenView::on_back() {
    // Navigation is disabled only once the model reports true, so after a false the player can
    // press back again.
    if (model_->back()) disable_navigation();
}

}  // namespace hx::game
