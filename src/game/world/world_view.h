#pragma once
// The settlement's map on screen: one tile view per tile record, kept in step as the map grows and
// drawn back to front by row so props overlap the rows behind; the first rings appear one by one;
// the camera and its limits; the keyboard and controller moves between neighbouring tiles; the
// cluster outlines of the focused tile; the season's snow; the camera's flights to what matters; and
// the world view's tutorial steps. The rules live in the core game screen; this only draws and asks.
#include <memory>
#include <optional>
#include <vector>

#include "core/model/cube.h"
#include "core/model/ordered_map.h"
#include "core/signal.h"
#include "engine/control.h"
#include "engine/retained_layer.h"
#include "game/world/ambience.h"
#include "game/world/tile_view.h"
#include "game/world/weather.h"

namespace hx {
class Session;
}

namespace hx::engine {
class Particles;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

class MapCamera;
class Backdrop;
class Controls;

class WorldView : public engine::Control {
  public:
    static constexpr double FOCUS_REPEAT_MS = 200;
    static constexpr float PAN_PER_STEP = 10;  // pixels per 1/60 s at full pan input
    static constexpr float LIMIT_MARGIN_X = 16 * 256;
    static constexpr float LIMIT_MARGIN_Y = 10 * 208;
    // The snow's source: this far above the view's middle and this far to either side, in screen
    // pixels (world pixels times the zoom).
    static constexpr float SNOW_ABOVE = 450;
    static constexpr float SNOW_HALF_WIDTH = 700;
    // Frames the zoom must hold before the tiles' pictures are made for it.
    static constexpr int ZOOM_REST_FRAMES = 12;

    // Null textures: flat hexes (headless). Null controls: the keyboard scheme.
    WorldView(Session& session, engine::TextureCache* textures, Controls* controls);
    ~WorldView() override;

    MapCamera& camera() const { return *camera_; }
    engine::Control& tile_layer() const { return *tile_layer_; }
    // Views in creation order.
    const OrderedMap<Cube, TileView*>& tiles() const { return tiles_; }
    TileView* tile(const Cube& v) const;
    // Every tile record has its view (the starting rings have all appeared).
    bool all_appeared() const;
    // Skips the appearance delays (benchmarks, screenshots).
    void appear_now();
    // Smallest and largest tile positions seen so far.
    engine::Rect limit_box() const;
    float winter_look() const { return context_ ? context_->winter_look : 0; }
    bool focus_processing() const { return focus_processing_; }
    bool camera_processing() const { return camera_processing_; }
    bool snow_falling() const { return snow_falling_; }
    engine::Particles& snow() const { return *snow_; }
    Weather& weather() const { return *weather_; }
    const AmbientSpawner& spawner() const { return spawner_; }
    BirdLayer& birds() const { return *birds_; }
    const StarField& stars() const { return stars_; }
    const Backdrop& backdrop() const { return *backdrop_; }
    // The far sea, the backdrop and the tiles are one kept layer: what stands still is drawn once.
    const engine::RetainedLayer& kept_layer() const { return kept_; }

    // Moves the focus one step the way the input points (x right, y down), as the arrows do.
    void move_focus(engine::Vec2 direction);
    // Outlines what belongs with the tile at v (neighbouring sacred sites, other houses, vacant land).
    void show_cluster(const Cube& v);
    void clear_cluster();
    void refresh_landmark_highlight();

    void process(double delta) override;
    void draw(engine::DrawList& list) override;
    void input(engine::InputEvent& event) override;

  protected:
    void on_ready() override;

  private:
    void build_context();
    void queue_missing_tiles();
    void queue_start_sequence();
    TileView* create_tile(const Cube& v);
    void insert_by_row(TileView* view);
    void widen_limits(engine::Vec2 position);
    void update_season(double progress);
    void ambient_tick(double paused_time);
    void set_weather_paused(bool paused);
    static void set_up_snow(engine::Particles& snow);
    void keys(double delta);
    void on_overlay_closed();
    void tutorial_step();
    void on_tile_explored();
    bool build_overlay_open() const;

    Session& session_;
    engine::TextureCache* textures_;
    Controls* controls_;
    std::unique_ptr<TileArt> art_;
    std::unique_ptr<TileContext> context_;
    MapCamera* camera_ = nullptr;
    engine::Control* tile_layer_ = nullptr;
    engine::RetainedLayer kept_;
    Backdrop* backdrop_ = nullptr;
    engine::Particles* snow_ = nullptr;
    Weather* weather_ = nullptr;
    BirdLayer* birds_ = nullptr;
    AmbientSpawner spawner_;
    StarField stars_;
    OrderedMap<Cube, TileView*> tiles_;
    // Tiles still to appear, each after the delay before it.
    struct Pending {
        Cube v;
        double delay;
    };
    std::vector<Pending> pending_;
    double wait_ = 0;
    double delay_ = 0.1;
    std::optional<engine::Rect> box_;
    double clock_ms_ = 0;
    double last_focus_move_ms_ = 0;
    bool focus_processing_ = true;
    bool camera_processing_ = true;
    bool snow_falling_ = false;
    float last_zoom_ = 0;
    int rested_frames_ = 0;
    bool tutorial_listening_ = false;
    bool settled_after_unique_ = false;
    std::optional<Cube> fire_;
    std::vector<Connection> connections_;
};

}  // namespace hx::game
