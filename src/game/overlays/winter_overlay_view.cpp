/*
 * Shows the winter toll as a panel over the session's winter model, which holds the game state;
 * the view keeps only display state such as the figure's clock and pop. Once the enter animation
 * ends, process() steps the running toll figure until the model leaves its rolling step. The
 * buttons submit commands to the model, and refresh() then copies the model's state into the
 * labels and decides what is visible. The base is told the panel is neither closable nor
 * minimisable, so the back action does nothing and the continue button leads out.
 */
#include "game/overlays/winter_overlay_view.h"

#include "core/commands/winter_commands.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/router.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

// Returns only the number's label, so callers can change or scale the figure while its caption
// above stays put.
TrLabel* add_figure(engine::Control* parent, const char* name, const char* caption_key, int size) {
    auto* box = parent->make_child<engine::VBoxContainer>();
    box->set_separation(4);
    box->set_custom_minimum_size({260, 0});
    auto* caption = add_text(box, caption_key, 28);
    caption->set_align(engine::text::Align::CENTER);
    auto* figure = box->make_child<TrLabel>();
    figure->set_name(name);
    figure->set_font_size(size);
    figure->set_bold(true);
    figure->set_color(palette::heart);
    figure->set_align(engine::text::Align::CENTER);
    // Half the 260 minimum width and half the font size: the toll at size 96 gets (130, 48), so
    // the pop in process() swells it about its middle instead of from a corner.
    figure->set_pivot({130, static_cast<float>(size) / 2});
    return figure;
}

UiButton* add_action(engine::Control* parent, const char* name, const char* key) {
    auto* b = parent->make_child<UiButton>(key);
    b->set_name(name);
    b->set_custom_minimum_size({320, 80});
    b->label()->set_font_size(34);
    return b;
}

}  // namespace

WinterOverlayView::WinterOverlayView(ScreenRouter& router, Json params)
    : UiOverlay(router, "winter", std::move(params), "", {1100, 720}, false, false),
      model_(router.session().winter_overlay) {
    set_process(true);
    // The heading is set here, with its number: made with the bare key it would show "{number}".
    heading()->set_key("T_UI_YEAR_N", {{"number", number_text(model_.year())}});

    auto* figures = body()->make_child<engine::HBoxContainer>();
    figures->set_alignment(engine::BoxAlign::CENTER);
    figures->set_separation(40);
    heart_ = add_figure(figures, "heart", "T_UI_WINTER_HEART", 64);
    toll_ = add_figure(figures, "winter_toll", "T_UI_WINTER_TOLL", 96);
    auto* result_box = figures->make_child<engine::VBoxContainer>();
    result_box->set_custom_minimum_size({260, 0});
    // An inner box of its own, so the result's caption and number hide together while the death
    // icon takes their place in the same column.
    auto* result_fig = result_box->make_child<engine::VBoxContainer>();
    result_box_ = result_fig;
    result_ = add_figure(result_fig, "result", "T_UI_WINTER_LEFT", 64);
    death_ = result_box->make_child<engine::TextureRect>();
    death_->set_name("death");
    static_cast<engine::TextureRect*>(death_)->set_texture(engine::text::text_system().image(DEATH_ICON));
    static_cast<engine::TextureRect*>(death_)->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    static_cast<engine::TextureRect*>(death_)->set_expand(true);
    death_->set_custom_minimum_size({96, 96});
    // Without a texture the icon's area is filled with brown, so an unpaid toll still leaves a
    // visible mark.
    death_->set_draw_callback([](engine::DrawList& list, const engine::Control& c) {
        if (!static_cast<const engine::TextureRect&>(c).texture()) list.rect(c.local_rect(), palette::brown);
    });

    gains_ = body()->make_child<TrRichLabel>();
    gains_->set_name("gains");
    gains_->set_font_size(30);
    gains_->set_color(palette::brown);
    gains_->set_align(engine::text::Align::CENTER);
    save_desc_ = body()->make_child<TrRichLabel>();
    save_desc_->set_font_size(28);
    save_desc_->set_color(palette::brown);
    save_desc_->set_autowrap(true);
    save_desc_->set_align(engine::text::Align::CENTER);
    const std::vector<std::string> desc = model_.save_description();
    save_desc_->set_builder([desc] {
        std::string text;
        TextArgs args;
        args["heart"] = std::string(Stringify::ICON_HEART);
        // Folds the keys into one text from the left: for a, b, c the first pass gives a, the
        // second joins a with b, the third joins that whole with c. An empty list leaves the text
        // empty.
        for (const auto& key : desc)
            text = text.empty() ? tr(key, args)
                                : tr("T_UI_LABEL_VALUE", {{"label", text}, {"value", tr(key, args)}});
        return "[center][i]" + text + "[/i][/center]";
    });

    auto* section = body()->make_child<engine::HBoxContainer>();
    section->set_name("save_section");
    section->set_alignment(engine::BoxAlign::CENTER);
    section->set_separation(24);
    save_section_ = section;
    save_left_ =
        add_text(section, "T_UI_WINTER_SAVE_LEFT", 30, {{"amount", number_text(model_.vegvisirs_left())}});
    save_left_->set_autowrap(false);
    save_left_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    save_ = add_action(section, "save", "T_UI_WINTER_SAVE");

    roll_ = add_action(footer(), "roll", "T_UI_WINTER_ROLL");
    continue_ = add_action(footer(), "continue", "T_UI_CONTINUE");
    roll_->pressed.connect([this] { roll(); }).release();
    save_->pressed.connect([this] { save(); }).release();
    continue_->pressed.connect([this] { go_on(); }).release();
    roll_->disable(true);
    // Acts on the first finished "enter" only. The model is told before refresh() reads it, and
    // the roll button takes the focus after refresh() has had its chance to enable it.
    entered_connection_ = animations().animation_finished.connect([this](const std::string& name) {
        if (name != "enter" || closing() || entered_) return;
        entered_ = true;
        model_.entry_finished();
        refresh();
        roll_->grab_focus();
    });
    refresh();
}

void WinterOverlayView::opened() {
    UiOverlay::opened();
    roll_->grab_focus();
}

void WinterOverlayView::process(double delta) {
    // Shrinks the toll from 1.4 times its size back to normal: with 0.125 seconds left the scale
    // is 1.2. The clamp at zero makes the last frame land on exactly 1. This stands before the
    // return below, so the pop plays out whatever step the model is in.
    if (pop_ > 0) {
        pop_ = std::max(0.0, pop_ - delta);
        const float s = 1.0f + 0.4f * static_cast<float>(pop_ / 0.25);
        toll_->set_scale({s, s});
    }
    if (!entered_ || model_.step() != WinterOverlay::Step::ROLLING) return;
    figure_clock_ += delta;
    // A long frame catches up: after 2.5 steps' worth of time the model is stepped twice and the
    // remaining half is carried into the next frame.
    while (figure_clock_ >= FIGURE_STEP) {
        figure_clock_ -= FIGURE_STEP;
        model_.timer_step();
    }
    toll_->set_key(number_text(model_.toll_figure()));
}

void WinterOverlayView::refresh() {
    heart_->set_key(number_text(model_.heart()));
    toll_->set_key(number_text(model_.toll_figure()));
    // A hidden roll button counts as rolled. Before that neither outcome shows; afterwards it is
    // either the result or the death icon, never both.
    const bool rolled = !model_.roll_visible();
    result_box_->set_visible(rolled && model_.toll_paid());
    result_->set_key(number_text(model_.result_figure()));
    death_->set_visible(rolled && !model_.toll_paid());
    gains_->set_visible(model_.gains_visible());
    const double gains = model_.gains();
    gains_->set_builder([gains] {
        return "[center]" +
               tr("T_UI_LABEL_VALUE",
                  {{"label", tr("T_BUILDING_WHARF")}, {"value", Stringify::currency_change(gains)}}) +
               "[/center]";
    });
    save_section_->set_visible(model_.save_visible());
    TextArgs left;
    left["amount"] = number_text(model_.vegvisirs_left());
    save_left_->set_key("T_UI_WINTER_SAVE_LEFT", left);
    roll_->set_visible(model_.roll_visible());
    // Uses the check of the same command that roll() submits, so the button is enabled only when
    // the entry is over and that check raises no objection.
    roll_->disable(!entered_ || disables(WinterRollCommand{}.check(model_)));
    continue_->set_visible(model_.continue_visible());
}

void WinterOverlayView::roll() {
    // A true result from submit() means the command was refused, and the panel then stays as it
    // was.
    if (!entered_ || submit(model_, WinterRollCommand{})) return;
    // Must match the 0.25 that process() divides by; 0.5 here alone would start the pop at 1.8
    // times the size.
    pop_ = 0.25;
    refresh();
    (model_.save_visible() ? save_ : continue_)->grab_focus();
}

void WinterOverlayView::save() {
    if (submit(model_, WinterSaveCommand{})) return;
    pop_ = 0.25;
    // Comes before the focus moves, so that the buttons' visibility already follows the model's
    // new state.
    refresh();
    continue_->grab_focus();
}

void WinterOverlayView::go_on() {
    // Disabled before submitting, so a second press cannot continue or save again. A refusal
    // enables both once more and keeps the panel open; on success they stay disabled while it
    // closes.
    continue_->disable(true);
    save_->disable(true);
    if (submit(model_, WinterContinueCommand{})) {
        continue_->disable(false);
        save_->disable(false);
        return;
    }
    close();
}

}  // namespace hx::game
