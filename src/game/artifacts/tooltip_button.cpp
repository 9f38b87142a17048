/*
 * Ties a tooltip panel to a button's focus and pointer events, and fills that panel differently in
 * each derived button. The base makes the panel as its own child and names itself the owner, so
 * the derived constructors can add their rows to content() straight away. Focus outranks the
 * pointer: a focused button keeps its tooltip when the pointer leaves, but losing the focus closes
 * it.
 */
#include "game/artifacts/tooltip_button.h"

#include "engine/scene_tree.h"
#include "game/overlays/build_details.h"
#include "game/screens/region_details.h"
#include "game/ui/palette.h"

namespace hx::game {

TooltipButtonBase::TooltipButtonBase(std::string text_key) : UiButton(std::move(text_key)) {
    tooltip_ = make_child<TooltipPanel>();
    tooltip_->set_owner(this);
}

void TooltipButtonBase::on_ready() {
    UiButton::on_ready();
    // Covers a button that already has the focus when it becomes ready.
    if (has_focus()) _show_tooltip();
}

void TooltipButtonBase::_show_tooltip() {
    // The focus and the pointer can both ask for the tooltip; without this check the second would
    // start the show animation again.
    if (tooltip_->tooltip_shown()) return;
    tooltip_->show_tooltip();
}

void TooltipButtonBase::_hide_tooltip() {
    tooltip_->hide_tooltip();
}

void TooltipButtonBase::on_mouse_enter() {
    UiButton::on_mouse_enter();
    _show_tooltip();
}
void TooltipButtonBase::on_mouse_exit() {
    UiButton::on_mouse_exit();
    if (!has_focus()) _hide_tooltip();
}
void TooltipButtonBase::on_focus_enter() {
    UiButton::on_focus_enter();
    _show_tooltip();
}
void TooltipButtonBase::on_focus_exit() {
    UiButton::on_focus_exit();
    // Closes even while the pointer is still over the button; it opens again at the next enter
    // event.
    _hide_tooltip();
}

UiButtonTooltip::UiButtonTooltip(std::string text_key) : TooltipButtonBase(std::move(text_key)) {
    auto* box = tooltip()->content();
    headline_ = box->make_child<TrLabel>();
    headline_->set_font_size(28);
    headline_->set_bold(true);
    headline_->set_color(palette::heart);
    narrative_ = box->make_child<TrLabel>();
    narrative_->set_font_size(22);
    narrative_->set_italic(true);
    narrative_->set_autowrap(true);
    narrative_->set_color(palette::brown);
    text_ = box->make_child<TrRichLabel>();
    text_->set_font_size(22);
    text_->set_autowrap(true);
    text_->set_color(palette::brown);
    // The rows start hidden, since they have no text yet, and each setter shows its own row once
    // it gets some. They ignore the mouse, leaving it to the panel behind them.
    for (engine::Control* c :
         {static_cast<engine::Control*>(headline_), static_cast<engine::Control*>(narrative_),
          static_cast<engine::Control*>(text_)}) {
        c->set_mouse_filter(engine::MouseFilter::IGNORE);
        c->hide();
    }
}

void UiButtonTooltip::set_tooltip_headline(std::string text) {
    // Visibility is settled before the text is moved away, as a moved-from string can't be relied
    // on to tell whether it was empty.
    headline_->set_visible(!text.empty());
    headline_->set_key(std::move(text));
}
void UiButtonTooltip::set_tooltip_narrative(std::string text) {
    narrative_->set_visible(!text.empty());
    narrative_->set_key(std::move(text));
}
void UiButtonTooltip::set_tooltip_text(std::string rich_text) {
    text_->set_visible(!rich_text.empty());
    text_->set_text(std::move(rich_text));
}

UiButtonTooltipBuilding::UiButtonTooltipBuilding(const Data& data, const std::string& building,
                                                 std::string text_key)
    : TooltipButtonBase(std::move(text_key)) {
    details_ = tooltip()->content()->add_child(std::make_unique<BuildingDetails>(data));
    details_->hydrate(std::nullopt, building);
}

UiButtonTooltipRegion::UiButtonTooltipRegion(int region, std::string text_key)
    : TooltipButtonBase(std::move(text_key)) {
    details_ = tooltip()->content()->add_child(std::make_unique<RegionDetails>());
    // Its paper would spread past the tooltip's frame and hide it.
    details_->set_backdrop(false);
    // The index goes straight to the panel and region() reads it back from there, so the button
    // keeps no copy that could differ.
    details_->set_region(region);
}

void UiButtonTooltipRegion::set_region(int region) {
    details_->set_region(region);
}
int UiButtonTooltipRegion::region() const {
    return details_->region();
}

UiButtonTooltipFx::UiButtonTooltipFx(const Data& data, const Logic& logic, std::string text_key)
    : TooltipButtonBase(std::move(text_key)) {
    list_ = tooltip()->content()->add_child(std::make_unique<ArtifactList>(data, logic));
}

}  // namespace hx::game
