/*
 * Builds the saga page from a core model, then plays that model's progress sequence over it. The
 * constructor lays out the map, the slots of perished clans, the tooltip, the score line and the
 * footer; after that process() runs a clock and lets beat() take one progress entry at a time. A
 * beat raises a region's highlight target or reveals a slot, steps the model and rewrites the
 * score. SagaMap reads the eased highlights back through the view when it draws, so nothing has to
 * be pushed to it. Once the saga is ended or the page left, left_ makes going back do nothing.
 */
#include "game/screens/saga_screen_view.h"

#include <algorithm>

#include "core/commands/mode_commands.h"
#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/stringify.h"
#include "engine/draw_list.h"
#include "engine/text/text_system.h"
#include "engine/text_painter.h"
#include "engine/widgets/panel.h"
#include "game/router.h"
#include "game/screens/saga_map_places.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"
#include "game/world/tile_art.h"

namespace hx::game {

namespace {

constexpr const char* landmark_icon_path = "assets/font/icon_landmark.png";

// Serves both the clan tooltips and the score line: `what` arrives ready to show, as a translated
// region name or a count such as 3/6. Winters and moons each go through tr_n with their own
// number, because 1 winter and 4 moons need different plural forms.
std::string progress_text(const std::string& what, WintersMoons time) {
    TextArgs args;
    args["what"] = what;
    args["winters"] = tr_n("T_UI_N_WINTERS", time.winters, {{"amount", number_text(time.winters)}});
    args["moons"] = tr_n("T_UI_N_MOONS", time.moons, {{"amount", number_text(time.moons)}});
    return tr("T_UI_SAGA_PROGRESS", args);
}

std::string clan_heading(const Clan& clan) {
    return tr(clan.name) + " \u2013 " + tr(clan.nick);
}

// The map of the saga: six region places, lit as their beats come.
class SagaMap : public engine::Panel {
  public:
    explicit SagaMap(const SagaScreenView& view) : view_(view) {
        // The places are used as local coordinates without scaling, here and for the child labels
        // and icons, so the map must keep this size and is centred rather than stretched.
        set_custom_minimum_size(SAGA_MAP_SIZE);
        set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    void draw(engine::DrawList& list) override {
        std::array<float, 6> lit{};
        for (int r = 0; r < 6; ++r) lit[static_cast<std::size_t>(r)] = view_.highlight(r);
        // No seconds are passed, so the sea stands still on this screen and only the shore rings
        // change between draws.
        draw_saga_map(list, size(), lit, art_.get());
        if (!art_) return;
        // The names stand on the tiles: each on a small cloth of the tooltips, as wide as the name.
        engine::TextPainter* painter = engine::text_painter();
        for (int r = 0; r < 6; ++r) {
            const engine::Vec2 c = SAGA_MAP_PLACES[static_cast<std::size_t>(r)];
            // Must match the label's rectangle in the constructor, or cloth and name drift apart.
            // The last place shows the clamp: 900 - 100 = 800 is cut to 792, so its 200 wide label
            // ends at 992, 8 short of the border.
            const float x = std::clamp(c.x - 100, 8.0f, SAGA_MAP_SIZE.x - 208);
            const std::string name = tr(std::string(Config::regions[static_cast<std::size_t>(r)].name));
            // Room for the cloth's carved edge either side of the name, but never past the map.
            const float w = std::min(216.0f, (painter ? painter->measure(name, 24) : 160.0f) + 40);
            // Centred on the label's middle, x + 100. At the widest, 216, a plaque reaches 8 past
            // the label on both sides: with x = 792 it runs from 784 to 1000, exactly the map's
            // edge.
            const engine::Rect plaque{x + 100 - w / 2, c.y - 66, w, 32};
            if (!frames::draw(list, frames::TOOLTIP, plaque, engine::Color::white(), 0.6f))
                list.rect(plaque, palette::paper.with_alpha(0.88f));
        }
    }

  private:
    const SagaScreenView& view_;
    std::unique_ptr<TileArt> art_ =
        ui_context().textures ? std::make_unique<TileArt>(*ui_context().textures) : nullptr;
};

}  // namespace

SagaScreenView::SagaScreenView(ScreenRouter& router) : SagaFlowPage(router, "saga", "T_UI_SAGA") {
    set_process(true);
    model_ = std::make_unique<SagaScreen>(session_.data, session_.logic);
    // The page's own title key stays unless the model brings one.
    if (!model_->title().empty()) heading()->set_key(std::string(model_->title()));

    auto* row = body()->make_child<engine::HBoxContainer>();
    row->set_alignment(engine::BoxAlign::CENTER);
    row->set_separation(48);
    auto* map = row->make_child<SagaMap>(*this);
    map->set_name("map");
    for (int r = 0; r < 6; ++r) {
        const Config::RegionRecord& region = Config::regions[static_cast<std::size_t>(r)];
        const engine::Vec2 c = SAGA_MAP_PLACES[static_cast<std::size_t>(r)];
        auto* name = map->make_child<TrLabel>(std::string(region.name));
        name->set_font_size(24);
        name->set_bold(true);
        name->set_color(palette::brown);
        name->set_align(engine::text::Align::CENTER);
        // Kept inside the map's border; a long name shrinks rather than runs over it.
        name->set_shrink_to_fit(true);
        name->set_rect({std::clamp(c.x - 100, 8.0f, SAGA_MAP_SIZE.x - 208), c.y - 66, 200, 32});
        name->set_mouse_filter(engine::MouseFilter::IGNORE);
        const SagaRegionView& view = model_->regions()[static_cast<std::size_t>(r)];
        // Each region has its name by now; the icons need a highlighted region with a clan known
        // to Config. Skipping here leaves both the clan and the landmark entry at nullptr, so a
        // landmark is not shown without its clan.
        if (!view.highlighted || !view.clan) continue;
        const Clan* clan = Config::clans.at(*view.clan);
        if (clan == nullptr) continue;
        const WintersMoons time = view.time.value_or(WintersMoons{});
        // The tooltip is built later, on focus, so its lambda takes copies of the index and time
        // instead of holding on to the model's region view.
        const int clan_index = *view.clan;
        // Icons are 72 square around the given centre. The clan's spans c.x - 72 to c.x and the
        // landmark's c.x + 4 to c.x + 76, which leaves 4 between them; their top at c.y - 20 is 14
        // below the name's foot.
        clans_[static_cast<std::size_t>(r)] = add_icon(
            map, "clan_" + std::to_string(r), clan->icon, tr(clan->name), {c.x - 36, c.y + 16},
            [clan_index, r, time] {
                const Clan& k = Config::clans[static_cast<std::size_t>(clan_index)];
                const Config::RegionRecord& where = Config::regions[static_cast<std::size_t>(r)];
                return "[center][b]" + clan_heading(k) + "[/b]\n[i]" + progress_text(tr(where.name), time) +
                       "[/i]\n" + Stringify::effects(k.effects) + "[/center]";
            });
        const Artifact* landmark_artifact = region.landmark.effects.artifact();
        if (view.landmark)
            landmarks_[static_cast<std::size_t>(r)] = add_icon(
                map, "landmark_" + std::to_string(r),
                landmark_artifact ? landmark_artifact->icon : std::string(landmark_icon_path),
                tr(region.landmark.name), {c.x + 40, c.y + 16}, [r] {
                    const Config::LandmarkRecord& lm = Config::regions[static_cast<std::size_t>(r)].landmark;
                    const Artifact* artifact = lm.effects.artifact();
                    const EffectRecord* fx = artifact && artifact->effects ? &*artifact->effects : nullptr;
                    return "[center][b]" + tr(lm.name) + "[/b]\n" + Stringify::effects(fx) + "[/center]";
                });
    }

    auto* side = row->make_child<engine::VBoxContainer>();
    side->set_separation(18);
    side->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    auto* perished_heading = side->make_child<TrLabel>("T_UI_PERISHED");
    perished_heading->set_font_size(32);
    perished_heading->set_bold(true);
    perished_heading->set_color(palette::paper);
    perished_heading->set_align(engine::text::Align::CENTER);
    auto* slots = side->make_child<engine::HBoxContainer>();
    slots->set_separation(16);
    slots->set_alignment(engine::BoxAlign::CENTER);
    // Every slot gets its plate, filled or not, so the row shows how many losses the saga allows.
    // Slots past the perished list keep an empty icon and initial and are visible from the start.
    for (int slot = 0; slot < SAGA_FAILURES_TO_LOSE; ++slot) {
        std::string icon, initial;
        if (slot < static_cast<int>(model_->perished().size()))
            if (const Clan* clan = Config::clans.at(model_->perished()[static_cast<std::size_t>(slot)])) {
                icon = clan->icon;
                initial = tr(clan->name).substr(0, 1);
            }
        auto* picture = add_picture(slots, icon, {96, 96});
        if (!picture->texture() && !initial.empty()) {
            auto* letter = picture->make_child<TrLabel>(initial);
            letter->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
            letter->set_font_size(48);
            letter->set_bold(true);
            letter->set_color(palette::heart);
            letter->set_align(engine::text::Align::CENTER);
            letter->set_vertical_align(engine::VerticalAlign::CENTER);
        }
        picture->set_name("perished_" + std::to_string(slot));
        picture->set_draw_callback([](engine::DrawList& list, const engine::Control& c) {
            frames::draw_plate(list, c.local_rect(), palette::wood);
        });
        // A perished clan shows at its beat of the progress sequence.
        if (!icon.empty() || !initial.empty()) picture->set_opacity(0);
        // The position in this vector is the slot number, which beat() reads out of the
        // animation's name, so the order must not change.
        perished_.push_back(picture);
    }
    // The icons above were made before this label exists; that works because their focus handlers
    // look up tooltip_ when they fire, not when they are connected.
    tooltip_ = side->make_child<TrRichLabel>();
    tooltip_->set_name("tooltip");
    tooltip_->set_font_size(26);
    tooltip_->set_color(palette::paper);
    tooltip_->set_autowrap(true);
    // The room is held while the text is empty, so the column does not collapse each time the
    // focus leaves an icon.
    tooltip_->set_custom_minimum_size({560, 260});

    score_ = body()->make_child<TrLabel>(" ");
    score_->set_name("score");
    score_->set_font_size(40);
    score_->set_bold(true);
    score_->set_color(palette::primary);
    score_->set_align(engine::text::Align::CENTER);

    main_button()->set_name("continue");
    main_button()->set_text_key("T_UI_CONTINUE");
    end_ = add_footer_button("end", "T_UI_SAGA_END");
    end_->set_custom_minimum_size({420, 84});
    menu_ = add_footer_button("menu", "T_UI_MENU");
    leaderboard_ = add_footer_button("leaderboard", "T_UI_MONTHLY");
    end_->pressed
        .connect([this] {
            if (!submit(*model_, EndSagaCommand{})) {
                // Reached when submit returns a false value. Both steps are needed: left_ stops
                // on_back(), and the disabled button cannot send the command twice.
                left_ = true;
                end_->disable(true);
            }
        })
        .release();
    menu_->pressed.connect([this] { logic_.open_overlay("menu"); }).release();
    leaderboard_->pressed.connect([this] { logic_.open_overlay("monthly"); }).release();

    // Chosen once for the page's life: a finished saga offers the end button and the leaderboard,
    // a running one everything but the end button.
    const bool over = model_->over();
    end_->set_visible(over);
    main_button()->set_visible(!over);
    back_button()->set_visible(!over);
    menu_->set_visible(!over);
}

UiButton* SagaScreenView::add_icon(engine::Control* map, const std::string& name, const std::string& icon,
                                   const std::string& fallback, engine::Vec2 centre,
                                   std::function<std::string()> tip) {
    auto* b = map->make_child<UiButton>();
    b->set_name(name);
    b->set_rect({centre.x - 36, centre.y - 36, 72, 72});
    auto* picture = add_picture(b, icon, {64, 64});
    // An inset of 4 on each side of the 72 wide button leaves the 64 the picture asked for.
    picture->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 4);
    // Until a picture exists the icon shows the first letter of what it stands for.
    if (!picture->texture() && !fallback.empty()) b->set_text_key(fallback.substr(0, 1));
    // The tooltip shows what the focused icon stands for, by mouse, keys or controller alike.
    b->focus_entered.connect([this, tip = std::move(tip)] { tooltip_->set_builder(tip); }).release();
    // Clearing here means that, when the focus moves between two icons, the old one's exit has to
    // come before the new one's entry for the new text to stay.
    b->focus_exited.connect([this] { tooltip_->set_builder({}); }).release();
    return b;
}

void SagaScreenView::on_ready() {
    SagaFlowPage::on_ready();
    // Comes after the base's own set-up so that the end button has the last word on the focus.
    if (model_->over()) end_->grab_focus();
}

// The main button is hidden once the saga is over, so the focus needs another place to start.
engine::Control* SagaScreenView::first_focus() const {
    return model_->over() ? end_ : SagaFlowPage::first_focus();
}

void SagaScreenView::process(double delta) {
    // The beats keep coming while the page turns in, so the count is up once it has arrived.
    clock_ += delta;
    // Beats fall at 0.6, 1.1, 1.6 seconds and so on. Adding BEAT to the due time, not to the
    // clock, keeps that spacing, and the loop catches up after a slow frame: a first delta of 1.2
    // plays two beats at once.
    while (!model_->progress().empty() && clock_ >= next_beat_) {
        beat();
        next_beat_ += BEAT;
    }
    for (int r = 0; r < 6; ++r) {
        auto& h = highlight_[static_cast<std::size_t>(r)];
        // A full fade takes one BEAT: a delta of 0.1 adds 0.2. The target caps it, so a region
        // whose beat has not come stays at 0.
        h = std::min(highlight_target_[static_cast<std::size_t>(r)], h + static_cast<float>(delta / BEAT));
    }
}

void SagaScreenView::beat() {
    const SagaProgressEntry entry = model_->progress().front();
    int index = -1;
    // "region_3" lights region 3. A name that fits neither pattern, or an index out of range,
    // changes no picture, yet the entry is still stepped past and counted below.
    if (std::sscanf(entry.animation.c_str(), "region_%d", &index) == 1 && index >= 0 && index < 6)
        highlight_target_[static_cast<std::size_t>(index)] = 1;
    else if (std::sscanf(entry.animation.c_str(), "perished_%d", &index) == 1 && index >= 0 &&
             index < static_cast<int>(perished_.size()))
        perished_[static_cast<std::size_t>(index)]->set_opacity(1);
    // Moves the model on before show_score() reads its line; without it the next beat would meet
    // the same entry again.
    model_->progress_step();
    ++beats_;
    show_score();
}

void SagaScreenView::show_score() {
    const SagaScoreLine& line = model_->score_line();
    if (line.blank) {
        score_->set_key(" ");
        return;
    }
    score_->set_key(progress_text(number_text(line.settled) + "/" + number_text(6), line.time));
}

void SagaScreenView::on_main() {
    // A false result from submit locks the page; otherwise the buttons stay usable.
    if (!submit(*model_, SagaContinueCommand{})) disable_navigation();
}

void SagaScreenView::on_back() {
    if (left_) return;
    // The model decides whether the page may be left; until it agrees, a further press asks again.
    if (model_->on_back()) {
        left_ = true;
        disable_navigation();
    }
}

}  // namespace hx::game
