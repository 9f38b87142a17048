#include "game/world/world_view.h"

#include <algorithm>
#include <cmath>

#include "core/config/clans.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"
#include "core/rng.h"
#include "core/session.h"
#include "core/world/world_generation.h"
#include "engine/draw_list.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "game/controls.h"
#include "game/ui/palette.h"
#include "game/ui/translated.h"
#include "game/world/backdrop.h"
#include "game/world/map_camera.h"

namespace hx::game {

using engine::Vec2;

namespace {

Vec2 to_vec(hx::Vec2 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Back to front: rows from the top of the map down, and left to right within a row.
bool drawn_before(const Cube& a, const Cube& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// Draws every tile's marks and texts after all the tiles, in the tiles' own frames.
class TileLabels : public engine::Control {
  public:
    explicit TileLabels(const engine::Control& tiles) : tiles_(tiles) {
        set_name("tile labels");
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    void draw(engine::DrawList& list) override {
        const engine::Transform2D base = list.transform();
        const engine::Color modulate = list.modulate();
        for (std::size_t i = 0; i < tiles_.child_count(); ++i)
            if (const auto* view = dynamic_cast<const TileView*>(tiles_.child(i));
                view && view->is_visible()) {
                list.set_transform(base * view->local_transform());
                list.set_modulate(modulate * view->modulate());
                view->draw_labels(list);
            }
        list.set_transform(base);
        list.set_modulate(modulate);
    }

  private:
    const engine::Control& tiles_;
};

// Ends the kept layer the world view begins: the far sea, the backdrop and the tiles, not what
// passes over them.
class KeptLayerEnd : public engine::Control {
  public:
    KeptLayerEnd() {
        set_name("kept layer end");
        set_mouse_filter(engine::MouseFilter::IGNORE);
    }
    void draw(engine::DrawList& list) override { list.end_retained(); }
};

}  // namespace

WorldView::WorldView(Session& session, engine::TextureCache* textures, Controls* controls)
    : session_(session), textures_(textures), controls_(controls) {
    set_name("world");
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process(true);
    set_process_input(true);
    camera_ = make_child<MapCamera>();
    camera_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    // Under the tiles: the sea and mist around the known land.
    backdrop_ = camera_->make_child<Backdrop>(session_.data);
    tile_layer_ = camera_->make_child<engine::Control>();
    tile_layer_->set_name("tiles");
    tile_layer_->set_mouse_filter(engine::MouseFilter::IGNORE);
    camera_->make_child<KeptLayerEnd>();
    // Above the tiles: the cloud shadows, then the marks and names, then the falling snow.
    weather_ = camera_->add_child(std::make_unique<Weather>(textures_, camera_));
    birds_ = camera_->add_child(std::make_unique<BirdLayer>());
    camera_->add_child(std::make_unique<TileLabels>(*tile_layer_));
    snow_ = camera_->make_child<engine::Particles>();
    snow_->set_name("snow");
    set_up_snow(*snow_);
    camera_->set_limits(0, 0, 0, 0);
    build_context();
}

WorldView::~WorldView() = default;

void WorldView::build_context() {
    TileActions* actions = session_.game_screen.tile_actions();
    if (actions == nullptr) return;
    context_ = std::unique_ptr<TileContext>(
        new TileContext{session_.data, session_.logic, *actions, textures_, camera_});
    if (textures_ != nullptr) {
        art_ = std::make_unique<TileArt>(*textures_);
        context_->art = art_.get();
        context_->icons.load(*textures_);
        context_->winter_tint = palette::winter_tint;
    }
    // The region's tints hold for the whole settlement.
    const GameRecord* game = session_.data.game();
    if (textures_ != nullptr) {
        const Clan* clan = game ? Config::clans.at(game->clan) : nullptr;
        context_->props.load(*textures_, clan ? clan->banner : std::string());
    }
    if (const Config::RegionRecord* region = game ? Config::region_of(game->region) : nullptr) {
        auto tint = [](std::string_view hex) { return engine::Color::hex(std::string(hex).c_str()); };
        context_->tints = {tint(region->land_modulate), tint(region->tree_modulate),
                           tint(region->sea_modulate)};
        backdrop_->set_sea_tint(context_->tints.sea);
    }
    context_->props.tree_tint = context_->tints.tree;
}

void WorldView::on_ready() {
    if (!context_) return;
    Logic& logic = session_.logic;
    set_weather_paused(logic.clock().is_paused());
    connections_.push_back(logic.paused.connect([this](bool on) { set_weather_paused(on); }));
    connections_.push_back(logic.tick.connect([this](double, double progress, double paused_time) {
        context_->time = paused_time;
        backdrop_->set_time(paused_time);
        update_season(progress);
        ambient_tick(paused_time);
    }));
    connections_.push_back(logic.building_added.connect([this](const std::string& key) {
        for (auto& [v, view] : tiles_) view->building_added(key);
    }));
    connections_.push_back(logic.vacant_tiles_changed.connect([this] {
        for (auto& [v, view] : tiles_) view->refresh_vacant();
    }));
    spawner_.set_up(logic.clock().paused_time());
    context_->time = logic.clock().paused_time();
    connections_.push_back(logic.layers_changed.connect([this](int layers) {
        focus_processing_ = layers == 0;
        camera_processing_ = layers == 0;
    }));
    connections_.push_back(logic.overlay_minimized.connect([this](bool on) { camera_processing_ = on; }));
    connections_.push_back(logic.overlay_opened.connect(
        [this](const std::string&, const Logic::Json&) { camera_->forget_presses(); }));
    connections_.push_back(logic.game_started.connect([this] { camera_->move_to(World::HOME); }));
    connections_.push_back(logic.homestead_upgrade_completed.connect([this] {
        bool first = session_.data.profile.settlement.plays == 1 &&
                     session_.data.get_global(RULE_HOMESTEAD_UPGRADE).value_or(0) == 1;
        if (first) camera_->move_to(World::HOME);
    }));
    // The homestead's new picture needs nothing here: its view draws the level the record holds.
    connections_.push_back(logic.building_burned.connect([this](const Cube& v) { fire_ = v; }));
    connections_.push_back(logic.overlay_closed.connect([this] { on_overlay_closed(); }));
    connections_.push_back(logic.game_won.connect([this] {
        // The victory zoom: a short lean in on the homestead, then far out over the whole map.
        auto tw = tree()->create_tween(camera_);
        float z = camera_->zoom();
        Vec2 from = camera_->position(), to = to_vec(Hex::grid_to_global_center(World::HOME));
        tw->method(
              [this, z, from, to](double k) {
                  float e = static_cast<float>(k * k * k);
                  camera_->camera().set_zoom(z + 0.2f * e);
                  camera_->camera().set_position(engine::lerp(from, to, e));
              },
              0.75)
            .method(
                [this, z](double k) { camera_->camera().set_zoom(engine::lerp(z + 0.2f, 0.5f, float(k))); },
                2.0);
    }));
    connections_.push_back(logic.currency_harvested.connect([this] {
        for (auto& [v, view] : tiles_) view->harvested();
    }));
    connections_.push_back(context_->actions.pop_label.connect([this](const Cube& v, const KeyedText& text) {
        // The amber darkened to its ink, to read on the floating note's cloth.
        if (TileView* t = tile(v)) t->pop(tr(text), palette::primary_ink);
    }));
    connections_.push_back(language_switched().connect([this] {
        for (auto& [v, view] : tiles_) view->retranslate();
    }));
    connections_.push_back(context_->actions.notice.connect([this](const Cube& v, const std::string& key) {
        if (TileView* t = tile(v)) t->notice(key);
    }));
    tutorial_listening_ = session_.data.profile.tutorial <= TUTORIAL_EXPLORATION_FINISHED;
    if (tutorial_listening_)
        connections_.push_back(logic.tile_explored.connect([this](const Cube&) { on_tile_explored(); }));
    camera_->camera().set_position(to_vec(Hex::grid_to_global_center(World::HOME)));
    queue_start_sequence();
    queue_missing_tiles();
    update_season(logic.clock().get_year_progress());
}

TileView* WorldView::tile(const Cube& v) const {
    const auto* found = tiles_.find(v);
    return found ? *found : nullptr;
}

bool WorldView::all_appeared() const {
    const GameRecord* game = session_.data.game();
    return pending_.empty() && game != nullptr && tiles_.size() == game->world.size();
}

void WorldView::appear_now() {
    for (const Pending& p : pending_) create_tile(p.v);
    pending_.clear();
    queue_missing_tiles();
    for (const Pending& p : pending_) create_tile(p.v);
    pending_.clear();
    for (const auto& [v, view] : tiles_) view->finish_animations();
    refresh_landmark_highlight();
}

engine::Rect WorldView::limit_box() const {
    return box_.value_or(engine::Rect{0, 0, 0, 0});
}

void WorldView::queue_start_sequence() {
    // The homestead, then the first three rings in a shuffled order, each ring short by its radius;
    // the left-out tiles come after, in world order, with the rest of the map.
    std::vector<Cube> order{World::HOME};
    for (int r = 1; r <= 3; ++r) {
        std::vector<Cube> ring = Hex::get_ring(r);
        process_rng().shuffle(ring);
        ring.resize(ring.size() - static_cast<std::size_t>(r));
        order.insert(order.end(), ring.begin(), ring.end());
    }
    const GameRecord* game = session_.data.game();
    double delay = 0.1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (game == nullptr || game->world.find(order[i]) == nullptr) continue;
        pending_.push_back({order[i], pending_.empty() ? 0.0 : delay});
        if (i + 1 > 2 && delay > 0.03) delay *= 0.6;
    }
    delay_ = delay;
}

void WorldView::queue_missing_tiles() {
    const GameRecord* game = session_.data.game();
    if (game == nullptr || tiles_.size() + pending_.size() >= game->world.size()) return;
    const bool starting = tiles_.empty() || tiles_.size() < 37;
    for (const auto& [v, t] : game->world) {
        if (tiles_.find(v) != nullptr) continue;
        if (std::any_of(pending_.begin(), pending_.end(), [&, cube = v](const Pending& p) { return p.v == cube; }))
            continue;
        // New land from an exploration comes 0.15 s apart, the first at once.
        double gap = starting ? delay_ : 0.15;
        pending_.push_back({v, pending_.empty() ? 0.0 : gap});
    }
}

void WorldView::process(double delta) {
    clock_ms_ += delta * 1000;
    if (art_) art_->begin_frame();
    queue_missing_tiles();
    wait_ -= delta;
    bool created = false;
    while (!pending_.empty() && wait_ <= 0) {
        Pending next = pending_.front();
        pending_.erase(pending_.begin());
        create_tile(next.v);
        created = true;
        if (!pending_.empty()) wait_ += pending_.front().delay;
    }
    if (pending_.empty()) wait_ = 0;
    if (created) refresh_landmark_highlight();
    keys(delta);
    // The snow falls from above the middle of the view and as wide as it, whatever the zoom.
    const float zoom = camera_->zoom();
    rested_frames_ = zoom == last_zoom_ ? rested_frames_ + 1 : 0;
    last_zoom_ = zoom;
    if (context_) context_->zoom_rested = rested_frames_ >= ZOOM_REST_FRAMES;
    snow_->set_position(camera_->position() - Vec2{0, SNOW_ABOVE * zoom});
    snow_->set_scale({zoom, zoom});
}

void WorldView::draw(engine::DrawList& list) {
    // Opaque, so the software renderer fills it without blending: the far sea, lost in mist;
    // the stars over it where no land is.
    const float look = context_ ? context_->winter_look : 0;
    list.begin_retained(kept_);
    list.rect(local_rect(),
              Backdrop::water(0, context_ ? context_->tints.sea : engine::Color::hex("#5aafa2"), look));
    engine::DrawList::LiveScope twinkling(list);
    stars_.draw(list, local_rect(), context_ ? context_->time : 0);
}

void WorldView::ambient_tick(double time) {
    const GameRecord* game = session_.data.game();
    if (game != nullptr)
        if (std::optional<Cube> over = spawner_.tick(time, *game))
            birds_->start(to_vec(Hex::grid_to_global_center(*over)), time);
    birds_->advance(time);
}

void WorldView::set_weather_paused(bool paused) {
    weather_->set_paused(paused);
    snow_->set_process(!paused);
}

void WorldView::set_up_snow(engine::Particles& snow) {
    // In the emitter's own units, which the zoom scales to screen pixels.
    engine::ParticleSettings& s = snow.settings();
    s.amount = 260;
    s.lifetime = 12;
    s.emission_box = {SNOW_HALF_WIDTH, 8};
    s.direction = {-0.15f, 1};
    s.spread_degrees = 12;
    s.velocity_min = 55;
    s.velocity_max = 105;
    s.gravity = {0, 3};
    s.size = 6;
    s.scale_min = 0.45f;
    s.scale_max = 1.1f;
    s.color_start = engine::Color::hex("#f4f6f7").with_alpha(0.9f);
    s.color_end = engine::Color::hex("#f4f6f7").with_alpha(0.0f);
    snow.set_seed(static_cast<std::uint64_t>(process_rng().randi_range(1, 1 << 30)));
}

TileView* WorldView::create_tile(const Cube& v) {
    if (!context_ || tiles_.find(v) != nullptr) return tile(v);
    auto* view = tile_layer_->add_child(std::make_unique<TileView>(*context_, v));
    insert_by_row(view);
    tiles_.set(v, view);
    view->focus_entered.connect([this, v] { show_cluster(v); }).release();
    view->focus_exited.connect([this] { clear_cluster(); }).release();
    widen_limits(view->position());
    // The homestead takes the focus unless a panel that opened first (the arrival) holds it.
    engine::Control* owner = tree() ? tree()->focus_owner() : nullptr;
    if (v == World::HOME && (owner == nullptr || !owner->is_visible_in_tree())) view->grab_focus();
    if (session_.logic.sfx != nullptr) session_.logic.sfx->play("tile_appear");
    return view;
}

void WorldView::insert_by_row(TileView* view) {
    // Children stay sorted back to front; a new tile goes before the first one drawn after it.
    const std::size_t n = tile_layer_->child_count();
    std::size_t lo = 0, hi = n - 1;  // the new view is last
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        auto* other = static_cast<TileView*>(tile_layer_->child(mid));
        if (drawn_before(other->vector(), view->vector()))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo != n - 1) tile_layer_->move_child(view, static_cast<int>(lo));
}

void WorldView::widen_limits(Vec2 p) {
    if (!box_) box_ = engine::Rect{0, 0, 0, 0};
    engine::Rect& b = *box_;
    float left = b.x, top = b.y, right = b.x + b.w, bottom = b.y + b.h;
    if (p.x < left)
        left = p.x;
    else if (p.x > right)
        right = p.x;
    if (p.y < top)
        top = p.y;
    else if (p.y > bottom)
        bottom = p.y;
    b = {left, top, right - left, bottom - top};
    camera_->set_limits(left - LIMIT_MARGIN_X, top - LIMIT_MARGIN_Y, right + LIMIT_MARGIN_X,
                        bottom + LIMIT_MARGIN_Y);
}

void WorldView::refresh_landmark_highlight() {
    bool shown = false;
    for (auto& [v, view] : tiles_) {
        const TileRecord* t = view->record();
        bool candidate = !shown && view->has_aurora() && t != nullptr && t->unique > UNIQUE_NONE;
        view->set_landmark_icon(candidate);
        shown = shown || candidate;
    }
}

void WorldView::show_cluster(const Cube& v) {
    const GameRecord* game = session_.data.game();
    const TileRecord* t = game ? game->world.find(v) : nullptr;
    if (t == nullptr || !t->building || session_.game_screen.ready() == false) return;
    const std::string& key = *t->building;
    auto mark = [this](const Cube& c) {
        if (TileView* view = tile(c)) view->toggle_cluster(true);
    };
    if (key == "gothi") {
        for (const Cube& n : Hex::neighbors(v)) {
            const TileRecord* nt = game->world.find(n);
            if (nt && nt->building && nt->building->rfind("sacred_", 0) == 0) mark(n);
        }
        return;
    }
    if (key == "house") {
        for (const auto& [c, other] : game->world)
            if (c != v && other.building && *other.building == "house") mark(c);
        return;
    }
    if (const auto* vacant = game->vacant.find(v))
        for (const Cube& c : *vacant) mark(c);
    if (const auto* locals = game->locals.find(v))
        for (const LocalEntry& l : *locals)
            if (l.source && *l.source != v) mark(*l.source);
}

void WorldView::clear_cluster() {
    for (auto& [v, view] : tiles_) view->toggle_cluster(false);
}

void WorldView::move_focus(Vec2 d) {
    if (d.x == 0 && d.y == 0) return;
    engine::Control* owner = tree() ? tree()->focus_owner() : nullptr;
    auto* current = dynamic_cast<TileView*>(owner);
    if (current == nullptr) {
        // Nothing on the map has the focus: the homestead takes it. A bar's button keeps its own.
        if (owner != nullptr && owner->is_visible_in_tree()) return;
        if (TileView* home = tile(World::HOME)) {
            home->grab_focus();
            last_focus_move_ms_ = clock_ms_;
        }
        return;
    }
    int dir = static_cast<int>(Hex::angle_to_hex_direction(std::atan2(d.y, d.x)));
    const bool controller = controls_ != nullptr && controls_->scheme == Controls::CONTROLLER;
    if (!controller && d.x == 0 && d.y > 0) dir = 2;  // straight down: bottom right on a keyboard
    if (TileView* next = tile(current->vector() + Hex::direction(dir))) {
        next->grab_focus();
        last_focus_move_ms_ = clock_ms_;
    }
}

void WorldView::input(engine::InputEvent& e) {
    if (!focus_processing_ || !e.pressed || e.echo) return;
    Vec2 d;
    if (e.is_action_pressed("ui_left"))
        d = {-1, 0};
    else if (e.is_action_pressed("ui_right"))
        d = {1, 0};
    else if (e.is_action_pressed("ui_up"))
        d = {0, -1};
    else if (e.is_action_pressed("ui_down"))
        d = {0, 1};
    else
        return;
    engine::Control* owner = tree() ? tree()->focus_owner() : nullptr;
    if (owner != nullptr && dynamic_cast<TileView*>(owner) == nullptr && owner->is_visible_in_tree()) return;
    e.accept();
    if (last_focus_move_ms_ > 0 && clock_ms_ - last_focus_move_ms_ <= FOCUS_REPEAT_MS) return;
    move_focus(d);
}

void WorldView::keys(double delta) {
    if (tree() == nullptr) return;
    const engine::InputMap& map = tree()->input_map();
    if (focus_processing_) {
        Vec2 d = map.get_vector("ui_left", "ui_right", "ui_up", "ui_down", 0.5f);
        // Held input repeats a move at most every 200 ms; the first press moved at once.
        if ((d.x != 0 || d.y != 0) && clock_ms_ - last_focus_move_ms_ > FOCUS_REPEAT_MS) {
            engine::Control* owner = tree()->focus_owner();
            if (owner == nullptr || dynamic_cast<TileView*>(owner) != nullptr) move_focus(d);
        }
    }
    if (camera_processing_) {
        const float steps = static_cast<float>(delta * 60);
        Vec2 pan = map.get_vector("pan_left", "pan_right", "pan_up", "pan_down", 0.5f);
        if (pan.x != 0 || pan.y != 0) camera_->move(pan * (PAN_PER_STEP * steps));
        float zoom = map.get_axis("zoom_in", "zoom_out");
        if (zoom != 0) camera_->set_zoom(camera_->zoom() + zoom * steps / 15);
    }
}

void WorldView::update_season(double p) {
    if (!context_) return;
    const GameRecord* game = session_.data.game();
    snow_falling_ = p > 0.5 && p < 0.99;
    snow_->set_emitting(snow_falling_);
    float look = 0;
    if (p < 0.1 && game != nullptr && game->turn > 1)
        look = static_cast<float>(1 - 10 * p);
    else if (p > 0.5)
        look = static_cast<float>((p - 0.5) * 2);
    look = std::clamp(look, 0.0f, 1.0f);
    // The winter pictures go with the winter; summer needs only the plain ones.
    if (look == 0 && context_->winter_look > 0 && art_) art_->release_winter();
    context_->winter_look = look;
    context_->year_progress = p;
    context_->turn = game != nullptr ? game->turn : 0;
    backdrop_->set_winter_look(look);
}

void WorldView::on_overlay_closed() {
    if (fire_) {
        camera_->move_to(*fire_);
        fire_.reset();
    }
    if (tutorial_listening_) tutorial_step();
}

bool WorldView::build_overlay_open() const {
    for (const Router::Overlay& o : session_.router.overlays())
        if (o.key == "build") return true;
    return false;
}

void WorldView::on_tile_explored() {
    // The first exploration has ended: the tile it explored, in the middle, with its step.
    if (session_.data.profile.tutorial != TUTORIAL_EXPLORATION_FINISHED) return;
    Logic& logic = session_.logic;
    logic.tile_select(World::TUTORIAL_EXPLORE);
    camera_->move_to(World::TUTORIAL_EXPLORE, [&logic] { logic.open_overlay("tutorial"); });
}

void WorldView::tutorial_step() {
    Logic& logic = session_.logic;
    const GameRecord* game = session_.data.game();
    if (game == nullptr || !context_) return;
    const Cube sea = World::TUTORIAL_SEA, explore = World::TUTORIAL_EXPLORE, unique = World::TUTORIAL_UNIQUE;
    switch (session_.data.profile.tutorial) {
        case TUTORIAL_HOMESTEAD:
            logic.open_overlay("tutorial");
            break;
        case TUTORIAL_CONSTRUCTION:
            logic.tile_select(sea);
            camera_->move_to(sea, [&logic] { logic.open_overlay("tutorial"); });
            break;
        case TUTORIAL_CONSTRUCTION_MENU:
            logic.open_overlay("build", Logic::Json::array({Logic::Json::array({sea.x, sea.y, sea.z})}));
            break;
        case TUTORIAL_EXPLORATION:
            // The fisherman is the build overlay's to raise, as the press on its button would: it hears
            // the pointing step close after this view and goes away once it has built. Its going brings
            // this step back with the map clear.
            if (build_overlay_open()) break;
            logic.tile_select(explore);
            camera_->move_to(explore, [&logic] { logic.open_overlay("tutorial"); });
            break;
        case TUTORIAL_EXPLORATION_ACTION:
            logic.open_overlay("tutorial");
            break;
        case TUTORIAL_EXPLORATION_UNIQUE:
            logic.tile_deselect();
            context_->actions.explore(explore);
            if (TileView* u = tile(unique)) u->grab_focus();
            camera_->move_to(unique, [&logic] { logic.open_overlay("tutorial"); });
            break;
        case TUTORIAL_PAUSE:
            // The unique tile lies on the known land's edge, so the view centred on it was half
            // open sea. With its step read, the view settles between it and the homestead: the land,
            // the scout at work and what it will find all in sight while the clock runs.
            if (!settled_after_unique_) {
                settled_after_unique_ = true;
                camera_->move_to_point(engine::lerp(to_vec(Hex::grid_to_global_center(unique)),
                                                    to_vec(Hex::grid_to_global_center(World::HOME)), 0.7f));
            }
            break;
        case TUTORIAL_EXPLORATION_FINISHED:
            tutorial_listening_ = false;
            break;
        default:
            break;
    }
}

}  // namespace hx::game
