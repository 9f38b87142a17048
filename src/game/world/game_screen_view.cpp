#include "game/world/game_screen_view.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/config/enums.h"
#include "core/screens/page_table.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "engine/text_painter.h"
#include "game/bars/settlement_bars.h"
#include "game/router.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/world/world_view.h"

namespace hx::game {

bool GameScreenView::is_settlement_overlay(const std::string& key) {
    const PageEntry* page = find_overlay_page(key);
    return page != nullptr && page->place == OverlayPlace::SETTLEMENT;
}

YearBanner::YearBanner(int year, int toll_min, int toll_max, float top_inset) {
    set_name("year");
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_anchors(0.5f, 0, 0.5f, 0);
    set_offsets(-360, 120 + top_inset, 360, 300 + top_inset);
    set_process(true);
    year_text_ = tr("T_UI_YEAR_N", {{"number", number_text(year)}});
    toll_text_ = number_text(toll_min) + "\u2013" + number_text(toll_max);
    set_opacity(0);
}

void YearBanner::process(double delta) {
    age_ += delta;
    // In over a third of a second, held, out over the last half second; then it is gone.
    float a = static_cast<float>(std::min({age_ / 0.35, 1.0, (SECONDS - age_) / 0.5}));
    set_opacity(std::clamp(a, 0.0f, 1.0f));
    if (age_ >= SECONDS && !is_queued_for_deletion()) queue_free();
}

void YearBanner::draw(engine::DrawList& list) {
    const engine::Rect r = local_rect();
    // The dark board of the leaderboards: its amber heading and light figures are measured on it.
    frames::draw_board(list, r);
    engine::TextPainter* painter = engine::text_painter();
    if (painter == nullptr) return;
    float w = painter->measure(year_text_, 64);
    painter->draw(list, {(r.w - w) / 2, 20}, year_text_, 64, palette::primary);
    w = painter->measure(toll_text_, 40);
    painter->draw(list, {(r.w - w) / 2, 110}, toll_text_, 40, palette::paper);
}

GameScreenView::GameScreenView(ScreenRouter& router, engine::TextureCache* textures)
    : Screen(router, "game") {
    set_name("game");
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
    world_ = make_child<WorldView>(session_, textures, router.controls());
    bars_ = make_child<engine::Control>();
    bars_->set_name("bars");
    bars_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    bars_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // The bars' tooltips stay under the settlement's overlays.
    bars_->set_top_layer(true);
    attach_settlement_bars(bars_, session_);
    overlays_ = make_child<engine::Control>();
    overlays_->set_name("overlays");
    overlays_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    overlays_->set_mouse_filter(engine::MouseFilter::IGNORE);
}

GameScreenView::~GameScreenView() = default;

void GameScreenView::on_ready() {
    Screen::on_ready();
    connections_.push_back(logic_.overlay_opened.connect([this](const std::string& key, const Json&) {
        if (is_settlement_overlay(key)) sync_overlays();
    }));
    connections_.push_back(
        logic_.season_changed.connect([this](int previous) { on_season_changed(previous); }));
    sync_overlays();
}

std::vector<OverlayView*> GameScreenView::overlays() const {
    std::vector<OverlayView*> out;
    for (const auto& e : entries_)
        if (OverlayView* v = e.view.get()) out.push_back(v);
    return out;
}

YearBanner* GameScreenView::year_banner() const {
    for (std::size_t i = 0; i < overlays_->child_count(); ++i)
        if (auto* b = dynamic_cast<YearBanner*>(overlays_->child(i)); b && !b->is_queued_for_deletion())
            return b;
    return nullptr;
}

void GameScreenView::process(double delta) {
    (void)delta;
    sync_overlays();
}

void GameScreenView::sync_overlays() {
    // The views follow the core's settlement overlays, bottom to top; one closed elsewhere goes.
    // Copies: building a view can open another overlay, which may move the core's list.
    std::vector<Router::Overlay> wanted;
    for (const auto& o : session_.router.overlays())
        if (is_settlement_overlay(o.key)) wanted.push_back(o);
    std::vector<Entry> kept;
    std::vector<std::string> unviewed;
    std::size_t j = 0;
    for (auto& e : entries_) {
        OverlayView* view = e.view.get();
        if (view == nullptr) continue;
        // A panel whose model already took it out of the core (the winter's continue) plays its
        // hiding to the end and gives the focus back.
        if (view->closing()) {
            kept.push_back(e);
            continue;
        }
        if (j < wanted.size() && wanted[j].key == e.key) {
            kept.push_back(e);
            ++j;
            continue;
        }
        if (!view->is_queued_for_deletion()) view->queue_free();
    }
    for (; j < wanted.size(); ++j) {
        const std::string& key = wanted[j].key;
        const Json& params = wanted[j].params;
        const OverlayEntry* found = find_overlay(key);
        std::unique_ptr<OverlayView> made =
            found != nullptr && found->make ? found->make(router_, params) : nullptr;
        if (!made) {
            // No view would ever close it, and its layer would hold the clock for good.
            std::fprintf(stderr, "no panel for the overlay %s\n", key.c_str());
            unviewed.push_back(key);
            continue;
        }
        OverlayView* view = overlays_->add_child(std::move(made));
        kept.push_back({key, view});
    }
    entries_ = std::move(kept);
    for (const std::string& key : unviewed) session_.router.close(key);
}

void GameScreenView::on_season_changed(int previous) {
    const GameRecord* game = session_.data.game();
    if (previous != WINTER || game == nullptr) return;
    // Right after the toll: the year that begins and what its winter may take. It asks no layer of
    // Logic, so the clock runs on under it.
    const float top = tree() != nullptr ? tree()->safe_area_top() : 0.0f;
    overlays_->make_child<YearBanner>(game->turn / 12 + 1, static_cast<int>(game->winter.min),
                                      static_cast<int>(game->winter.max), top);
}

}  // namespace hx::game
