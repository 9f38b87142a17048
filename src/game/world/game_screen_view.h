#pragma once
// The settlement on screen: the world view at the bottom, the bars above it, and the settlement's own
// overlays on top, built from the core's overlay requests; the year banner after each winter.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/node.h"
#include "game/overlay_view.h"
#include "game/screen.h"
#include "game/view_table.h"

namespace hx::engine {
class Label;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

class WorldView;

// The new-year banner: the year and the coming winter's toll; shows itself, then goes.
class YearBanner : public engine::Control {
  public:
    static constexpr double SECONDS = 3.0;
    YearBanner(int year, int toll_min, int toll_max, float top_inset);
    const std::string& year_text() const { return year_text_; }
    const std::string& toll_text() const { return toll_text_; }
    void process(double delta) override;
    void draw(engine::DrawList& list) override;

  private:
    std::string year_text_;
    std::string toll_text_;
    double age_ = 0;
};

class GameScreenView : public Screen {
  public:
    using Json = nlohmann::ordered_json;

    // The overlays this screen builds instead of the router: those the page table places over the map.
    static bool is_settlement_overlay(const std::string& key);

    // Null textures: flat hexes, as the headless tests draw them.
    GameScreenView(ScreenRouter& router, engine::TextureCache* textures);
    ~GameScreenView() override;

    WorldView* world() const { return world_; }
    engine::Control* bars_layer() const { return bars_; }
    engine::Control* overlay_layer() const { return overlays_; }
    std::vector<OverlayView*> overlays() const;
    YearBanner* year_banner() const;

    void process(double delta) override;

  protected:
    void on_ready() override;

  private:
    void sync_overlays();
    void on_season_changed(int previous);

    WorldView* world_ = nullptr;
    engine::Control* bars_ = nullptr;
    engine::Control* overlays_ = nullptr;
    struct Entry {
        std::string key;
        engine::Ref<OverlayView> view;
    };
    std::vector<Entry> entries_;
    std::vector<Connection> connections_;
};

}  // namespace hx::game
