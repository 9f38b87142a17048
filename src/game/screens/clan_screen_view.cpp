/*
 * Lays out the clan page once in the constructor, then keeps it in step with the core model
 * through refresh(). The arrows, the side places of the carousel and select() all change the
 * selection in the model first; refresh() then reads everything back, so the widgets hold no
 * choice of their own. The carousel places draw from the items that refresh() copied into the
 * view. Start is judged by one command, StartClanCommand, which both greys the button and is
 * submitted by it. The effect-line helpers depend only on a clan number and two labels, not on
 * this page.
 */
#include "game/screens/clan_screen_view.h"

#include "core/commands/mode_commands.h"
#include "core/config/clans.h"
#include "core/session.h"
#include "core/text/clan_effect_lines.h"
#include "core/text/numbers.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/widgets/panel.h"
#include "game/router.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {

// One place of the carousel: the clan's icon, its done mark, faded when the clan cannot be taken. A
// release on a place left of the middle turns the carousel back, right of it onwards.
class CarouselPlace : public engine::Control {
  public:
    // The place keeps a reference to the view, so the view has to outlive it. The view is still
    // under construction when the places are made and has no carousel items yet, which is why
    // nothing is read from it here. Slots run from 0 to 4 from left to right; slot 2 is the middle
    // and gets a side of 150 instead of 96.
    CarouselPlace(const ClanScreenView& view, int slot, std::function<void(int)> turn)
        : view_(view), slot_(slot), turn_(std::move(turn)) {
        const float side = slot == 2 ? 150.0f : 96.0f;
        set_custom_minimum_size({side, side});
        set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
        set_mouse_filter(engine::MouseFilter::STOP);
    }
    // Reads the item afresh at each draw, so after a turn refresh() only has to replace the view's
    // items and never touches the places themselves.
    void draw(engine::DrawList& list) override {
        const ClanCarouselItem& item = view_.carousel()[static_cast<std::size_t>(slot_)];
        const float a = item.available ? 1.0f : 0.5f;
        const engine::Rect r = local_rect();
        // The clan in the middle stands on a painted amber plate.
        if (slot_ == 2) frames::draw_plate(list, r, palette::primary_ink);
        // The lookup may give no clan and the clan may have no loaded image; either way a paper
        // square takes the icon's place. It is inset by 15% on each side: in a place 96 wide it
        // starts at 14.4 and is 67.2 wide.
        const Clan* clan = Config::clans.at(item.clan);
        auto icon = clan ? engine::text::text_system().image(clan->icon) : nullptr;
        if (icon)
            list.texture(icon.get(), r, engine::Color::white().with_alpha(a));
        else
            list.rect({r.w * 0.15f, r.h * 0.15f, r.w * 0.7f, r.h * 0.7f}, palette::paper_dark.with_alpha(a));
        if (item.settled) {
            auto done = engine::text::text_system().image(ClanScreenView::DONE_MARK);
            // The mark fills the lower right 40% of the place: in the middle one, 150 wide, it
            // starts at 90 and is 60 wide. It is drawn after the icon so that it lies on top, and
            // without the fade, so a done clan stays readable as done even when it cannot be
            // taken.
            const engine::Rect mark{r.w * 0.6f, r.h * 0.6f, r.w * 0.4f, r.h * 0.4f};
            if (done)
                list.texture(done.get(), mark);
            else
                list.rect(mark, palette::heart);
        }
    }
    // Both press and release of the left button are accepted, but only the release turns the
    // carousel. The turn is one step whatever the distance: slots 0 and 1 both give -1, slots 3
    // and 4 both give 1, and the middle gives none.
    void gui_input(engine::InputEvent& event) override {
        if (event.type != engine::InputType::MOUSE_BUTTON || event.button != engine::MOUSE_BUTTON_LEFT)
            return;
        event.accept();
        if (!event.pressed && slot_ != 2) turn_(slot_ < 2 ? -1 : 1);
    }

  private:
    const ClanScreenView& view_;
    int slot_;
    std::function<void(int)> turn_;
};

TrRichLabel* add_effect_line(engine::Control* parent) {
    auto* line = parent->make_child<TrRichLabel>();
    line->set_font_size(30);
    line->set_color(palette::paper);
    line->set_autowrap(true);
    line->set_align(engine::text::Align::CENTER);
    return line;
}

}  // namespace

// The italic tag opens in the label argument and closes in the value argument, so whatever the
// language's pattern puts between the two is italic as well. A pattern of label, colon, value
// yields "[i]Label: [/i]effect". The pattern must therefore place the label before the value.
std::string labelled(std::string_view label_key, const std::string& effect) {
    // The separator leans with the label: an upright colon runs into the italic word before it.
    return tr("T_UI_LABEL_VALUE", {{"label", "[i]" + tr(label_key)}, {"value", "[/i]" + effect}});
}

// Each builder captures only the clan number and looks the lines up again when it runs. Whether
// the ability line is visible is settled here, at the call, so a change of clan needs a new call
// and not just a rebuild of the text.
void show_clan_effects(TrRichLabel& bonus, TrRichLabel& ability, int clan) {
    bonus.set_builder([clan] {
        return "[center]" + labelled(Config::label_starting_bonus, clan_effect_lines(clan).starting_bonus) +
               "[/center]";
    });
    ability.set_builder([clan] {
        return "[center]" + labelled(Config::label_clan_ability, clan_effect_lines(clan).ability) +
               "[/center]";
    });
    ability.set_visible(!clan_effect_lines(clan).ability.empty());
}

// The model comes first because the layout below already asks it questions, and refresh() comes
// last because it writes to nearly every widget made here.
ClanScreenView::ClanScreenView(ScreenRouter& router) : SagaFlowPage(router, "clan", "T_UI_CLANS") {
    model_ = std::make_unique<ClanScreen>(session_.data, session_.logic);

    // The carousel, the chosen clan and its lock stand together in the middle of the page, with the
    // room left over shared above and below them rather than all under the text.
    body()->set_alignment(engine::BoxAlign::CENTER);
    auto* carousel = body()->make_child<engine::HBoxContainer>();
    carousel->set_alignment(engine::BoxAlign::CENTER);
    carousel->set_separation(28);
    previous_ = carousel->make_child<UiButton>("T_UI_MODE_PREVIOUS");
    previous_->set_name("previous");
    previous_->set_custom_minimum_size({96, 96});
    previous_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    for (int slot = 0; slot < 5; ++slot) {
        places_[static_cast<std::size_t>(slot)] =
            carousel->make_child<CarouselPlace>(*this, slot, [this](int step) {
                // Checked before the sound, so a click on a locked carousel stays silent.
                // on_cycle() checks again because the arrow buttons reach it without passing
                // through here.
                if (!model_->buttons_enabled()) return;
                logic_.sfx->play("click");
                on_cycle(step);
            });
    }
    next_ = carousel->make_child<UiButton>("T_UI_MODE_NEXT");
    next_->set_name("next");
    next_->set_custom_minimum_size({96, 96});
    next_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);

    auto* display = body()->make_child<engine::HBoxContainer>();
    display_ = display;
    display->set_alignment(engine::BoxAlign::CENTER);
    display->set_separation(40);
    shield_ = add_picture(display, {}, {220, 260});
    auto* text = display->make_child<engine::VBoxContainer>();
    text->set_separation(14);
    text->set_custom_minimum_size({1000, 0});
    // Beside the shield, a short text stands level with its middle.
    text->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    name_ = text->make_child<TrLabel>();
    name_->set_font_size(46);
    name_->set_bold(true);
    name_->set_color(palette::paper);
    name_->set_align(engine::text::Align::CENTER);
    desc_ = text->make_child<TrLabel>();
    desc_->set_font_size(30);
    desc_->set_italic(true);
    desc_->set_color(palette::paper);
    desc_->set_autowrap(true);
    desc_->set_align(engine::text::Align::CENTER);
    bonus_ = add_effect_line(text);
    ability_ = add_effect_line(text);

    lock_ = body()->make_child<TrLabel>();
    lock_->set_name("lock");
    lock_->set_font_size(34);
    lock_->set_bold(true);
    lock_->set_color(palette::renown_light);
    lock_->set_align(engine::text::Align::CENTER);

    main_button()->set_name("start");
    main_button()->set_text_key("T_UI_START");
    menu_ = add_footer_button("menu", "T_UI_MENU");
    leaderboard_ = add_footer_button("leaderboard", "T_UI_MONTHLY");
    // Decided once for the life of the page; refresh() does not revisit it.
    leaderboard_->set_visible(model_->leaderboard_shown());

    previous_->pressed.connect([this] { on_cycle(-1); }).release();
    next_->pressed.connect([this] { on_cycle(1); }).release();
    menu_->pressed.connect([this] { logic_.open_overlay("menu"); }).release();
    leaderboard_->pressed.connect([this] { logic_.open_overlay("monthly"); }).release();
    refresh();
}

engine::Control* ClanScreenView::first_focus() const {
    return main_button()->is_disabled() ? next_ : main_button();
}

void ClanScreenView::select(int clan) {
    if (model_->select(clan)) refresh();
}

// Only the sign of the step counts: a negative one goes back by one clan, anything else goes on by
// one.
void ClanScreenView::on_cycle(int step) {
    if (!model_->buttons_enabled()) return;
    step < 0 ? model_->previous() : model_->next();
    refresh();
}

// The single place where the model's state reaches the widgets. Whatever changes the selection has
// to end here, or the carousel, the texts and the start button would describe different clans.
void ClanScreenView::refresh() {
    const int c = model_->selected();
    // Indexes the table directly, without the null check that the carousel places make, so the
    // model's selection must be a valid clan number.
    const Clan& clan = Config::clans[static_cast<std::size_t>(c)];
    items_ = model_->carousel();
    // The keys are copied into the builder as strings it owns, and the translation happens inside
    // it, so each run picks up the words of the current language.
    name_->set_builder([name = std::string(clan.name), nick = std::string(clan.nick)] {
        return tr(name) + " \u2013 " + tr(nick);
    });
    desc_->set_key(clan.desc);
    shield_->set_texture(engine::text::text_system().image(clan.icon));
    show_clan_effects(*bonus_, *ability_, c);
    const bool available = model_->available(c);
    display_->set_opacity(available ? 1.0f : 0.5f);
    // An empty key means there is nothing to explain, and the line hides. A lock with a number
    // passes it twice: as formatted text for the placeholder, and as a plain count for
    // set_counted().
    const ClanLock lock = model_->lock(c);
    lock_->set_visible(!lock.key.empty());
    TextArgs args;
    if (lock.number) args["number"] = number_text(*lock.number);
    if (lock.number)
        lock_->set_counted(std::string(lock.key), *lock.number, std::move(args));
    else
        lock_->set_key(std::string(lock.key), std::move(args));
    // check() returns a value when the start is refused, so having one disables the button.
    // on_main() submits the same command, which keeps the button and the action under one rule.
    main_button()->disable(StartClanCommand{c}.check(*model_).has_value());
}

// The result is read the opposite way to that of back(): here an empty or false result means the
// start went through, and the page then stops taking navigation.
void ClanScreenView::on_main() {
    if (!submit(*model_, StartClanCommand{model_->selected()})) disable_navigation();
}

void ClanScreenView::on_back() {
    if (model_->back()) disable_navigation();
}

}  // namespace hx::game
