/*
 * Builds the framed column and the picture buttons that present a clan, a set of effects or a
 * region. The buttons share one face helper, which lays out a picture on the left and the name
 * beside it. Each constructor attaches the face first, because the setters write to the picture
 * that attach creates. The clan and region setters can be called again to show another entry, and
 * texts given as builders are put together from translation keys.
 */
#include "game/screens/challenge_panels.h"

#include <optional>

#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

FramedColumn::FramedColumn() {
    // Clear of the board's carved edge and its painted line.
    set_margins(22, 18, 22, 20);
    set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    // As wide as the buttons' faces, so the two line up; the zero height leaves it to the content.
    set_custom_minimum_size({ChallengeFace::WIDTH, 0});
    set_mouse_filter(engine::MouseFilter::IGNORE);
    column_ = make_child<engine::VBoxContainer>();
    column_->set_separation(8);
}

void FramedColumn::draw(engine::DrawList& list) {
    frames::draw_board(list, local_rect());
}

void ChallengeFace::attach(UiButton& button) {
    button.set_custom_minimum_size({WIDTH, HEIGHT});
    button.set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    icon_ = button.make_child<engine::TextureRect>();
    icon_->set_name("icon");
    icon_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    icon_->set_expand(true);
    icon_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // Centred vertically: half of the height left over by the picture goes above it.
    icon_->set_rect({UiButton::TEXT_INSET, (HEIGHT - ICON) / 2, ICON, ICON});
    // The name starts right of the picture and wraps within what is left.
    TrLabel* label = button.label();
    // The left offset is the inset before the picture, the picture, and one more inset as the gap;
    // the negative right offset keeps the text off the far edge.
    label->set_offsets(UiButton::TEXT_INSET * 2 + ICON, 0, -UiButton::TEXT_INSET, 0);
    label->set_align(engine::text::Align::LEFT);
    label->set_autowrap(true);
    label->set_font_size(28);
    label->set_bold(true);
}

void ChallengeFace::set_icon(const std::string& path) {
    // An empty path clears the picture, so one from an earlier entry does not stay.
    icon_->set_texture(path.empty() ? nullptr : engine::text::text_system().image(path));
}

ClanButton::ClanButton() {
    set_name("clan");
    face_.attach(*this);
}

void ClanButton::set_clan(int clan) {
    const Clan* c = Config::clans.at(clan);
    // An unknown index leaves the button, clan_ included, as it was.
    if (c == nullptr) return;
    clan_ = clan;
    face_.set_icon(c->icon);
    // Holds its own copies of the two keys and translates them when it runs. The button and the
    // tooltip headline share it, so they read the same.
    auto name_and_nick = [name = std::string(c->name), nick = std::string(c->nick)] {
        return tr(name) + " \u2013 " + tr(nick);
    };
    label()->set_builder(name_and_nick);
    set_tooltip_headline(std::string(c->name));
    headline_label()->set_builder(name_and_nick);
    set_tooltip_text(" ");
    // Captures only the index, which the check above has found in the config, and looks the
    // effects up on each run. A clan without effects gets the neutral text.
    text_label()->set_builder([clan] {
        const std::string text = Stringify::effects(Config::clans[static_cast<std::size_t>(clan)].effects);
        return text.empty() ? tr("T_UI_CLAN_NEUTRAL") : text;
    });
}

EffectsButton::EffectsButton(std::string heading_key, std::string icon, const EffectRecord* effects) {
    face_.attach(*this);
    face_.set_icon(icon);
    // Passed as a copy here and moved only on the next line, so these two must keep their order.
    set_text_key(heading_key);
    set_tooltip_headline(std::move(heading_key));
    set_effects(effects);
}

void EffectsButton::set_effects(const EffectRecord* effects) {
    // Copied: the text is made again in every language switch.
    std::optional<EffectRecord> fx;
    // Null leaves fx empty; if that gives no text, the builder falls back to the line for no
    // effects.
    if (effects != nullptr) fx = *effects;
    set_tooltip_text(" ");
    text_label()->set_builder([fx] {
        const std::string text = Stringify::effects(fx);
        return text.empty() ? tr("T_UI_NO_EFFECTS") : text;
    });
}

RegionButton::RegionButton(int region) {
    set_name("region");
    face_.attach(*this);
    set_region(region);
}

void RegionButton::set_region(int region) {
    const auto* r = Config::regions.at(region);
    if (r == nullptr) return;
    // Named with its class because this method hides the base's; a bare call would call itself
    // without end.
    UiButtonTooltipRegion::set_region(region);
    set_text_key(std::string(r->name));
    // The region's main terrain, in its own colour, as the region screen shows it.
    const Config::TerrainRecord* terrain = Config::terrain_of(r->primary_biome);
    face_.set_icon(terrain != nullptr && terrain->icon ? std::string(*terrain->icon) : std::string());
    // White is set when the terrain has no colour, so the tint of a region shown before does not
    // remain.
    face_.icon()->set_self_modulate(terrain != nullptr && terrain->color
                                        ? engine::Color::hex(std::string(*terrain->color).c_str())
                                        : engine::Color::white());
}

}  // namespace hx::game
