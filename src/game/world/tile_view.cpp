/*
 * Shows one hexagonal tile of the map and turns input on it into the tile's activation command.
 * The view holds no game state of its own: it looks its record up by its cube coordinate, and
 * process() compares that record with what it saw last, starts the short animations and passes
 * changes on to the tile's props. draw() settles the name of the tile's picture, takes that
 * picture from the art (or falls back to single layers, then flat shapes) and lays moving props,
 * aurora and rings over it. draw_labels() is a separate pass for marks, name, status ring and
 * texts under the same animated transform. The animation timers share one convention: a negative
 * value means at rest, and zero starts them.
 */
#include "game/world/tile_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/commands/tile_commands.h"
#include "core/config/buildings.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"
#include "core/rng.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "core/world/tile_actions.h"
#include "engine/draw_list.h"
#include "engine/easing.h"
#include "engine/text_painter.h"
#include "engine/texture_cache.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"
#include "game/world/aurora.h"
#include "game/world/map_camera.h"

namespace hx::game {

using engine::Color;
using engine::DrawList;
using engine::Rect;
using engine::Vec2;

namespace {

// Flat colours for a tile whose pictures are missing (headless, or art still to come).
Color terrain_colour(int terrain) {
    // A terrain not listed here still gets a neutral sand colour, so the flat hexagon can be drawn
    // for any value.
    switch (terrain) {
        case TERRAIN_GRASSLAND:
            return Color::hex("#e8d37d");
        case TERRAIN_WOODLAND:
            return Color::hex("#9aab81");
        case TERRAIN_HIGHLAND:
            return Color::hex("#a49b9b");
        case TERRAIN_SEA:
            return Color::hex("#83acc2");
        case TERRAIN_BOG:
            return Color::hex("#ddac81");
        case TERRAIN_GLACIER:
            return Color::hex("#d8e5e6");
        default:
            return Color::hex("#c8b48a");
    }
}

// Multiplied into a picture's colours; the clear look is plain white, which changes nothing, so
// one code path serves both.
constexpr Color fog_tint = TileArt::FOG;
const Color snow_white = Color::hex("#f4f6f7");

[[maybe_unused]] Color region_tint(const Data& data, std::string_view Config::RegionRecord::*field) {
    const GameRecord* game = data.game();
    const Config::RegionRecord* region = game ? Config::region_of(game->region) : nullptr;
    if (region == nullptr) return Color::white();
    std::string text(region->*field);
    return Color::hex(text.c_str());
}

// Moves each corner towards the box's centre. In a box of 256 by 208 with shrink 0.9, the corner
// (256, 52) lands on (243.2, 57.2). The rings in draw_tile use different shares so that they lie
// inside each other.
std::vector<Vec2> hex_scaled(float shrink) {
    std::vector<Vec2> out;
    const Vec2 c{TileView::WIDTH / 2, TileView::HEIGHT / 2};
    for (Vec2 p : tile_hexagon()) out.push_back(c + (p - c) * shrink);
    return out;
}

void outline(DrawList& list, const std::vector<Vec2>& pts, Color colour, float width) {
    // The remainder joins the last corner back to the first, which closes the shape; an empty list
    // draws nothing.
    for (std::size_t i = 0; i < pts.size(); ++i) list.line(pts[i], pts[(i + 1) % pts.size()], colour, width);
}

// A ring segment from angle a0 to a1 (radians, clockwise from the top) as one fan of quads.
void arc(DrawList& list, Vec2 c, float r0, float r1, double a0, double a1, Color colour) {
    // Each step spans at most 0.2 radians, so the curve looks round: a full turn gives 31 + 1 = 32
    // steps. Even a sliver gets two.
    const int steps = std::max(2, static_cast<int>(std::abs(a1 - a0) / 0.2) + 1);
    std::vector<engine::Vertex> v;
    v.reserve(static_cast<std::size_t>(steps) * 6);
    auto at = [&](double a, float r) {
        // Sine for x and minus cosine for y put angle 0 at the top and, with y growing downwards,
        // turn clockwise: a quarter turn gives (c.x + r, c.y).
        return Vec2{c.x + r * float(std::sin(a)), c.y - r * float(std::cos(a))};
    };
    for (int i = 0; i < steps; ++i) {
        double s = a0 + (a1 - a0) * i / steps, e = a0 + (a1 - a0) * (i + 1) / steps;
        // The four corners run round the quad, inner and outer edge at the start, then outer and
        // inner at the end, so the triangles 0-1-2 and 0-2-3 share a diagonal and cover it without
        // overlap.
        Vec2 p[4] = {at(s, r0), at(s, r1), at(e, r1), at(e, r0)};
        for (int k : {0, 1, 2, 0, 2, 3}) v.push_back({p[k], colour, {}});
    }
    // In the tile's own frame: the list applies its transform and tint to raw triangles.
    list.geometry(nullptr, v);
}

void text(DrawList& list, Vec2 centre_top, const std::string& s, int size, Color colour) {
    engine::TextPainter* painter = engine::text_painter();
    // Without a painter there is nothing to measure or draw with, so texts vanish quietly and
    // callers need no test of their own.
    if (painter == nullptr || s.empty()) return;
    float w = painter->measure(s, size);
    painter->draw(list, {centre_top.x - w / 2, centre_top.y}, s, size, colour);
}

// An icon if it loaded, else the flat shape that stands in for it headless.
template <class Fallback>
void icon_or(DrawList& list, const std::shared_ptr<engine::Texture>& icon, const Rect& box, Color tint,
             Fallback&& fallback) {
    // The fallback is a callable, so its flat shape is only built when the picture is absent.
    if (icon)
        list.texture(icon.get(), box, tint);
    else
        fallback();
}

// Returns the address of the slot, not the picture. Null means the action has no icon, and a slot
// can itself be empty when its picture did not load, so callers test both the pointer and what it
// points to.
const std::shared_ptr<engine::Texture>* tile_icon(const TileIcons& icons, TileActions::TileIcon which) {
    using I = TileActions::TileIcon;
    switch (which) {
        case I::HOMESTEAD:
            return &icons.homestead;
        case I::EXPLORE:
            return &icons.explore;
        case I::BUILD:
            return &icons.build;
        case I::CANCEL:
            return &icons.cancel;
        case I::FIRE:
            return &icons.fire;
        default:
            return nullptr;
    }
}

}  // namespace

void TileIcons::load(engine::TextureCache& cache) {
    homestead = cache.get("assets/icons_tile/homestead.png");
    explore = cache.get("assets/icons_tile/explore.png");
    build = cache.get("assets/icons_tile/build.png");
    cancel = cache.get("assets/icons_tile/cancel.png");
    fire = cache.get("assets/icons_tile/fire.png");
    dot = cache.get("assets/icons_tile/dot.png");
    dot_filled = cache.get("assets/icons_tile/dot_filled.png");
    heart = cache.get("assets/icons/icon_heart.png");
    quality = cache.get("assets/icons_tile/quality.png");
    landmark = cache.get("assets/icons_tile/landmark.png");
    notice = cache.get("assets/icons_tile/notice.png");
    // A building without an icon path gets no entry at all. draw_marks therefore searches with
    // find() and draws a plain square both for a missing key and for an empty picture.
    for (const Config::BuildingRecord& b : Config::buildings)
        if (!b.icon.empty()) buildings[std::string(b.key)] = cache.get(std::string(b.icon));
}

// Gives the angles, in degrees clockwise from the top, at which draw_ring cuts the status ring
// into turns. Three whole turns give a step of 360 / 3 = 120 and notches at 120, 240 and 360.
std::vector<double> ring_notch_angles(double time_total) {
    std::vector<double> out;
    const double split = time_total / Config::time_per_turn;
    // One turn or less needs no notch. The test also keeps `full` at 1 or more, so neither the
    // remainder nor the division below meets a zero.
    if (!(split > 1)) return out;
    const int full = static_cast<int>(std::floor(split));
    const double rest = std::fmod(split, full);
    // For 2.5 turns the rounded-up count is 3 and the step starts at 120; the part turn of 0.5
    // then adds 120 * 0.5 / 2 = 30, so the notches fall at 150 and 300.
    double step = 360.0 / std::ceil(split);
    // A part moon at the end widens the gaps so the last notch still closes the ring.
    step += step * rest / full;
    for (int n = 1; n <= full; ++n) out.push_back(n * step);
    return out;
}

const std::vector<Vec2>& tile_hexagon() {
    // Corners in the tile's own frame, clockwise from the top. They are built once and shared by
    // reference; has_point() repeats the same slant of 52 as a formula, so the two must change
    // together.
    static const std::vector<Vec2> hex{{128, 0}, {256, 52}, {256, 156}, {128, 208}, {0, 156}, {0, 52}};
    return hex;
}

TileView::TileView(TileContext& context, const Cube& v) : context_(context), vector_(v) {
    set_name("tile " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z));
    set_focus_mode(engine::FocusMode::ALL);
    // Pointer moves it does not use go on to the camera behind it.
    set_mouse_filter(engine::MouseFilter::PASS);
    // The grid's position comes in the core's own vector type, hence the explicit namespace and
    // the conversion to the engine's floats.
    hx::Vec2 p = Hex::grid_to_global(v);
    set_position({static_cast<float>(p.x), static_cast<float>(p.y)});
    set_size({WIDTH, HEIGHT});
    set_process(true);
    // The aurora starts somewhere in its loop, each layer with its own pattern.
    Rng& rng = process_rng();
    aurora_phase_ = static_cast<float>(rng.randi_range(0, 4));
    aurora_seed_[0] = rng.randi_range(0, 49);
    aurora_seed_[1] = rng.randi_range(0, 49);
    // The homestead is there from the start; every other tile grows in.
    if (v != Cube{0, 0, 0}) appear_t_ = 0;
    // Both remembered values start from the present state, so the first process() sees no change:
    // a tile explored earlier plays no clearing fog, and marks already switched on do not fade in.
    if (const TileRecord* t = record()) last_state_ = t->state;
    last_overlays_ = context_.logic.is_tile_overlay_visible();
}

TileView::~TileView() = default;

// Looked up anew at each call, so the view follows whatever game the data holds now. Null without
// a game or when the world has no such tile; callers must test it.
const TileRecord* TileView::record() const {
    const GameRecord* game = context_.data.game();
    return game ? game->world.find(vector_) : nullptr;
}

std::string TileView::composition() const {
    return std::string(composition_view());
}

// The special looks come first: the region's landmark, then a curiosity by its index, then the
// plain variation of the terrain. A lookup that finds nothing falls through to the next test, so a
// tile with a record still ends at its terrain. Returning a view lets the drawing compare names
// without building a string.
std::string_view TileView::composition_view() const {
    const TileRecord* t = record();
    if (t == nullptr) return {};
    if (t->unique == UNIQUE_LANDMARK) {
        // The record was found in this game, so the game cannot be null here.
        const GameRecord* game = context_.data.game();
        if (const Config::RegionRecord* r = Config::region_of(game->region)) return r->landmark.composition;
    }
    if (t->unique >= 0) {
        if (const Curiosity* c = Config::curiosities.at(t->unique)) return c->composition;
    }
    return Config::terrain_variation(t->terrain, t->variation);
}

bool TileView::has_aurora() const {
    const TileRecord* t = record();
    // The veils hang only over unexplored land that holds something special, and go once the tile
    // is explored.
    return t != nullptr && t->state == STATE_UNEXPLORED && t->unique != UNIQUE_NONE;
}

void TileView::pop(std::string s, Color colour) {
    // The note starts at age 0; process() ages and drops it, and draw_texts() turns the age into
    // height and fade.
    pops_.push_back({std::move(s), colour, 0});
}

void TileView::notice(const std::string& key) {
    pop(tr(key), palette::heart);
}

void TileView::harvested() {
    const TileRecord* t = record();
    // A tile that yields nothing sends up no hearts.
    if (t == nullptr || t->currency_gain <= 0) return;
    props_.harvest(static_cast<int>(t->currency_gain), context_.time);
}

void TileView::refresh_vacant() {
    props_.set_vacant(vacant_props(), context_.time);
}

float TileView::hearts_scale() const {
    // The emphasis: up to twice the size in the first half, back in the second.
    const double t = context_.time - hearts_pop_;
    // A negative start means the count has not changed yet, and a clock behind the start counts as
    // no swelling either.
    if (hearts_pop_ < 0 || t < 0 || t >= HEARTS_POP_SECONDS) return 1;
    const double half = HEARTS_POP_SECONDS / 2;
    // A quarter of the way through the scale is 1.5, at the middle 2, at three quarters 1.5 again,
    // so it leaves and returns to 1 without a jump.
    return static_cast<float>(t < half ? 1 + t / half : 2 - (t - half) / half);
}

// Brings props_ in line with the record on each process() call. It must run before process()
// overwrites last_state_, since the comparison below still needs the state seen last time.
void TileView::follow_record(const TileRecord& t) {
    // The homestead's picture is its composition; its hearth and banner are its props all the same.
    static const std::string none;
    if (vector_ == Cube{0, 0, 0}) {
        const int level = static_cast<int>(context_.data.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0));
        // The hearth sits where the picture of this level has it: named by the picture's own level.
        if (level != home_level_) {
            const std::string comp = composition();
            // Only the last character of the composition's name is used: one ending in 3 gives
            // homestead_3, and an empty one homestead_0. The string is rebuilt only when the level
            // changes, not at each call.
            home_key_ = "homestead_" + std::string(1, comp.empty() ? '0' : comp.back());
        }
        home_level_ = level;
    }
    // All three choices are lasting strings, so the reference binds without a copy; that is why
    // the empty one is a static string and not a literal.
    const std::string& key = vector_ == Cube{0, 0, 0} ? home_key_ : (t.building ? *t.building : none);
    // hearts_ is negative only until the first pass, because the count stored below is never under
    // 0. The first pass is the set-up: the building appears without dust, the hearts do not swell,
    // and the ground is set whatever the state.
    const bool first = hearts_ < 0;
    props_.set_building(key, context_.data.game(), context_.time, first);
    props_.set_burning(t.active_status() != nullptr && t.active_status()->type == STATUS_BURNING);
    const int hearts = std::max(0, static_cast<int>(t.currency_gain));
    // Compared before hearts_ takes the new count; the other way round no change would ever be
    // seen.
    if (!first && hearts != hearts_) hearts_pop_ = context_.time;
    hearts_ = hearts;
    // Exploring changes what the ground shows, so it is set again only when the state moves, not
    // at each call.
    if (first || t.state != last_state_) {
        props_.set_ground(composition(), t.terrain, t.state > STATE_UNEXPLORED, context_.time);
        if (first) refresh_vacant();
    }
    // Last, so that anything the calls above have just set up is already in place when due effects
    // are started.
    props_.advance(context_.time);
}

// Mouse, touch and the accept key all end here, so each goes through the same check and command.
void TileView::activate() {
    MapScope scope{context_.logic, context_.data, context_.actions};
    // A true value from check() means the command is refused: nothing is applied and a default
    // result takes its place.
    const ActivateCommand command{vector_};
    const TileActions::ActivationResult r =
        command.check(scope) ? TileActions::ActivationResult{} : apply_checked(scope, command);
    // A press the glacier and fire rules let through gives the tile a short press.
    if (r.what != TileActions::Activation::IGNORED && r.what != TileActions::Activation::NOTHING)
        click_t_ = 0;
}

void TileView::finish_animations() {
    // Puts the timers at rest and the lift at its goal, so the next draw shows the settled tile;
    // without the second line the tile would still glide to its height.
    appear_t_ = explore_t_ = click_t_ = overlays_t_ = -1;
    lift_ = lift_target();
}

float TileView::lift_target() const {
    const std::optional<Cube>& selected = context_.logic.selected_tile();
    // Selection comes before focus, so a tile that is both rises to the selection's height.
    if (selected && *selected == vector_) return SELECT_LIFT;
    return has_focus() ? FOCUS_LIFT : 0;
}

// The two animations multiply, so a press during the growing-in still shows.
float TileView::anim_scale() const {
    float s = 1;
    if (appear_t_ >= 0) {
        const double k = std::min(1.0, appear_t_ / APPEAR_SECONDS);
        // Grows from 0.6 to 1. The back easing runs a little past its goal before it settles, so
        // the scale is above 1 for a moment.
        s *= static_cast<float>(0.6 + 0.4 * engine::ease(engine::Trans::BACK, engine::Ease::OUT, k));
    }
    if (click_t_ >= 0) {
        const double k = std::min(1.0, click_t_ / CLICK_SECONDS);
        // Half a sine wave: full size at both ends, and 1 - 0.06 = 0.94 in the middle of the
        // press.
        s *= static_cast<float>(1 - 0.06 * std::sin(k * std::numbers::pi));
    }
    return s;
}

// How much of the fogged picture still covers the tile: 1 while unexplored, 0.5 halfway through
// the exploring animation, 0 once its timer rests.
float TileView::fog_left() const {
    const TileRecord* t = record();
    if (t != nullptr && t->state == STATE_UNEXPLORED) return 1;
    if (explore_t_ < 0) return 0;
    return static_cast<float>(1 - std::min(1.0, explore_t_ / EXPLORE_SECONDS));
}

float TileView::marks_opacity() const {
    // At rest means fully shown; process() sets the timer to zero when the overlays are switched
    // on, which makes the marks start from transparent.
    if (overlays_t_ < 0) return 1;
    return static_cast<float>(std::min(1.0, overlays_t_ / OVERLAYS_SECONDS));
}

engine::Transform2D TileView::anim_transform() const {
    const float s = anim_scale();
    const Vec2 c{WIDTH / 2, HEIGHT / 2};
    // Scaled around the tile's centre, then raised.
    return {{s, s}, {c.x - c.x * s, c.y - c.y * s - lift_}};
}

// Visits the building key of each producer that lists this tile as its vacant land. The same key
// comes up twice when two producers of one kind do, which the marks show as two icons and the mask
// below merges into one.
template <class Visit>
void TileView::each_vacant_mark(Visit&& visit) const {
    const GameRecord* game = context_.data.game();
    if (game == nullptr) return;
    for (const auto& [producer, tiles] : game->vacant) {
        if (std::find(tiles.begin(), tiles.end(), vector_) == tiles.end()) continue;
        const TileRecord* p = game->world.find(producer);
        // A producer may be listed while its tile has no building; such an entry is passed over.
        if (p != nullptr && p->building) visit(*p->building);
    }
}

std::vector<std::string> TileView::vacant_marks() const {
    std::vector<std::string> out;
    each_vacant_mark([&](const std::string& key) { out.push_back(key); });
    return out;
}

// Packs the props into one number, bit i for row i of the buildings table, so a draw can tell
// whether they changed without building a list. Producers in rows 3 and 5 give 8 + 32 = 40 in
// whichever order they are met. The rows must stay within the 64 bits.
std::uint64_t TileView::vacant_props_mask() const {
    const TileRecord* t = record();
    // Landmarks and curiosities keep their own look; open land and events grow the producers' props.
    if (t == nullptr || t->unique >= UNIQUE_LANDMARK) return 0;
    std::uint64_t mask = 0;
    // The row number is the distance from the table's first record, so the lookup has to return a
    // pointer into this same table.
    const Config::BuildingRecord* first = Config::buildings.all().data();
    each_vacant_mark([&](const std::string& key) {
        if (const Config::BuildingRecord* b = Config::building_of(key); b && !b->prefab_vacant.empty())
            mask |= std::uint64_t{1} << (b - first);
    });
    return mask;
}

std::vector<std::string> TileView::vacant_props() const {
    // One slot per producer, in the buildings table's order, so a tile's picture has one name.
    std::vector<std::string> out;
    // Reading the bits from the lowest up gives table order: a mask of 40 yields the props of row
    // 3, then of row 5.
    const std::uint64_t mask = vacant_props_mask();
    for (std::size_t i = 0; i < Config::buildings.size(); ++i)
        if (mask & (std::uint64_t{1} << i)) out.emplace_back(Config::buildings[i].prefab_vacant);
    return out;
}

bool TileView::disabled_mark() const {
    const TileRecord* t = record();
    // The homestead is left out: its notice in draw_marks() stands for something else, the mastery
    // points.
    return t != nullptr && t->building && vector_ != Cube{0, 0, 0} &&
           context_.logic.production().is_building_disabled(vector_);
}

bool TileView::quality_mark() const {
    const TileRecord* t = record();
    return t != nullptr && t->state > STATE_UNEXPLORED && t->quality == QUALITY_HIGH &&
           context_.logic.is_tile_overlay_visible();
}

// Called from drawing, so the text is cached in two stages. The key gathers the cheap facts the
// name depends on; only when it differs are the actions asked for a panel, and only when that
// panel differs is the text put together again. A new influence on the name must be added to the
// key, or the old text stays.
const std::string& TileView::name_panel() const {
    static const std::string none;
    const TileRecord* t = record();
    if (t == nullptr || !context_.logic.is_tile_overlay_visible()) return none;
    NameKey key{t->state, t->unique, static_cast<int>(t->status.size()), -1, t->building.value_or("")};
    // The active status' building joins the key behind a bar, so a building and a status cannot
    // run together into the text of another pair.
    if (const StatusEntry* s = t->active_status()) key.building += "|" + s->building;
    if (vector_ == Cube{0, 0, 0})
        key.level = static_cast<int>(context_.data.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0));
    if (!(key == name_key_)) {
        name_key_ = std::move(key);
        TileActions::NamePanel panel = context_.actions.name_panel(vector_);
        // The empty test makes sure the text is built the first time, even if the panel equals the
        // one held from the start.
        if (!(panel == name_keys_) || name_.empty()) {
            name_keys_ = std::move(panel);
            name_ = name_panel_text(name_keys_);
        }
    }
    return name_;
}

void TileView::retranslate() {
    // The cache key knows nothing of the language, so a change of language has to come through
    // here. The kept panel holds untranslated keys, so the actions need not be asked again.
    name_ = name_panel_text(name_keys_);
}

std::string name_panel_text(const TileActions::NamePanel& panel) {
    std::string text = panel.name.empty() ? std::string{} : tr(panel.name);
    if (!panel.building.empty()) text += " \u2013 " + tr(panel.building);
    return text;
}

int TileView::completion_dots() const {
    // -1 means no row of dots at all, while 0 means a row with none filled.
    if (vector_ != Cube{0, 0, 0} || !context_.logic.is_tile_overlay_visible()) return -1;
    const int level = static_cast<int>(context_.data.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0));
    return std::clamp(level, 0, Config::upgrade_victory);
}

void TileView::on_mouse_enter() {
    // Noted even when the focus is not taken, since the release of a click relies on it. Under an
    // open modal layer the map must not pull the focus to itself.
    pointer_inside_ = true;
    if (context_.logic.modal_layers() == 0 && !has_focus()) grab_focus();
}

bool TileView::has_point(Vec2 p) const {
    // Inside the hexagon: the box less its four corner triangles.
    if (p.x < 0 || p.x > WIDTH || p.y < 0 || p.y > HEIGHT) return false;
    float dx = std::abs(p.x - WIDTH / 2) / (WIDTH / 2);  // 0 at the centre line, 1 at the sides
    // At x = 64 in a box 256 wide, dx is 0.5 and the edge 26, so y from 26 to 182 counts in a
    // height of 208. The centre line takes the full height, the sides only 52 to 156.
    float edge = 52 * dx;                                // the slanted edges' height above the corner rows
    return p.y >= edge && p.y <= HEIGHT - edge;
}

void TileView::gui_input(engine::InputEvent& e) {
    using engine::InputType;
    // The hex moves of the world view replace the engine's geometric focus search on the map.
    for (const char* a : {"ui_left", "ui_right", "ui_up", "ui_down"})
        if (e.is_action(a)) {
            // Accepting without acting stops the engine's own search for the next control.
            e.accept();
            return;
        }
    if (e.type == InputType::MOUSE_BUTTON && e.button == engine::MOUSE_BUTTON_LEFT) {
        // The click acts on release, and only if the press did not become a drag of the map.
        e.accept();
        bool dragged =
            context_.camera != nullptr && context_.camera->pan_distance() > MapCamera::MOVING_DISTANCE;
        // The press itself does nothing; a release off the tile or after a pan is swallowed
        // without activating.
        if (!e.pressed && pointer_inside_ && !dragged) activate();
        return;
    }
    if (e.type == InputType::TOUCH) {
        e.accept();
        bool dragged =
            context_.camera != nullptr && context_.camera->pan_distance() > MapCamera::MOVING_DISTANCE;
        // The same rule as for the mouse, but without pointer_inside_, which follows the mouse's
        // entering.
        if (!e.pressed && !dragged) activate();
        return;
    }
    if (e.is_action_pressed("ui_accept")) {
        e.accept();
        activate();
    }
}

// Order matters: the change of state is noticed first, follow_record() then compares with the same
// old state, and only after that is last_state_ renewed.
void TileView::process(double delta) {
    // Counts a running timer up and returns it to -1 at its length. The early return keeps resting
    // timers from creeping up to zero and starting by themselves.
    auto advance = [delta](double& t, double length) {
        if (t < 0) return;
        t += delta;
        if (t >= length) t = -1;
    };
    advance(appear_t_, APPEAR_SECONDS);
    advance(explore_t_, EXPLORE_SECONDS);
    advance(click_t_, CLICK_SECONDS);
    advance(overlays_t_, OVERLAYS_SECONDS);
    if (const TileRecord* t = record()) {
        // Only the step out of the unexplored state clears the fog; later changes of state leave
        // this timer alone.
        if (last_state_ == STATE_UNEXPLORED && t->state > STATE_UNEXPLORED) explore_t_ = 0;
        follow_record(*t);
        last_state_ = t->state;
    }
    const bool overlays = context_.logic.is_tile_overlay_visible();
    // Only switching on starts the fade.
    if (overlays && !last_overlays_) overlays_t_ = 0;
    last_overlays_ = overlays;
    // Rising to the focus or the selection, and settling back, at a steady pace.
    const float target = lift_target(), step = static_cast<float>(SELECT_LIFT * delta / LIFT_SECONDS);
    // The minimum and maximum stop at the goal, so a long frame cannot overshoot it and make the
    // tile tremble.
    lift_ = lift_ < target ? std::min(target, lift_ + step) : std::max(target, lift_ - step);
    for (auto& p : pops_) p.age += delta;
    std::erase_if(pops_, [](const Pop& p) { return p.age >= POP_SECONDS; });
}

// Null without a texture cache or a name, which callers take as a missing layer. The pointer is
// not owning: the picture must be kept alive by the cache while it is drawn.
const engine::Texture* TileView::layer(const std::string& composition, const char* name) const {
    if (context_.textures == nullptr || composition.empty()) return nullptr;
    return context_.textures->get("assets/" + composition + "/" + name + ".png").get();
}

void TileView::draw_layers(DrawList& list, const std::string& comp, Color fog) const {
    const Rect art{0, ART_TOP, WIDTH, ART_HEIGHT};
    struct Layer {
        const char* name;
        Color tint;
    };
    // The order is the stacking: ground at the bottom, props on top. The first three take the
    // region's tints, the props keep their own colours.
    const Layer layers[] = {
        {"ground", context_.tints.ground},
        {"tree", context_.tints.tree},
        {"sea", context_.tints.sea},
        {"props", Color::white()},
    };
    for (const Layer& l : layers)
        if (const engine::Texture* tex = layer(comp, l.name)) list.texture(tex, art, l.tint * fog);
    // Snow comes last to cover all the layers, and its opacity follows the winter, so it thickens
    // and melts gradually.
    if (context_.winter_look > 0)
        if (const engine::Texture* tex = layer(comp, "snow"))
            list.texture(tex, art, (Color::white() * fog).with_alpha(context_.winter_look));
}

bool TileView::outside_view(const DrawList& list) {
    // Most of a grown map lies outside the view: skip building what the clip would drop anyway.
    const Rect* clip = list.canvas_clip();
    // With no clip there is nothing to compare with, so the tile is drawn.
    if (clip == nullptr) return false;
    // The box reaches 100 above the art with its lower edge unchanged, as some things stand or
    // rise over the tile. It uses the transform without the tile's own animation.
    const Rect reach = list.transform().apply(Rect{0, ART_TOP - 100, WIDTH, ART_HEIGHT + 100});
    return reach.intersect(*clip).empty();
}

void TileView::draw(DrawList& list) {
    if (outside_view(list)) return;
    const TileRecord* t = record();
    if (t == nullptr) return;
    const engine::Transform2D outer = list.transform();
    // The size on screen the pictures are chosen for: the map's, not the tile's own animation.
    const float screen = outer.scale.x * list.pixel_scale();
    // The animation is put inside the map's transform and taken off again below, so nothing drawn
    // afterwards inherits this tile's scale or lift.
    list.set_transform(outer * anim_transform());
    draw_tile(list, *t, screen);
    list.set_transform(outer);
}

// Works out which picture the tile needs and keeps its name. The inputs are compared first, so an
// unchanged tile leaves after a few comparisons with no string built.
void TileView::refresh_picture_name(const TileRecord& t) {
    const std::string_view comp = composition_view();
    std::string_view prefab;
    // The homestead keeps an empty prefab because its composition already shows the house.
    if (t.building && vector_ != Cube{0, 0, 0})
        if (const Config::BuildingRecord* b = Config::building_of(*t.building)) prefab = b->prefab;
    const std::uint64_t vacant = vacant_props_mask();
    PictureName& n = picture_name_;
    // props_ must know the vacant props before vacant_picture() is asked for their variants
    // further down.
    if (!n.known || vacant != n.vacant) props_.set_vacant(vacant_props(), context_.time);
    if (n.known && comp == n.composition && prefab == n.prefab && vacant == n.vacant &&
        props_.house_picture() == n.house && props_.hunter_picture() == n.hunter)
        return;
    n.known = true;
    n.composition = comp;
    n.prefab = prefab;
    n.vacant = vacant;
    n.house = props_.house_picture();
    n.hunter = props_.hunter_picture();
    n.composition_text = std::string(comp);
    // The vacant land's props join the building in the tile's one picture.
    n.joined = prefab.empty() ? std::string() : props_.building_picture(std::string(prefab));
    // The names are joined with plus signs: a building picture A with props B and C gives A+B+C,
    // and with no building B+C.
    for (const std::string& prop : vacant_props()) {
        if (!n.joined.empty()) n.joined += '+';
        n.joined += props_.vacant_picture(prop);
    }
    n.layouts.clear();
    // The layouts are what tile_picture() needs to work out the snow levels, so they belong to the
    // name and are renewed with it.
    if (context_.art != nullptr) context_.art->snow_layouts(n.composition_text, n.joined, n.layouts);
    // The kept picture belongs to the old name; leaving it would show the former building until
    // zoom, fog or snow changed.
    kept_picture_.picture = {};
}

// Returns the picture to draw at this size, reusing the kept one where it still fits.
// refresh_picture_name() must have run before, since the name and the snow layouts come from
// there.
TilePicture TileView::tile_picture(Color fog, float screen) {
    const float step = TileArt::scale_for(screen);
    float exact = 0;
    if (context_.zoom_rested) {
        exact = std::round(screen * 1000) / 1000;
        // Rounding to thousandths lets tiny differences share a picture, and a size within 2 % of
        // the step uses the step's. With a step of 1, 1.01 stays with it while 1.05 gets its own;
        // 0 means no exact size.
        if (exact <= 0 || std::abs(exact - step) <= step * 0.02f) exact = 0;
    }
    context_.art->use_exact_scale(exact);
    const WinterLook winter{context_.year_progress, context_.turn, context_.winter_look,
                            context_.winter_tint};
    TileArt::winter_levels(picture_name_.layouts, winter, levels_now_);
    const bool fogged = !(fog == Color::white());
    KeptPicture& kept = kept_picture_;
    // The picture's owner is only held weakly, so the art can let it go; an expired one must not
    // be drawn. The rest of the test covers what can change the pixels under an unchanged name:
    // size, fog and snow.
    if (kept.picture && !kept.picture.owner.expired() && kept.step == step && kept.exact == exact &&
        kept.fogged == fogged && kept.levels == levels_now_)
        return kept.picture;
    const PictureName& n = picture_name_;
    // `out` is what gets drawn now, `asked` the picture really wanted. When the exact size is not
    // there yet, the step's picture goes into `out` alone, and `asked` stays empty.
    TilePicture out, asked;
    if (exact > 0)
        out = asked = context_.art->winter(n.composition_text, n.joined, context_.tints, fog, exact, winter);
    if (!out) out = context_.art->winter(n.composition_text, n.joined, context_.tints, fog, step, winter);
    if (exact <= 0) asked = out;
    // Kept only once it is the picture asked for, not one standing in while that is made.
    if (asked && !asked.stand_in) {
        kept.step = step;
        kept.exact = exact;
        kept.fogged = fogged;
        kept.levels = levels_now_;
        kept.picture = asked;
    } else {
        // With nothing kept, the next draw asks again, until the wanted picture is ready.
        kept.picture = {};
    }
    return out;
}

// The same choice of size as tile_picture(), but for any name and fog and without touching the
// kept picture. The fading fogged picture uses it, so that it does not push the clear one out at
// each draw.
TilePicture TileView::picture(const std::string& comp, const std::string& prefab, Color fog,
                              float screen) const {
    const float step = TileArt::scale_for(screen);
    // Once the zoom rests between two steps, pictures made for it replace the stretched ones.
    float exact = 0;
    if (context_.zoom_rested) {
        exact = std::round(screen * 1000) / 1000;
        if (exact <= 0 || std::abs(exact - step) <= step * 0.02f) exact = 0;
    }
    context_.art->use_exact_scale(exact);
    const WinterLook winter{context_.year_progress, context_.turn, context_.winter_look,
                            context_.winter_tint};
    TilePicture out;
    if (exact > 0) out = context_.art->winter(comp, prefab, context_.tints, fog, exact, winter);
    if (!out) out = context_.art->winter(comp, prefab, context_.tints, fog, step, winter);
    return out;
}

void TileView::draw_tile(DrawList& list, const TileRecord& record, float screen) {
    const TileRecord* t = &record;
    const bool unexplored = t->state == STATE_UNEXPLORED;
    const Color fog = unexplored ? fog_tint : Color::white();
    // Must come first: the two references below point into the name it refreshes.
    refresh_picture_name(*t);
    const std::string& comp = picture_name_.composition_text;
    const std::string& pictures = picture_name_.joined;
    bool composed = false;
    if (context_.art != nullptr) {
        // The box is relative to the art, whose top lies at ART_TOP in the tile's frame, hence the
        // shift in y alone.
        if (TilePicture base = tile_picture(fog, screen)) {
            list.texture(base.texture, {base.box.x, ART_TOP + base.box.y, base.box.w, base.box.h});
            composed = true;
            // Just explored: the fogged picture fades away over the clear one.
            if (const float left = fog_left(); !unexplored && left > 0)
                if (TilePicture fogged = picture(comp, pictures, fog_tint, screen))
                    list.texture(fogged.texture,
                                 {fogged.box.x, ART_TOP + fogged.box.y, fogged.box.w, fogged.box.h},
                                 Color::white().with_alpha(left));
        }
    }
    // The way without a composed picture: the layers are drawn one by one, and flat shapes replace
    // what has none.
    if (!composed) {
        std::string prefab;
        if (t->building && vector_ != Cube{0, 0, 0})
            if (const Config::BuildingRecord* b = Config::building_of(*t->building))
                prefab = props_.building_picture(std::string(b->prefab));
        const std::vector<std::string> props = vacant_props();
        // Either layer is enough to count as a picture, so a sea tile need not have any ground.
        if (layer(comp, "ground") != nullptr || layer(comp, "sea") != nullptr) {
            draw_layers(list, comp, fog);
        } else {
            // No picture: a flat hexagon in the terrain's colour, snow laid over it in winter.
            list.polygon(tile_hexagon(), terrain_colour(t->terrain) * fog);
            if (context_.winter_look > 0)
                list.polygon(hex_scaled(0.9f), snow_white.with_alpha(0.8f * context_.winter_look));
            outline(list, tile_hexagon(), palette::brown.with_alpha(0.25f), 2);
        }
        // The building stands on the tile; the homestead's picture is its composition.
        if (!prefab.empty()) {
            if (layer(prefab, "props") != nullptr) {
                draw_layers(list, prefab, Color::white());
            } else {
                // A plain house, walls and a roof, so a building can still be seen without its
                // picture.
                list.rect({92, 64, 72, 56}, palette::brown.with_alpha(0.85f));
                list.polygon({{84, 66}, {128, 34}, {172, 66}}, palette::renown);
            }
        }
        for (const std::string& prop : props)
            if (layer(props_.vacant_picture(prop), "props") != nullptr)
                draw_layers(list, props_.vacant_picture(prop), Color::white());
    }
    // Fires, smoke, boats, sheep and the rest move over the still picture; a burning building's
    // flames among them.
    if (!unexplored) {
        DrawList::LiveScope moving(list);
        props_.draw(list, context_.props, context_.time);
    }
    if (unexplored) {
        // Unknown land keeps a faint edge; land a scout can reach now is ringed a little brighter.
        const bool reachable = Hex::has_neighbouring_passable_tile(context_.data.game()->world, vector_);
        if (reachable)
            outline(list, hex_scaled(0.95f), palette::paper.with_alpha(0.55f), 3);
        else
            outline(list, tile_hexagon(), Color::white().with_alpha(0.16f), 2);
    }
    if (has_aurora()) {
        DrawList::LiveScope moving(list);
        draw_aurora(list);
    }
    if (cluster_) outline(list, hex_scaled(0.92f), palette::primary.with_alpha(0.9f), 4);
    // The selected tile waits for its second activation: it keeps an amber ring while focus moves on.
    const std::optional<Cube>& selected = context_.logic.selected_tile();
    if (selected && *selected == vector_) outline(list, hex_scaled(0.9f), palette::primary, 8);
    // The focus ring lies further out than the selection's, 0.97 against 0.9, so both can be seen
    // on one tile.
    if (has_focus()) outline(list, hex_scaled(0.97f), Color::white(), 6);
}

void TileView::draw_labels(DrawList& list) const {
    if (outside_view(list)) return;
    const TileRecord* t = record();
    if (t == nullptr) return;
    const engine::Transform2D outer = list.transform();
    const Color modulate = list.modulate();
    // The same animated transform as in draw(), so the labels rise, grow and dip together with the
    // tile.
    list.set_transform(outer * anim_transform());
    // Multiplies into the opacity already set, so a fade of the whole map still holds. Only marks
    // and name fade in; the modulation is put back before the ring, icon and texts.
    list.set_modulate(modulate.with_alpha(modulate.a * marks_opacity()));
    draw_marks(list, *t);
    draw_name(list);
    list.set_modulate(modulate);
    draw_ring(list, *t);
    draw_icons(list);
    draw_texts(list, *t);
    list.set_transform(outer);
}

void TileView::draw_aurora(DrawList& list) {
    // Two veils of northern light hanging over the tile, drifting each by its own pattern.
    const double tt = context_.time + aurora_phase_;
    bool painted = false;
    if (context_.textures != nullptr) {
        // Made at the first aurora drawn and then kept, so a tile that never shows one holds no
        // picture.
        if (!aurora_) aurora_ = std::make_unique<AuroraPicture>();
        painted = aurora_->draw(list, *context_.textures, tt, aurora_seed_,
                                list.transform().scale.x * list.pixel_scale());
    }
    // Without textures, or when the picture could not be drawn, the veils are drawn as triangles
    // from the same time and seeds.
    if (!painted) AuroraVeils::at(tt, aurora_seed_).draw_triangles(list);
    if (landmark_icon_) {
        if (const engine::Texture* icon = context_.icons.landmark.get())
            list.texture(icon, {104, 12, 48, 48});
        else
            list.polygon({{128, 20}, {146, 44}, {128, 68}, {110, 44}}, palette::primary);
    }
}

void TileView::draw_marks(DrawList& list, const TileRecord& t) const {
    const bool overlays = context_.logic.is_tile_overlay_visible();
    const TileIcons& icons = context_.icons;
    if (quality_mark())
        icon_or(list, icons.quality, {200, 104, 32, 32}, Color::white(), [&] {
            list.polygon({{216, 106}, {226, 120}, {216, 134}, {206, 120}}, palette::primary);
        });
    if (overlays) {
        draw_hearts(list, t);
        // Vacant marks: the icon of each neighbouring producer that counts this tile as vacant land.
        float vx = 26;
        // The plates are 32 wide and 36 apart, starting at x = 26, so the next ones stand at 62
        // and 98.
        each_vacant_mark([&](const std::string& key) {
            const Rect plate{vx, 100, 32, 32};
            frames::draw_plate(list, plate, palette::brown.with_alpha(0.7f), 0.5f);
            auto found = icons.buildings.find(key);
            if (found != icons.buildings.end() && found->second)
                list.texture(found->second.get(), {vx + 2, 102, 28, 28});
            else
                list.rect({vx + 8, 108, 16, 16}, palette::paper);
            vx += 36;
        });
        // The homestead's upgrades: one dot per level, filled for each reached.
        if (int filled = completion_dots(); filled >= 0) {
            // Dots are 16 wide at a pitch of 22, and the 3 is half the gap, which centres the row.
            // Five levels would start at 128 - 55 + 3 = 76 and end at 164 + 16 = 180, with the
            // middle at 128.
            float dx = 128 - Config::upgrade_victory * 11.0f + 3;
            for (int i = 0; i < Config::upgrade_victory; ++i, dx += 22) {
                const auto& dot = i < filled ? icons.dot_filled : icons.dot;
                icon_or(list, dot, {dx, 148, 16, 16}, Color::white(), [&] {
                    list.rect({dx + 3, 151, 10, 10}, i < filled ? palette::primary : palette::paper);
                });
            }
        }
    }
    // This mark and the next stand outside the overlay test, so these notices show even with the
    // overlays switched off.
    if (disabled_mark())
        icon_or(list, icons.notice, {178, 52, 40, 40}, palette::heart, [&] {
            list.polygon({{198, 54}, {218, 90}, {178, 90}}, palette::heart);
        });
    if (vector_ == Cube{0, 0, 0} && context_.data.game() && context_.data.game()->mastery_points > 0)
        icon_or(list, icons.notice, {170, 30, 40, 40}, palette::primary, [&] {
            list.rect({182, 40, 16, 16}, palette::primary);
        });
}

void TileView::draw_hearts(DrawList& list, const TileRecord&) const {
    // Yield: a small heart per whole heart of the tile's gain, in rows of twelve under the centre,
    // each row past the first a little higher; the rows swell for a moment when the count changes.
    const int hearts = std::max(0, hearts_);
    if (hearts == 0) return;
    const float y = vector_ == Cube{0, 0, 0} ? 126 : 136;
    const float s = hearts_scale();
    const engine::Transform2D outer = list.transform();
    // Scales around (128, y + 9), the middle of the lowest row, so the hearts swell in place and
    // do not slide away.
    if (s != 1) list.set_transform(outer * engine::Transform2D{{s, s}, {128 - 128 * s, y + 9 - (y + 9) * s}});
    const TileIcons& icons = context_.icons;
    for (int first = 0; first < hearts; first += HEARTS_PER_ROW) {
        // With twelve to a row, 30 hearts make rows of 12, 12 and 6. The last sits 28 higher than
        // the first and starts at x = 128 - 54 = 74, so a short row is centred too.
        const int in_row = std::min(HEARTS_PER_ROW, hearts - first);
        const float row_y = y - 14.0f * static_cast<float>(first / HEARTS_PER_ROW);
        float x = 128 - in_row * 9.0f;
        for (int i = 0; i < in_row; ++i, x += 18)
            icon_or(list, icons.heart, {x, row_y, 18, 18}, Color::white(), [&] {
                list.rect({x + 2, row_y + 2, 14, 14}, palette::heart);
            });
    }
    list.set_transform(outer);
}

void TileView::draw_icons(DrawList& list) const {
    // The action an activation offers, shown while the tile has the focus or waits selected.
    const std::optional<Cube>& selected = context_.logic.selected_tile();
    if (!has_focus() && !(selected && *selected == vector_)) return;
    // Draws nothing when the action has no icon or its picture did not load, so no empty plate is
    // left behind.
    if (const auto* icon = tile_icon(context_.icons, context_.actions.action_icon(vector_)); icon && *icon) {
        frames::draw_plate(list, {100, 68, 56, 56}, palette::brown.with_alpha(0.6f), 0.8f);
        list.texture(icon->get(), {104, 72, 48, 48});
    }
}

// Works out the name's board and text size apart from the drawing. Without a name or a painter the
// layout stays at its defaults.
TileView::NameLayout TileView::name_layout(const std::string& name, bool homestead) {
    NameLayout out;
    engine::TextPainter* painter = engine::text_painter();
    if (name.empty() || painter == nullptr) return out;
    constexpr float pad = 10;
    int size = NAME_SIZE;
    // Shrinks one size at a time until text and padding fit, but not below the smallest size: a
    // very long name may then stand wider than the room.
    float w = painter->measure(name, size);
    while (w + 2 * pad > NAME_ROOM && size > NAME_MIN_SIZE) w = painter->measure(name, --size);
    // The CJK faces stand taller than the Latin one at the same size: the panel grows with the line.
    const float h = painter->line_height(size);
    const float box_h = std::max(28.0f, h + 4);
    const float y = homestead ? 168 : 164;
    out.box = {128 - w / 2 - pad, y, w + 2 * pad, box_h};
    out.text_at = {128 - w / 2, y + std::max(2.0f, (box_h - h) / 2)};
    out.size = size;
    return out;
}

void TileView::draw_name(DrawList& list) const {
    const std::string& name = name_panel();
    engine::TextPainter* painter = engine::text_painter();
    if (name.empty() || painter == nullptr) return;
    const NameLayout at = name_layout(name, vector_ == Cube{0, 0, 0});
    // A small dark board, as the rows of the boards are: its carved ends keep the name off its edge.
    if (!frames::draw(list, frames::BOARD, at.box, Color::white().with_alpha(0.92f), NAME_BOARD_SCALE))
        list.rect(at.box, palette::brown.with_alpha(0.72f));
    painter->draw(list, at.text_at, name, at.size, palette::paper);
}

void TileView::draw_ring(DrawList& list, const TileRecord& t) const {
    const StatusEntry* active = t.active_status();
    if (active == nullptr) return;
    const StatusEntry& s = *active;
    // Guards the division below; a status without a length has no ring.
    if (s.time_total <= 0) return;
    const Vec2 c{128, 96};
    const double value = std::clamp(s.time_left / s.time_total, 0.0, 1.0);
    // The dark ring is one unit wider on both sides than the bright one, which leaves a rim around
    // it.
    arc(list, c, 30, 40, 0, 2 * std::numbers::pi, palette::brown.with_alpha(0.6f));
    // The bright part starts at the top and shows the share of time left, so its end runs back
    // anticlockwise. With 2 of 3 turns left it covers 240 degrees and ends exactly at a notch.
    if (value > 0) arc(list, c, 31, 39, 0, 2 * std::numbers::pi * value, palette::primary);
    for (double deg : ring_notch_angles(s.time_total)) {
        double a = deg * std::numbers::pi / 180;
        // The notches run from radius 28 to 42, past both edges of the ring, so they show on the
        // bright and the dark part alike.
        list.line({c.x + 28 * float(std::sin(a)), c.y - 28 * float(std::cos(a))},
                  {c.x + 42 * float(std::sin(a)), c.y - 42 * float(std::cos(a))}, palette::paper, 3);
    }
    if (const auto* icon = tile_icon(context_.icons, context_.actions.ring_icon(vector_)); icon && *icon)
        list.texture(icon->get(), {c.x - 20, c.y - 20, 40, 40});
}

void TileView::draw_texts(DrawList& list, const TileRecord& t) const {
    if (t.state == STATE_UNEXPLORED) {
        // The price of exploring: unknown until the tile can be reached.
        bool reachable = Hex::has_neighbouring_passable_tile(context_.data.game()->world, vector_);
        // A dash instead of a number says the price is not known yet, which keeps it apart from a
        // price of 0.
        std::string heart =
            reachable ? number_text(context_.actions.exploration_cost(vector_).value_or(0)) : "\u2013";
        std::string moons = reachable ? number_text(context_.actions.exploration_moons(vector_)) : "\u2013";
        text(list, {128, 126}, heart + " \u2665  " + moons + " \u263e", 22, palette::text_light);
    }
    props_.draw_harvest(list, context_.props, context_.time);
    // Floating notes rise on a small cloth of the tooltips, so they read over any land and season.
    engine::TextPainter* painter = engine::text_painter();
    for (const Pop& p : pops_) {
        // The fade follows the square of the age, so the note stays readable for long and goes
        // quickly at the end: halfway it has risen from -50 to -70 and is still 0.75 opaque.
        const float rise = static_cast<float>(p.age / POP_SECONDS), fade = 1 - rise * rise;
        const float y = -50 - 40 * rise;
        if (painter != nullptr) {
            // The cloth is measured from the text with 18 to spare on each side, so it fits any
            // language.
            const float w = painter->measure(p.text, POP_SIZE);
            frames::draw(list, frames::TOOLTIP, {128 - w / 2 - 18, y - 5, w + 36, POP_SIZE + 18},
                         Color::white().with_alpha(fade), 0.6f);
        }
        text(list, {128, y}, p.text, POP_SIZE, p.color.with_alpha(fade));
    }
}

}  // namespace hx::game
