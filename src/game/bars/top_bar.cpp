/*
 * Builds the bar across the top of the screen and keeps its figures in step with the game. The
 * constructor makes the widgets, links each anchor to its tooltip and connects the logic's signals
 * to small refresh methods, each of which reads the records again instead of trusting a passed
 * value. Artifact icons come and go at both ends, and every such change rebuilds the list that the
 * cycle actions step through. The flag set_up_ holds back the emphasis until the first fill is
 * done. The dial and the trembling toll are driven by the frame instead of by signals alone.
 */
#include "game/bars/top_bar.h"

#include <algorithm>
#include <cmath>

#include "core/config/enums.h"
#include "core/config/quests.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/text/numbers.h"
#include "core/util.h"
#include "engine/draw_list.h"
#include "engine/particles.h"
#include "engine/scene_tree.h"
#include "engine/text/text_system.h"
#include "engine/widgets/panel.h"
#include "game/bars/bar_figures.h"
#include "game/bars/figure_tooltip.h"
#include "game/ui/frames.h"
#include "game/ui/palette.h"

namespace hx::game {

using engine::Vec2;

namespace {
engine::Label* figure(engine::Control* parent, const char* name, int size = 34) {
    auto* l = parent->make_child<engine::Label>();
    l->set_name(name);
    l->set_font_size(size);
    l->set_bold(true);
    l->set_color(palette::text_light);
    l->set_vertical_align(engine::VerticalAlign::CENTER);
    l->set_mouse_filter(engine::MouseFilter::IGNORE);
    l->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    return l;
}
// A small picture before a figure, saying what it counts.
void bar_icon(engine::Control* parent, const char* path, float side = 34) {
    auto* icon = parent->make_child<engine::TextureRect>();
    icon->set_texture(engine::text::text_system().image(path));
    icon->set_custom_minimum_size({side, side});
    icon->set_expand(true);
    icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
    icon->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    icon->set_mouse_filter(engine::MouseFilter::IGNORE);
}
engine::VBoxContainer* column(engine::Control* parent) {
    auto* c = parent->make_child<engine::VBoxContainer>();
    c->set_separation(4);
    c->set_alignment(engine::BoxAlign::CENTER);
    c->set_mouse_filter(engine::MouseFilter::IGNORE);
    return c;
}
// The icon that an artifact of this type is shown under: a category icon or a single artifact's.
std::string icon_id(int type, const std::string& name) {
    // Every saga shares one id and every settlement another, so a second saga finds the icon
    // already there and makes it bounce instead of adding a new one.
    if (type == FX_TYPE_SAGA) return "saga";
    if (type == FX_TYPE_SETTLEMENT) return "settlement";
    return name;
}
}  // namespace

TopBar::TopBar(Data& data, Logic& logic) : data_(data), logic_(logic) {
    set_name("top_bar");
    // Anchored to both upper corners with HEIGHT as the lower offset: the width follows the parent
    // and the height stays fixed.
    set_anchors(0, 0, 1, 0);
    set_offsets(0, 0, 0, HEIGHT);
    // The bar covers the map: the tiles under it neither show through nor take the pointer.
    set_mouse_filter(engine::MouseFilter::STOP);
    set_process(true);
    set_process_unhandled_input(true);

    row_ = make_child<engine::HBoxContainer>();
    row_->set_separation(28);
    row_->set_alignment(engine::BoxAlign::CENTER);
    row_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // The keys or buttons that step through the tooltips, at either end of the bar.
    auto cycle_icon = [this](const char* action) {
        auto* icon = row_->make_child<InputIcon>(action);
        // The name is built from the action, so ui_cycle_left gives ui_cycle_left_input and the
        // two ends can be told apart.
        icon->set_name(std::string(action) + "_input");
        icon->set_custom_minimum_size({72, 36});
        icon->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
        cycle_icons_.push_back(icon);
    };
    cycle_icon("ui_cycle_left");
    left_ = row_->make_child<engine::HBoxContainer>();
    left_->set_name("artifacts_left");
    left_->set_separation(10);
    left_->set_mouse_filter(engine::MouseFilter::PASS);

    // Anchors made with false receive their own widgets through make_content; the gain and toll
    // anchors, made without it, show their figure through label().
    heart_tip_ = row_->make_child<TooltipAnchor>(false);
    heart_tip_->set_name("heart_tip");
    heart_block_ = heart_tip_->make_content<engine::HBoxContainer>();
    heart_block_->set_name("heart");
    heart_block_->set_mouse_filter(engine::MouseFilter::IGNORE);
    bar_icon(heart_block_, "assets/icons/icon_heart.png", 40);
    heart_ = figure(heart_block_, "heart_figure", 40);
    heart_->set_color(palette::paper);
    figure(heart_block_, "slash", 30)->set_text("/");
    cap_ = figure(heart_block_, "cap", 30);
    house_ = figure(heart_block_, "house_notice", 30);
    house_->set_text("\u2302");
    house_->set_color(palette::primary);
    // Made transparent instead of hidden, because the show animation works on the opacity alone.
    house_->set_opacity(0);
    // A single upward burst from the cap, with all particles released at once and fading to
    // transparent. It waits here until the handler for lost excess sets the amount and restarts
    // it.
    auto* excess = cap_->make_child<engine::Particles>();
    excess->set_name("excess");
    excess->settings().one_shot = true;
    excess->settings().explosiveness = 1;
    excess->settings().lifetime = 0.8;
    excess->settings().direction = {0, -1};
    excess->settings().spread_degrees = 70;
    excess->settings().velocity_min = 80;
    excess->settings().velocity_max = 160;
    excess->settings().color_start = palette::heart;
    excess->settings().color_end = palette::heart.with_alpha(0);

    bar_icon(row_, "assets/font/icon_turn.png", 28);
    gain_ = row_->make_child<TooltipAnchor>();
    gain_->set_name("gain");
    year_tip_ = row_->make_child<TooltipAnchor>(false);
    year_tip_->set_name("year_tip");
    year_tip_->set_size_flags(engine::SIZE_FILL, engine::SIZE_SHRINK_CENTER);
    dial_ = year_tip_->make_content<YearDial>();
    dial_->set_name("year_dial");
    bar_icon(row_, "assets/font/icon_heart_lost.png", 30);
    toll_ = row_->make_child<TooltipAnchor>();
    toll_->set_name("toll");
    toll_->label()->set_color(palette::paper);

    upgrade_tip_ = row_->make_child<TooltipAnchor>(false);
    upgrade_tip_->set_name("upgrade_tip");
    auto* up_row = upgrade_tip_->make_content<engine::HBoxContainer>();
    up_row->set_mouse_filter(engine::MouseFilter::IGNORE);
    bar_icon(up_row, "assets/icons/icon_homestead.png", 40);
    auto* up = column(up_row);
    up->set_name("upgrade");
    upgrade_label_ = figure(up, "upgrade_label", 24);
    upgrade_ = up->make_child<ProgressBar>();
    upgrade_->set_name("upgrade_bar");
    quest_tip_ = row_->make_child<TooltipAnchor>(false);
    quest_tip_->set_name("quest_tip");
    auto* quest_row = quest_tip_->make_content<engine::HBoxContainer>();
    quest_row->set_mouse_filter(engine::MouseFilter::IGNORE);
    bar_icon(quest_row, QUEST_ICON, 36);
    auto* quest = column(quest_row);
    quest->set_name("quest");
    quest_label_ = figure(quest, "quest_label", 24);
    quest_ = quest->make_child<ProgressBar>();
    quest_->set_name("quest_bar");
    quest_->set_fill_color(palette::renown);

    right_ = row_->make_child<engine::HBoxContainer>();
    right_->set_name("artifacts_right");
    right_->set_separation(10);
    right_->set_mouse_filter(engine::MouseFilter::PASS);
    cycle_icon("ui_cycle_right");

    // The tooltips are children of the bar, not of the row, so the row's layout does not make room
    // for them. The harvest and winter tooltips must exist before the first artifact is added
    // below, because rebuild_cycle stores both in its list.
    harvest_ = make_child<HarvestTooltip>(data_, logic_);
    harvest_->set_owner(gain_);
    gain_->set_host(harvest_);
    winter_ = make_child<WinterTooltip>(data_, logic_);
    winter_->set_owner(toll_);
    toll_->set_host(winter_);
    // Links both ways: the tooltip learns its owner and the anchor learns which host to open.
    // These tooltips are reached through their anchors only; rebuild_cycle does not list them.
    auto figure_tip = [this](TooltipAnchor* anchor, const char* name, std::function<FigureText()> make) {
        auto* tip = make_child<FigureTooltip>(std::move(make));
        tip->set_name(name);
        tip->set_owner(anchor);
        anchor->set_host(tip);
        return tip;
    };
    heart_tooltip_ = figure_tip(heart_tip_, "heart_tooltip", [this] { return figure_texts::heart(data_); });
    year_tooltip_ = figure_tip(year_tip_, "year_tooltip", [this] { return figure_texts::year(data_); });
    upgrade_tooltip_ =
        figure_tip(upgrade_tip_, "upgrade_tooltip", [this] { return figure_texts::upgrade(data_); });
    quest_tooltip_ = figure_tip(quest_tip_, "quest_tooltip", [this] { return figure_texts::quest(data_); });

    animations_ = make_child<engine::AnimationPlayer>();
    engine::Animation show(0.3);
    // Used in both directions: forwards it fades the house in over 0.3 seconds, and
    // set_house_notice plays it backwards to fade it out.
    show.track<float>([this](float a) { house_->set_opacity(a); }, {{0, 0.0f}, {0.3, 1.0f}});
    animations_->add_animation("show", std::move(show));
    // Swells the house to 1.15 at the halfway point and returns to 1 at the end, so a repeat joins
    // on without a jump.
    engine::Animation bob(1.2, true);
    bob.track<Vec2>(
        [this](Vec2 s) { house_->set_scale(s); },
        {{0, {1, 1}, engine::Trans::SINE}, {0.6, {1.15f, 1.15f}, engine::Trans::SINE}, {1.2, {1, 1}}});
    animations_->add_animation("bob", std::move(bob));

    // For signals without arguments; those that carry values are connected one by one. All
    // connections end up in the same list, since their handlers capture this.
    auto on = [this](Signal<>& s, auto fn) { connections_.push_back(s.connect(fn)); };
    connections_.push_back(
        logic_.artifact_gained.connect([this](const std::string& n) { on_artifact_gained(n); }));
    connections_.push_back(
        logic_.artifact_lost.connect([this](const std::string& n) { on_artifact_lost(n); }));
    on(logic_.currency_cap_changed, [this] { refresh_cap(); });
    on(logic_.currency_changed, [this] { refresh_heart(true); });
    on(logic_.currency_gain_changed, [this] { refresh_gain(); });
    on(logic_.currency_harvested, [this] {
        if (const GameRecord* g = data_.game()) dial_->pop_harvest(Util::moon_of_year(g->turn));
    });
    connections_.push_back(logic_.currency_excess_lost.connect([this, excess](double amount) {
        // Only whole units count: a loss of 0.7 gives 0 and no burst. A loss of 200 adds 200 to
        // the total but throws just 64 particles, which keeps a large loss cheap to draw.
        int n = std::max(0, static_cast<int>(amount));
        excess_ += n;
        if (n == 0) return;
        excess->settings().amount = std::min(n, 64);
        excess->restart();
    }));
    connections_.push_back(logic_.tick.connect([this](double, double, double) {
        refresh_dial();
        // The upgrade bar moves with the clock only while an upgrade is under way, with progress
        // strictly between 0 and 1. At other times the gain and homestead signals are enough to
        // update it.
        if (const GameRecord* g = data_.game(); g && g->upgrade_progress > 0 && g->upgrade_progress < 1)
            refresh_upgrade();
    }));
    on(logic_.winter_loss_updated, [this] { refresh_toll(); });
    on(logic_.quest_progress_changed, [this] { refresh_quest(); });
    on(logic_.homestead_upgrade_triggered, [this] { refresh_upgrade(); });
    on(logic_.homestead_upgrade_completed, [this] { refresh_upgrade(); });
    on(logic_.homestead_upgrade_finalized, [this] { refresh_upgrade(); });

    // The tutorial steps of the bar: only while the profile has not passed them.
    if (data_.profile.tutorial <= TUTORIAL_WINTER_REMINDER) {
        tutorial_ = true;
        // Two signals are needed because maybe_tutorial gives up while a modal layer is open: a
        // step held back at the end of a turn gets another chance when an overlay closes.
        on(logic_.overlay_closed, [this] { maybe_tutorial(); });
        on(logic_.turn_over, [this] { maybe_tutorial(); });
    }

    // Set-up: the artifacts held so far as if just gained, then every figure without its emphasis.
    if (const GameRecord* g = data_.game())
        for (const auto& [name, artifact] : g->artifacts) on_artifact_gained(name);
    refresh_heart(false);
    refresh_cap();
    refresh_gain();
    refresh_toll();
    refresh_quest();
    refresh_upgrade();
    refresh_dial();
    // Set last, so that none of the refresh calls above makes a figure pop as if it had just
    // changed.
    set_up_ = true;
}

// Lists the icons from left to right. An icon on its way out can still be a child of its group, so
// those marked as removing are passed over.
std::vector<ArtifactIcon*> TopBar::icons() const {
    std::vector<ArtifactIcon*> out;
    for (auto* group : {left_, right_})
        for (std::size_t i = 0; i < group->child_count(); ++i)
            if (auto* icon = dynamic_cast<ArtifactIcon*>(group->child(i)); icon && !icon->removing())
                out.push_back(icon);
    return out;
}

// Returns null both for an id that was never made and for an entry whose icon no longer exists.
ArtifactIcon* TopBar::icon_for(const std::string& id) const {
    auto it = made_.find(id);
    return it == made_.end() ? nullptr : it->second.get();
}

// The type is read from the game record, so the artifact must already be entered there when this
// is called; otherwise nothing happens. An icon that is being removed does not count as present: a
// new one is made and takes over its id.
void TopBar::on_artifact_gained(const std::string& name) {
    const GameRecord* g = data_.game();
    const Artifact* a = g ? g->artifacts.find(name) : nullptr;
    if (a == nullptr) return;
    const std::string id = icon_id(a->type, name);
    if (ArtifactIcon* existing = icon_for(id); existing && !existing->removing()) {
        existing->bounce_grow();
        return;
    }
    std::unique_ptr<ArtifactIcon> icon = a->type == FX_TYPE_SAGA || a->type == FX_TYPE_SETTLEMENT
                                             ? ArtifactIcon::category(data_, a->type)
                                             : ArtifactIcon::single(data_, name);
    bool left = a->type == FX_TYPE_SAGA || a->type == FX_TYPE_SETTLEMENT;
    // The group takes ownership of the icon; the pointer it returns is used for ordering and for
    // the lookup by id.
    ArtifactIcon* made = (left ? left_ : right_)->add_child(std::move(icon));
    // Sagas go to the front of the left group, so the order stays saga, then settlement, whichever
    // was gained first.
    if (a->type == FX_TYPE_SAGA) left_->move_child(made, 0);
    made_[id] = made;
    rebuild_cycle();
}

// Looks up the artifact's own name and does not go through icon_id, so losing one saga or
// settlement leaves their shared icon in place. The entry is erased at once, so a later gain of
// the same artifact makes a fresh icon.
void TopBar::on_artifact_lost(const std::string& name) {
    auto it = made_.find(name);
    if (it == made_.end()) return;
    if (ArtifactIcon* icon = it->second.get()) icon->remove();
    made_.erase(it);
    rebuild_cycle();
}

void TopBar::rebuild_cycle() {
    // What was shown goes away: the list it was picked from has changed.
    if (TooltipHost* shown = cycled()) shown->hide_tooltip();
    // Reset only after the shown tooltip is hidden, because cycled() finds it through the old
    // index and the old list.
    index_ = -1;
    cycle_.clear();
    for (std::size_t i = 0; i < left_->child_count(); ++i)
        if (auto* icon = dynamic_cast<ArtifactIcon*>(left_->child(i)); icon && !icon->removing())
            cycle_.emplace_back(icon);
    // The order follows the bar: left icons, harvest, right icons, winter. The two fixed tooltips
    // are added every time, so the list is never empty after a rebuild.
    cycle_.emplace_back(harvest_);
    for (std::size_t i = 0; i < right_->child_count(); ++i)
        if (auto* icon = dynamic_cast<ArtifactIcon*>(right_->child(i)); icon && !icon->removing())
            cycle_.emplace_back(icon);
    cycle_.emplace_back(winter_);
}

std::vector<TooltipHost*> TopBar::cycle() const {
    std::vector<TooltipHost*> out;
    // Entries whose target is gone, or is not a tooltip host, are skipped, so this list can be
    // shorter than the one index_ refers to.
    for (const auto& r : cycle_)
        if (auto* host = dynamic_cast<TooltipHost*>(r.get())) out.push_back(host);
    return out;
}

// An index of -1 means that nothing is shown. Callers must expect null, also for an entry whose
// target has gone.
TooltipHost* TopBar::cycled() const {
    if (index_ < 0 || index_ >= static_cast<int>(cycle_.size())) return nullptr;
    return dynamic_cast<TooltipHost*>(cycle_[static_cast<std::size_t>(index_)].get());
}

void TopBar::cycle_step(int step) {
    if (cycle_.empty()) rebuild_cycle();
    // Hidden before the index moves, while cycled() still points at the old tooltip; this keeps at
    // most one of the cycle open through stepping.
    if (TooltipHost* shown = cycled()) shown->hide_tooltip();
    const int n = static_cast<int>(cycle_.size());
    // Forward: ... last, nothing, first ...; backward from nothing jumps to the last.
    if (step > 0) {
        // With four entries, stepping forward from 3 gives -1, which shows nothing, and the next
        // step gives 0. Backward runs the same ring: 0 goes to -1, and -1 to 3.
        index_ = index_ >= n - 1 ? -1 : index_ + 1;
    } else {
        index_ = index_ < 0 ? n - 1 : index_ - 1;
    }
    if (TooltipHost* next = cycled()) next->show_tooltip();
}

// Acts on release, so holding the key down does not run through the list. Accepting the event
// marks it as used; other input is left untouched.
void TopBar::unhandled_input(engine::InputEvent& event) {
    if (event.is_action_released("ui_cycle_right")) {
        cycle_step(1);
        event.accept();
    } else if (event.is_action_released("ui_cycle_left")) {
        cycle_step(-1);
        event.accept();
    }
}

void TopBar::refresh_heart(bool emphasis) {
    const GameRecord* g = data_.game();
    if (g == nullptr) return;
    heart_->set_text(number_text(g->currency));
    // The pop needs both the caller's wish and a finished set-up. The counter records only pops
    // that were really started.
    if (emphasis && set_up_) {
        pop_scale(heart_);
        ++heart_pops_;
    }
    jitter_ = bar_figures::toll_jitter(*g);
    // When the trembling ends, process() stops writing the scale, so it is put back here;
    // otherwise the toll would stay stretched as the last frame left it.
    if (!jitter_) toll_->label()->set_scale({1, 1});
    overflow_check();
}

void TopBar::refresh_cap() {
    cap_->set_text(number_text(static_cast<int>(data_.get_global(RULE_CURRENCY_CAP).value_or(0))));
    if (set_up_) pop_scale(cap_);
    // The house notice is checked wherever heart, cap or gain changes, so each of the three can
    // switch it on or off.
    overflow_check();
}

void TopBar::refresh_gain() {
    const GameRecord* g = data_.game();
    if (g == nullptr) return;
    gain_->label()->set_text(bar_figures::gain_text(*g));
    if (set_up_) pop_scale(gain_->label());
    overflow_check();
    // A change of gain also re-reads the upgrade bar, which otherwise follows the homestead
    // signals and, during an upgrade, the tick.
    refresh_upgrade();
}

void TopBar::refresh_toll() {
    const GameRecord* g = data_.game();
    if (g == nullptr) return;
    toll_->label()->set_text(bar_figures::toll_range(*g));
    if (set_up_) pop_scale(toll_->label());
}

void TopBar::refresh_quest() {
    const GameRecord* g = data_.game();
    const Quest* quest = g ? Config::quests.at(g->quest) : nullptr;
    if (quest == nullptr) return;
    quest_label_->set_text(number_text(quest->amount));
    // The bar takes progress as a share of the amount. A quest with an amount of 0 shows an empty
    // bar instead of dividing by zero.
    quest_->set_value(quest->amount > 0 ? g->quest_progress / quest->amount : 0);
}

void TopBar::refresh_upgrade() {
    bar_figures::UpgradeBar bar = bar_figures::upgrade_bar(data_);
    upgrade_->set_value(bar.fill);
    // Without a next threshold the label keeps its last number; the fill is updated either way.
    if (bar.next) upgrade_label_->set_text(number_text(*bar.next));
}

void TopBar::refresh_dial() {
    if (const GameRecord* g = data_.game()) dial_->set_value(bar_figures::year_dial(*g));
}

// Acts only when the wish differs from what is shown. It is called on every change of currency,
// and starting the animation each time would keep the house from ever settling.
void TopBar::overflow_check() {
    bool wanted = bar_figures::house_notice(data_);
    if (wanted && !house_shown_) {
        set_house_notice(true);
    } else if (!wanted && house_shown_) {
        set_house_notice(false);
    }
}

void TopBar::set_house_notice(bool shown) {
    house_shown_ = shown;
    // Drops a bob still waiting behind show; without this, a notice withdrawn during its fade-in
    // could start bobbing after it was told to go.
    animations_->clear_queue();
    if (shown) {
        animations_->play("show");
        animations_->queue("bob");
    } else {
        // The bob may be stopped at any size, and the show animation does not touch the scale, so
        // it is set back to 1 by hand.
        house_->set_scale({1, 1});
        animations_->play_backwards("show");
    }
}

// Opens the overlay for the step the profile has reached, at most one per call and not while a
// modal layer is open. It does not advance the step itself. The element strings must match the
// names given to the widgets in the constructor, so renaming a widget there means changing it
// here.
void TopBar::maybe_tutorial() {
    if (!tutorial_ || logic_.modal_layers() > 0) return;
    const GameRecord* g = data_.game();
    if (g == nullptr) return;
    const char* element = nullptr;
    switch (data_.profile.tutorial) {
        case TUTORIAL_HEART:
            element = "heart";
            break;
        case TUTORIAL_TIME:
            element = "year_dial";
            break;
        case TUTORIAL_GAIN:
            element = "gain";
            break;
        case TUTORIAL_UPGRADE:
            element = "upgrade_bar";
            break;
        case TUTORIAL_WINTER:
            element = "toll";
            break;
        case TUTORIAL_WINTER_REMINDER:
            // The reminder waits for turn 7. Before that the element stays null and no overlay
            // opens, and the next signal tries again.
            if (g->turn >= 7) element = "toll";
            break;
        default:
            break;
    }
    if (element != nullptr) logic_.open_overlay("tutorial", nlohmann::ordered_json::array({element}));
}

void TopBar::process(double delta) {
    // The frame's tick came before the clock took this frame's time: read it again so the dial drawn
    // is the moon the game is in now, not the one the frame began in.
    refresh_dial();
    if (!jitter_) return;
    jitter_time_ += delta;
    // Swings between 0.94 and 1.06. The height gets the inverse, so at 1.06 wide the label is
    // about 0.943 high and seems to squeeze without growing.
    float s = 1 + 0.06f * static_cast<float>(std::sin(jitter_time_ * 40));
    engine::Label* l = toll_->label();
    // The pivot is worked out every frame, since a new toll text can change the label's size and
    // the trembling should stay centred.
    l->set_pivot({l->size().x / 2, l->size().y / 2});
    l->set_scale({s, 1 / s});
}

// The base class lays out the children first; the row is then placed again, moved down by the
// inset at its full height, so this order must stay.
void TopBar::layout_children() {
    engine::Control::layout_children();
    // Below the notch of a phone; on the desktop the inset is 0.
    const float inset = safe_top();
    fit_child(row_, {0, inset, size().x, size().y});
}

// Falls back to 0 while the bar is not in a tree and so has no safe area to ask for.
float TopBar::safe_top() const {
    return tree() != nullptr ? tree()->safe_area_top() : 0.0f;
}

// The bar reaches below its own size by the inset, so the pointer test must cover the same area
// that draw() paints. With a height of 80 and an inset of 30, y counts from 0 up to but not
// including 110.
bool TopBar::has_point(Vec2 local) const {
    return local.x >= 0 && local.x < size().x && local.y >= 0 && local.y < size().y + safe_top();
}

void TopBar::draw(engine::DrawList& list) {
    const float h = size().y + safe_top();
    // If the picture frame is drawn, nothing else is needed. Otherwise plain rectangles stand in:
    // a brown field with a strip 4 units high along its lower edge.
    if (frames::draw(list, frames::BEAM_TOP, {0, 0, size().x, h})) return;
    list.rect({0, 0, size().x, h}, palette::brown);
    list.rect({0, h - 4, size().x, 4}, palette::primary);
}

}  // namespace hx::game
