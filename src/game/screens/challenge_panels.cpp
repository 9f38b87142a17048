#include "game/screens/challenge_panels.h"

#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "game/ui/palette.h"

namespace hx::game {

namespace {
constexpr float PANEL_WIDTH = 760;

TrRichLabel* add_text(engine::Control* parent) {
    auto* t = parent->make_child<TrRichLabel>();
    t->set_font_size(26);
    t->set_color(palette::paper);
    t->set_autowrap(true);
    t->set_custom_minimum_size({PANEL_WIDTH - 40, 0});
    return t;
}
}  // namespace

FramedColumn::FramedColumn() {
    set_margins(20, 14, 20, 14);
    set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    set_custom_minimum_size({PANEL_WIDTH, 0});
    set_mouse_filter(engine::MouseFilter::IGNORE);
    column_ = make_child<engine::VBoxContainer>();
    column_->set_separation(8);
}

void FramedColumn::draw(engine::DrawList& list) {
    const engine::Rect r = local_rect();
    list.rect(r, palette::paper_dark);
    list.rect({r.x + 3, r.y + 3, r.w - 6, r.h - 6}, palette::brown.with_alpha(0.92f));
}

ClanPanel::ClanPanel() {
    set_name("clan_panel");
    auto* row = column()->make_child<engine::HBoxContainer>();
    row->set_separation(18);
    icon_ = row->make_child<engine::TextureRect>();
    icon_->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    icon_->set_expand(true);
    icon_->set_custom_minimum_size({84, 84});
    icon_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    auto* text = row->make_child<engine::VBoxContainer>();
    text->set_separation(4);
    text->set_size_flags(engine::SIZE_EXPAND_FILL, engine::SIZE_SHRINK_CENTER);
    headline_ = text->make_child<TrLabel>();
    headline_->set_font_size(32);
    headline_->set_bold(true);
    headline_->set_color(palette::primary);
    headline_->set_autowrap(true);
    headline_->set_custom_minimum_size({PANEL_WIDTH - 160, 0});
    effects_ = text->make_child<TrRichLabel>();
    effects_->set_font_size(24);
    effects_->set_color(palette::paper);
    effects_->set_autowrap(true);
    effects_->set_custom_minimum_size({PANEL_WIDTH - 160, 0});
}

void ClanPanel::set_clan(int clan) {
    const Clan* c = Config::clans.at(clan);
    if (c == nullptr) return;
    clan_ = clan;
    icon_->set_texture(engine::text::text_system().image(c->icon));
    headline_->set_builder([name = std::string(c->name), nick = std::string(c->nick)] {
        return tr(name) + " \u2013 " + tr(nick);
    });
    effects_->set_builder(
        [clan] { return Stringify::effects(Config::clans[static_cast<std::size_t>(clan)].effects); });
}

EffectsPanel::EffectsPanel(std::string heading_key, const EffectRecord* effects) {
    heading_ = column()->make_child<TrLabel>(std::move(heading_key));
    heading_->set_font_size(30);
    heading_->set_bold(true);
    heading_->set_color(palette::primary);
    text_ = add_text(column());
    set_effects(effects);
}

void EffectsPanel::set_effects(const EffectRecord* effects) {
    // Copied: the text is made again in every language switch.
    std::optional<EffectRecord> fx;
    if (effects != nullptr) fx = *effects;
    text_->set_builder([fx] {
        const std::string text = Stringify::effects(fx);
        return text.empty() ? tr("T_UI_NO_EFFECTS") : text;
    });
}

TrLabel* add_region_line(engine::Control* parent, int region) {
    auto* line = parent->make_child<TrLabel>();
    line->set_name("region");
    line->set_font_size(32);
    line->set_bold(true);
    line->set_color(palette::paper);
    if (const auto* r = Config::regions.at(region)) line->set_key(std::string(r->name));
    return line;
}

}  // namespace hx::game
