#pragma once
// The living parts of one tile's pictures, drawn over its composed picture: torches and sacred fires,
// smoke, the fisherman's boats, the clan's banner, grazing sheep, waves on the sea, the landmarks'
// geyser and lightning, and the one-shot bursts of construction, fire and harvest. Every motion is a
// function of the paused time (the real seconds of unpaused play), so it all stands still while the
// game is paused; every choice is drawn once from the process-wide random source.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"

namespace hx {
struct GameRecord;
}

namespace hx::engine {
class DrawList;
class Texture;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

// The small pictures of the props, loaded once for the whole map (null headless: flat shapes).
struct PropArt {
    std::shared_ptr<engine::Texture> flame, flame_core, sheep[2], boat, heart;
    std::shared_ptr<engine::Texture> banner;  // the clan's shield, woven into its flag
    std::shared_ptr<engine::Texture> sapling;
    engine::Color tree_tint = engine::Color::white();  // the region's, as on the tiles' trees
    void load(engine::TextureCache& cache, const std::string& banner_key);
};

class TileProps {
  public:
    static constexpr double BURST_SECONDS = 1.1;
    static constexpr int BURST_BITS = 12;
    static constexpr double GEYSER_SECONDS = 3.5;
    static constexpr double FLASH_SECONDS = 0.45;
    static constexpr double REPEAT_MIN = 10, REPEAT_MAX = 20;
    static constexpr int SHEEP_SPOTS = 8;
    static constexpr double SHEEP_FRAME_SECONDS = 0.45;
    static constexpr double HARVEST_SECONDS = 1.6;
    // Below this many device pixels a tile pixel the finest details are left out.
    static constexpr float FAR_SCALE = 0.7f;
    // Young trees among the woodcutter's stumps: each drawn at a share of the tree's drawing.
    static constexpr int SAPLINGS = 2;
    static constexpr float SAPLING_MIN = 0.3f, SAPLING_MAX = 0.6f;
    // The composition whose geyser plays, and the one lightning strikes.
    static constexpr const char* GEYSER_COMPOSITION = "tiles/compositions/landmark_2";
    static constexpr const char* LIGHTNING_COMPOSITION = "tiles/compositions/landmark_6";
    // The sacred sites whose fires burn at the gothi's hof, in the order of its five braziers.
    static constexpr std::array<const char*, 5> SACRED_SITES = {"sacred_grove", "sacred_bog", "sacred_ravine",
                                                                "sacred_meadow", "sacred_lagoon"};

    // The tile's building changed to `key` ("" for none). A new picture picks its variant, lights
    // what it lights and raises a cloud of construction dust, unless it was there from the start.
    void set_building(const std::string& key, const GameRecord* game, double time, bool at_set_up);
    // The producers' props shown on the tile's vacant land (their picture names, in table order).
    void set_vacant(const std::vector<std::string>& props, double time);
    // The composition the tile draws and whether it is explored (waves, geyser, lightning).
    void set_ground(const std::string& composition, int terrain, bool explored, double time);
    // A building of `key` was raised somewhere: the hof lights that site's fire.
    void building_added(const std::string& key);
    // The tile's building burns; the flames stay until its picture is gone.
    void set_burning(bool on);
    // The harvest paid `amount` hearts: that many rise from the tile.
    void harvest(int amount, double time);
    // Starts what is due at `time` (the next geyser, the next flash); drops finished bursts.
    void advance(double time);

    // The pictures the tile composes: the building's own variant, and each vacant prop's.
    std::string building_picture(const std::string& prefab) const;
    std::string vacant_picture(const std::string& prop) const;

    int house_picture() const { return house_picture_; }  // 1 or 2, 0 for no house
    // The house's torches that burn (each house picture has its own of the two).
    std::vector<int> lit_torches() const;
    bool sacred_fire_lit(std::size_t site) const { return (sacred_lit_ >> site) & 1u; }
    int hunter_picture() const { return hunter_picture_; }  // 0 for a, 1 for b, -1 none
    int sheep_shown() const { return sheep_shown_; }
    bool has_saplings() const { return saplings_; }
    float sapling_size(int i) const { return sapling_size_[static_cast<std::size_t>(i)]; }
    // How far the top of sapling `i` leans at `time`, in its drawing's pixels.
    float sapling_sway(int i, double time) const;
    const std::array<int, SHEEP_SPOTS>& sheep_order() const { return sheep_order_; }
    // The frame sheep `i` of those shown is at (it waits up to a second before it starts).
    int sheep_frame(int i, double time) const;
    bool burning() const { return burning_; }
    bool has_boats() const { return boats_; }
    bool has_banner() const { return banner_; }
    bool has_waves() const { return waves_; }
    bool has_geyser() const { return geyser_; }
    bool has_lightning() const { return lightning_; }
    // The geyser plays, or a flash lights the tile, at `time`.
    bool geyser_playing(double time) const;
    bool flashing(double time) const;
    int smoke_spots() const { return static_cast<int>(smoke_.size()); }
    std::size_t bursts() const { return bursts_.size(); }
    int harvest_hearts() const { return harvest_amount_; }
    // Where the harvest's heart `i` is at `time` in the tile's frame, and how opaque; alpha 0 after.
    engine::Vec2 harvest_heart(int i, double time, float* alpha) const;
    // The offset and angle of boat `b` (0..1) and the fullness of its sail, 0..1.
    engine::Vec2 boat_offset(int b, double time) const;
    float sail(int b, double time) const;

    // Over the tile's picture, in the tile's frame.
    void draw(engine::DrawList& list, const PropArt& art, double time);
    // Above every tile (the hearts rise over the rows in front).
    void draw_harvest(engine::DrawList& list, const PropArt& art, double time) const;

  private:
    struct Burst {
        double start = 0;
        std::array<engine::Vec2, BURST_BITS> velocity;
    };
    void add_burst(double time);
    void sprite(engine::DrawList& list, const engine::Texture* tex, engine::Rect box, engine::Color tint);
    void draw_flame(engine::DrawList& list, const PropArt& art, engine::Vec2 foot, float size, double time,
                    float phase);
    void draw_smoke(engine::DrawList& list, const PropArt& art, engine::Vec2 foot, double time, float phase,
                    engine::Color colour, float rise);
    void draw_boats(engine::DrawList& list, const PropArt& art, double time);
    void draw_banner(engine::DrawList& list, const PropArt& art, double time);
    void draw_sheep(engine::DrawList& list, const PropArt& art, double time);
    void draw_waves(engine::DrawList& list, double time);
    void draw_saplings(engine::DrawList& list, const PropArt& art, double time);
    void draw_geyser(engine::DrawList& list, const PropArt& art, double time);
    void draw_lightning(engine::DrawList& list, double time);
    void draw_bursts(engine::DrawList& list, double time);

    std::string building_;
    double built_at_ = 0;
    int house_picture_ = 0;
    int hunter_picture_ = -1;
    unsigned sacred_lit_ = 0;
    bool gothi_ = false;
    bool boats_ = false;
    bool banner_ = false;
    int banner_frame_ = 0;
    bool burning_ = false;
    float phase_ = 0;  // this tile's own offset into the loops, so neighbours do not move as one
    std::vector<engine::Vec2> smoke_;
    // Sheep: the eight spots shuffled, the first `sheep_shown_` of them grazing.
    bool pasture_ = false;
    int sheep_shown_ = 0;
    std::array<int, SHEEP_SPOTS> sheep_order_{};
    std::array<float, SHEEP_SPOTS> sheep_wait_{};
    std::array<int, SHEEP_SPOTS> sheep_first_{};
    double sheep_since_ = 0;
    bool saplings_ = false;
    std::array<float, SAPLINGS> sapling_size_{};
    std::array<float, SAPLINGS> sapling_phase_{};
    bool waves_ = false;
    std::array<engine::Vec2, 3> wave_spots_{};
    bool geyser_ = false;
    double geyser_start_ = -1, geyser_next_ = 0;
    bool lightning_ = false;
    double flash_start_ = -1, flash_next_ = 0;
    std::array<engine::Vec2, 7> bolt_{};
    std::vector<Burst> bursts_;
    double harvest_start_ = -1;
    int harvest_amount_ = 0;
    std::uint32_t harvest_seed_ = 0;
    std::vector<engine::Vertex> scratch_;
    bool far_ = false;
};

}  // namespace hx::game
