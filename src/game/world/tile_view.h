#pragma once
// One tile on the map: its composition's layers tinted by the region, the building's picture, the
// fog and the aurora of unexplored land, the ring of the action under way, the yield and the harvest,
// the quality, vacant and warning marks, floating texts and the focus ring. Every decision is the
// tile actions'; the view reads the tile record when it draws and calls TileActions::activate.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model/cube.h"
#include "core/world/tile_actions.h"
#include "engine/control.h"
#include "game/world/tile_art.h"
#include "game/world/tile_props.h"

namespace hx {
class Data;
class Logic;
class TileActions;
struct TileRecord;
}  // namespace hx

namespace hx::engine {
class Texture;
class TextureCache;
}  // namespace hx::engine

namespace hx::game {

class AuroraPicture;
class MapCamera;

// The small pictures tiles draw over their art, loaded once for the whole map (null headless).
struct TileIcons {
    std::shared_ptr<engine::Texture> homestead, explore, build, cancel, fire;
    std::shared_ptr<engine::Texture> dot, dot_filled, heart, quality, landmark, notice;
    std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> buildings;  // by building key
    void load(engine::TextureCache& cache);
};

// What every tile of one map shares, owned by the world view.
struct TileContext {
    Data& data;
    Logic& logic;
    TileActions& actions;
    engine::TextureCache* textures = nullptr;  // null headless: tiles draw flat hexes
    MapCamera* camera = nullptr;
    TileArt* art = nullptr;  // the composed pictures, with textures
    TileTints tints;         // the region's land, tree and sea
    float winter_look = 0;   // opacity of the snow layers and of the winter tint, 0..1
    engine::Color winter_tint = engine::Color::white().with_alpha(0);  // the tint at full strength
    double time = 0;           // real seconds of unpaused play: the aurora's and every prop's clock
    double year_progress = 0;  // for each snow layer's own opacity
    int turn = 0;
    TileIcons icons;
    PropArt props;
    bool zoom_rested = false;  // the zoom has not changed for a moment
};

class TileView : public engine::Control {
  public:
    static constexpr float WIDTH = 256;
    static constexpr float HEIGHT = 208;
    // The layer pictures reach 96 px above the tile box, where props rise over the row behind.
    static constexpr float ART_TOP = -96;
    static constexpr float ART_HEIGHT = 304;
    static constexpr double POP_SECONDS = 1.6;
    static constexpr int POP_SIZE = 26;

    TileView(TileContext& context, const Cube& v);
    ~TileView() override;

    const Cube& vector() const { return vector_; }
    // The record, looked up anew (the world's storage moves as the map grows); null if gone.
    const TileRecord* record() const;
    // The composition drawn: landmark, curiosity or terrain variation.
    std::string composition() const;
    // The same, in the content tables' own text.
    std::string_view composition_view() const;

    bool has_aurora() const;
    void set_landmark_icon(bool on) { landmark_icon_ = on; }
    bool landmark_icon() const { return landmark_icon_; }
    void toggle_cluster(bool on) { cluster_ = on; }
    bool cluster() const { return cluster_; }

    // Floating texts still on show, newest last.
    struct Pop {
        std::string text;
        engine::Color color;
        double age = 0;
    };
    const std::vector<Pop>& pops() const { return pops_; }
    void pop(std::string text, engine::Color color);
    // A refusal of TileActions: the key's text.
    void notice(const std::string& key);
    // The harvest paid this tile's gain: as many hearts rise from the tile.
    void harvested();
    // A building of `key` was raised somewhere in the settlement.
    void building_added(const std::string& key) { props_.building_added(key); }
    // The producers counting this tile as vacant land changed.
    void refresh_vacant();
    const TileProps& props() const { return props_; }
    // The yield hearts shown, and their row's scale of emphasis now (1 at rest).
    int yield_hearts() const { return hearts_; }
    float hearts_scale() const;
    static constexpr double HEARTS_POP_SECONDS = 0.3;
    static constexpr int HEARTS_PER_ROW = 12;

    // Accept on this tile, through the tile actions.
    void activate();

    // The tile's own animations, queued as the record changes: "appear" (it grows in), "explore"
    // (the fog lifts), "focus"/"select" (it rises), "click" (a short press), "toggle_overlays" (the
    // marks fade in). Seconds each lasts:
    static constexpr double APPEAR_SECONDS = 0.35;
    static constexpr double EXPLORE_SECONDS = 0.6;
    static constexpr double CLICK_SECONDS = 0.16;
    static constexpr double LIFT_SECONDS = 0.12;
    static constexpr double OVERLAYS_SECONDS = 0.25;
    static constexpr float FOCUS_LIFT = 6;
    static constexpr float SELECT_LIFT = 12;
    // Scale of the picture around the tile's centre, and how far it is raised, at this moment.
    float anim_scale() const;
    float lift() const { return lift_; }
    // 0..1: how much of the fog is still on a freshly explored tile (1 while unexplored).
    float fog_left() const;
    // 0..1: the marks' opacity as they fade in with the tile overlays.
    float marks_opacity() const;
    // Every animation at its end at once.
    void finish_animations();
    // The marks this tile shows now, for tests and the draw.
    std::vector<std::string> vacant_marks() const;
    // The vacant-land props this tile grows (the producers' pictures), in the buildings table's order.
    std::vector<std::string> vacant_props() const;
    bool disabled_mark() const;
    bool quality_mark() const;
    // The name panel's text, or "" while the tile overlays are off.
    const std::string& name_panel() const;
    // Where a name panel stands in the tile and the size its text is set at: a long name is set
    // smaller, so two panels in a row never run into each other. An empty box when nothing draws.
    struct NameLayout {
        engine::Rect box;
        engine::Vec2 text_at;
        int size = 0;
    };
    static constexpr int NAME_SIZE = 20;
    // The name's board at this share of its carved edges, so they suit a one-line panel.
    static constexpr float NAME_BOARD_SCALE = 0.45f;
    static constexpr int NAME_MIN_SIZE = 14;
    static constexpr float NAME_ROOM = WIDTH - 8;  // a gap between the panels of two tiles in a row
    static NameLayout name_layout(const std::string& name, bool homestead);
    // The language changed: the name panel is translated again when next shown.
    void retranslate();
    // The homestead's four completion dots: how many are filled; -1 where none are shown.
    int completion_dots() const;

    void process(double delta) override;
    // The picture, its aurora and its outlines, in the tile pass (back to front by row).
    void draw(engine::DrawList& list) override;
    // The marks, name panel, ring, icons and floating texts, drawn after every tile so that the
    // rows in front never cover them. The list's transform is the tile's.
    void draw_labels(engine::DrawList& list) const;
    void gui_input(engine::InputEvent& event) override;
    bool has_point(engine::Vec2 local) const override;

  protected:
    void on_mouse_enter() override;
    void on_mouse_exit() override { pointer_inside_ = false; }

  private:
    const engine::Texture* layer(const std::string& composition, const char* name) const;
    static bool outside_view(const engine::DrawList& list);
    void draw_tile(engine::DrawList& list, const TileRecord& t, float screen_scale);
    // The tile's picture for its size on screen: made for that size once the zoom rests, else the
    // nearest zoom step's.
    TilePicture picture(const std::string& composition, const std::string& prefab, engine::Color fog,
                        float screen_scale) const;
    void draw_layers(engine::DrawList& list, const std::string& composition, engine::Color fog) const;
    void draw_marks(engine::DrawList& list, const TileRecord& t) const;
    void draw_ring(engine::DrawList& list, const TileRecord& t) const;
    void draw_aurora(engine::DrawList& list);
    void draw_texts(engine::DrawList& list, const TileRecord& t) const;
    void draw_icons(engine::DrawList& list) const;
    void draw_name(engine::DrawList& list) const;
    void draw_hearts(engine::DrawList& list, const TileRecord& t) const;
    void follow_record(const TileRecord& t);
    // The producers counting this tile as vacant land, one bit per index of the buildings table,
    // only those with a vacant-land picture.
    std::uint64_t vacant_props_mask() const;
    // Calls `visit` with the building key of each neighbouring producer counting this tile as vacant.
    template <class Visit>
    void each_vacant_mark(Visit&& visit) const;
    // Names the tile's one picture anew when what it is made of changed.
    void refresh_picture_name(const TileRecord& t);
    // The tile's composed picture, kept from the last frame while nothing it is made of changed.
    TilePicture tile_picture(engine::Color fog, float screen_scale);

    TileContext& context_;
    Cube vector_;
    // What the tile's picture is made of, and its name as the art takes it: built only on a change,
    // so a frame that changes nothing on the map builds no names.
    struct PictureName {
        bool known = false;
        std::string_view composition, prefab;
        int house = 0, hunter = -1;
        std::uint64_t vacant = 0;
        std::string composition_text, joined;
        std::vector<const SnowLayout*> layouts;
    };
    PictureName picture_name_;
    // The picture last drawn and what it was asked for with.
    struct KeptPicture {
        float step = 0, exact = 0;
        bool fogged = false;
        std::vector<int> levels;
        TilePicture picture;
    };
    KeptPicture kept_picture_;
    std::vector<int> levels_now_;
    bool pointer_inside_ = false;
    bool cluster_ = false;
    bool landmark_icon_ = false;
    float aurora_phase_ = 0;
    int aurora_seed_[2] = {0, 0};
    std::unique_ptr<AuroraPicture> aurora_;  // with textures: the veils painted
    std::vector<Pop> pops_;
    TileProps props_;
    int hearts_ = -1;  // negative until set up
    double hearts_pop_ = -1;
    int home_level_ = -1;
    std::string home_key_;
    // The name panel's text is made again only when what it names changed.
    struct NameKey {
        int state = -1, unique = 0, status = 0, level = -1;
        std::string building;
        bool operator==(const NameKey&) const = default;
    };
    mutable NameKey name_key_;
    mutable TileActions::NamePanel name_keys_;
    mutable std::string name_;  // name_keys_ in the language of the last switch

    // Animations: seconds since each started; negative when not running.
    double appear_t_ = -1;
    double explore_t_ = -1;
    double click_t_ = -1;
    double overlays_t_ = -1;
    float lift_ = 0;
    int last_state_ = -1;
    bool last_overlays_ = true;
    float lift_target() const;
    // The frame the animations give the tile's drawing: scaled around its centre and raised.
    engine::Transform2D anim_transform() const;
};

// Where the progress ring marks the moons of an action of `time_total` game seconds: degrees
// clockwise from the top, one notch a whole moon; none for an action of one moon or less.
std::vector<double> ring_notch_angles(double time_total);

// The six corners of the squashed hexagon in the tile box, clockwise from the top.
const std::vector<engine::Vec2>& tile_hexagon();

// The name panel in the current language: "Woodland – Woodcutter"; "" for none.
std::string name_panel_text(const TileActions::NamePanel& panel);

}  // namespace hx::game
