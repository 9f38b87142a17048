/*
 * Fetches a recorded run from the backend and replays it in a page of its own, with speed, pause
 * and back controls. The state moves from LOADING to PLAYING, FAILED or NO_RUN, and a retry leads
 * from FAILED back to LOADING. Once loaded, watch_ owns the replayed session; process() advances
 * it, and its screen changes build or drop the map and bars on the stage. Changes to the state,
 * speed or pause end in sync(), which sets the widgets from the current values. The map's views
 * refer to the session, so they must be gone before watch_ is.
 */
#include "game/screens/watch_view.h"

#include <algorithm>

#include "core/backend/backend.h"
#include "core/run/run_watch.h"
#include "core/session.h"
#include "core/text/numbers.h"
#include "core/text/translation.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"
#include "game/bars/settlement_bars.h"
#include "game/screens/leaderboard_view.h"
#include "game/ui/frames.h"
#include "game/ui/input_icon.h"
#include "game/ui/palette.h"
#include "game/ui/ui_context.h"
#include "game/world/world_view.h"

namespace hx::game {

namespace {

constexpr float STRIP_WIDTH = 1180;
constexpr float STRIP_HEIGHT = 132;
// Below the top bar of the replayed settlement, so neither hides the other.
constexpr float STRIP_TOP = 118;

TrLabel* line(engine::Control* parent, const char* name, int size) {
    auto* l = parent->make_child<TrLabel>();
    l->set_name(name);
    l->set_font_size(size);
    l->set_color(palette::paper);
    l->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    return l;
}

// The key or button that does the same as a control, at its right end.
void badge(UiButton* b, const char* action) {
    auto* icon = b->make_child<InputIcon>(action);
    icon->set_name(std::string(action) + "_input");
    // Anchored to the middle of the right edge: the box runs from 70 to 8 left of it and 16 up and
    // down, so 62 by 32, the size of the speed icon in the strip.
    icon->set_anchors(1, 0.5f, 1, 0.5f);
    icon->set_offsets(-70, -16, -8, 16);
}

}  // namespace

// Children made later lie over earlier ones, so the order is stage, cover, strip, middle. The
// backend may be null; fetch() then fails at once.
WatchView::WatchView(Backend* backend, Board board, std::int64_t entry, std::string player)
    : backend_(backend), board_(board), entry_(entry), player_(std::move(player)) {
    set_name("watch");
    set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    // Everything under it is the board's: no click passes.
    set_mouse_filter(engine::MouseFilter::STOP);
    set_focus_scope(true);
    set_process(true);
    set_process_input(true);
    set_draw_callback([](engine::DrawList& list, const engine::Control& c) { list.rect(c.local_rect(), palette::void_); });

    stage_ = make_child<engine::Control>();
    stage_->set_name("stage");
    stage_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    stage_->set_mouse_filter(engine::MouseFilter::IGNORE);
    // Over the replayed map and bars: they show, and take no click.
    auto* cover = make_child<engine::Control>();
    cover->set_name("cover");
    cover->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    cover->set_mouse_filter(engine::MouseFilter::STOP);

    strip_ = make_child<engine::Control>();
    strip_->set_name("strip");
    strip_->set_anchors(0.5f, 0, 0.5f, 0);
    // Centred on the window's middle, 590 to each side, and from 118 down to 250.
    strip_->set_offsets(-STRIP_WIDTH / 2, STRIP_TOP, STRIP_WIDTH / 2, STRIP_TOP + STRIP_HEIGHT);
    strip_->set_mouse_filter(engine::MouseFilter::STOP);
    strip_->set_draw_callback([this](engine::DrawList& list, const engine::Control& c) {
        const engine::Rect r = c.local_rect();
        frames::draw_board(list, r);
        // How far the run has come, along the board's foot.
        const double done = watch_ ? watch_->progress() : 0.0;
        // The 1180 wide strip leaves a track of 1124, so a run half done fills 562 of it. The
        // callback reads watch_ at draw time and shows an empty track until a run is loaded.
        const engine::Rect track{r.x + 28, r.y + r.h - 20, r.w - 56, 6};
        list.rect(track, palette::brown);
        list.rect({track.x, track.y, track.w * static_cast<float>(done), track.h}, palette::primary);
    });
    auto* rows = strip_->make_child<engine::VBoxContainer>();
    rows->set_anchors_preset(engine::AnchorPreset::FULL_RECT, 14);
    rows->set_separation(6);
    auto* top = rows->make_child<engine::HBoxContainer>();
    top->set_alignment(engine::BoxAlign::CENTER);
    top->set_separation(36);
    title_ = line(top, "title", 30);
    title_->set_bold(true);
    title_->set_color(palette::primary);
    progress_ = line(top, "progress", 30);
    auto* controls = rows->make_child<engine::HBoxContainer>();
    controls->set_alignment(engine::BoxAlign::CENTER);
    controls->set_separation(14);
    // The key or button that steps through the speeds, before them.
    auto* cycle = controls->make_child<InputIcon>("ui_cycle_speed");
    cycle->set_name("ui_cycle_speed_input");
    cycle->set_custom_minimum_size({62, 32});
    cycle->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    for (int speed : WATCH_SPEEDS) {
        auto* b = controls->make_child<UiButton>();
        b->set_name("speed_" + std::to_string(speed));
        b->set_text_key("T_UI_WATCH_SPEED", {{"number", number_text(speed)}});
        b->set_toggle_mode(true);
        b->set_custom_minimum_size({110, 60});
        b->pressed.connect([this, speed] { set_speed(speed); }).release();
        // Stored in the order of WATCH_SPEEDS, since sync() pairs button and speed by index.
        speeds_.push_back(b);
    }
    pause_ = controls->make_child<UiButton>("T_UI_WATCH_PAUSE");
    pause_->set_name("pause");
    pause_->set_custom_minimum_size({280, 60});
    pause_->pressed.connect([this] { toggle_pause(); }).release();
    badge(pause_, "ui_pause");
    back_ = controls->make_child<UiButton>("T_UI_BACK");
    back_->set_name("back");
    back_->set_custom_minimum_size({280, 60});
    back_->pressed.connect([this] { close(); }).release();
    badge(back_, "ui_cancel");

    // The state of the fetch, and the end of the run, in the middle of the window.
    auto* middle = make_child<engine::VBoxContainer>();
    middle->set_name("middle");
    middle->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    middle->set_offsets(-420, -80, 420, 120);
    middle->set_separation(18);
    middle->set_mouse_filter(engine::MouseFilter::IGNORE);
    status_ = line(middle, "status", 32);
    status_->set_autowrap(true);
    status_->set_align(engine::text::Align::CENTER);
    status_->set_custom_minimum_size({840, 0});
    // The end on a board of its own, so it reads over any map.
    end_box_ = middle->make_child<engine::HBoxContainer>();
    end_box_->set_name("end_board");
    end_box_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_SHRINK_CENTER);
    end_box_->set_draw_callback([](engine::DrawList& list, const engine::Control& c) {
        const engine::Rect r = c.local_rect();
        frames::draw_board(list, {r.x - 40, r.y - 14, r.w + 80, r.h + 28});
    });
    end_ = line(end_box_, "end", 40);
    end_->set_bold(true);
    end_->set_color(palette::primary);
    retry_ = middle->make_child<UiButton>("T_UI_REFRESH");
    retry_->set_name("retry");
    retry_->set_custom_minimum_size({300, 72});
    retry_->set_size_flags(engine::SIZE_SHRINK_CENTER, engine::SIZE_FILL);
    retry_->pressed.connect([this] { retry(); }).release();

    // Connected before fetch(), because the answer may arrive inside that call. The signals carry
    // answers for other requests too, so each handler checks board and entry, and the LOADING test
    // drops an answer that comes after this view has settled.
    if (backend_ != nullptr) {
        connections_.push_back(backend_->run_loaded.connect([this](const WatchedRun& run) {
            if (state_ == State::LOADING && run.board == board_ && run.entry == entry_) on_loaded(run);
        }));
        connections_.push_back(
            backend_->run_failed.connect([this](Board b, std::int64_t e, const std::string& why) {
                if (state_ == State::LOADING && b == board_ && e == entry_) on_failed(why);
            }));
    }
    // Has to be last: it calls sync(), which touches the widgets made above.
    fetch();
}

WatchView::~WatchView() {
    // Cut first, so that no screen change can call follow_screen() and build a new map during the
    // teardown.
    screen_.disconnect();
    // The map's views follow the replayed session: they go before it does, those already dropped too.
    while (stage_->child_count() > 0) stage_->remove_child(stage_->child(stage_->child_count() - 1));
    world_ = nullptr;
    bars_ = nullptr;
    watch_.reset();
}

// Also covers an answer that came during construction: the handlers leave the focus alone outside
// the tree, so it starts on the back button whatever the state.
void WatchView::on_ready() {
    engine::Control::on_ready();
    sync();
    back_->grab_focus();
}

void WatchView::fetch() {
    state_ = State::LOADING;
    sync();
    // Any reason but RUN_NOT_KEPT leads to FAILED, so the retry button appears here as well.
    if (backend_ == nullptr) return on_failed(Backend::RUN_FETCH_FAILED);
    // The answer may come within the call (a cached or refused request): the state is set before.
    backend_->get_run(board_, entry_);
}

void WatchView::retry() {
    if (state_ != State::FAILED) return;
    fetch();
    // fetch() hides the retry button that was just pressed, so the focus needs a new home. If the
    // request failed within the call, on_failed() has already put it back on retry.
    if (state_ != State::FAILED && back_->is_visible_in_tree()) back_->grab_focus();
}

// Runs at most once per view, as nothing leads from PLAYING back to LOADING. The name in the run
// replaces the one the row gave.
void WatchView::on_loaded(const WatchedRun& run) {
    player_ = run.name;
    watch_ = std::make_unique<RunWatch>(run);
    state_ = State::PLAYING;
    screen_ = watch_->session().logic.screen_changed.connect(
        [this](const std::string& key, int) { follow_screen(key); });
    // The signal tells of later changes only, so the screen the session is on already is followed
    // by hand; otherwise a run that starts in the game would show no map.
    follow_screen(watch_->session().logic.screen());
    sync();
    if (is_inside_tree()) pause_->grab_focus();
}

void WatchView::on_failed(const std::string& why) {
    // A run that was not kept gets a message without a retry button; other failures can be tried
    // again.
    state_ = why == Backend::RUN_NOT_KEPT ? State::NO_RUN : State::FAILED;
    sync();
    if (state_ == State::FAILED && is_inside_tree()) retry_->grab_focus();
}

void WatchView::follow_screen(const std::string& key) {
    // Dropped even when the new screen is "game" again, so the views are rebuilt for the current
    // game instead of staying bound to the previous one. Other screens leave the stage empty.
    drop_map();
    if (key == "game") build_map();
}

void WatchView::build_map() {
    Session& s = watch_->session();
    // The views need both a game and its tile actions; without them the stage stays empty until
    // the next screen change.
    if (s.data.game() == nullptr || s.game_screen.tile_actions() == nullptr) return;
    world_ = stage_->make_child<WorldView>(s, ui_context().textures, nullptr);
    // Made after the world so the bars lie over it, and see-through to the mouse.
    bars_ = stage_->make_child<engine::Control>();
    bars_->set_name("bars");
    bars_->set_anchors_preset(engine::AnchorPreset::FULL_RECT);
    bars_->set_mouse_filter(engine::MouseFilter::IGNORE);
    attach_settlement_bars(bars_, s);
}

void WatchView::drop_map() {
    // Gone from the frame at once, freed at its end: the replayed world lives until its next frame,
    // which the watch plays no sooner than the next window frame.
    for (engine::Control* c : {static_cast<engine::Control*>(world_), bars_}) {
        if (c == nullptr) continue;
        c->set_visible(false);
        c->set_process(false);
        c->queue_free();
    }
    // Forgotten right away, so build_map() can make a new pair in the same frame while the old one
    // waits to be freed.
    world_ = nullptr;
    bars_ = nullptr;
}

void WatchView::set_speed(int speed) {
    if (watch_) watch_->set_speed(speed);
    sync();
}

void WatchView::toggle_pause() {
    // An ended run has nothing to resume, and the keys reach this method even while the button is
    // disabled.
    if (!watch_ || watch_->ended()) return;
    watch_->toggle_pause();
    sync();
}

void WatchView::close() {
    // The view does not remove itself; whoever opened it does so through this callback.
    if (closed) closed();
}

// Can be called at any time and in any state, before a run is loaded too, as the parts that need
// watch_ check it or the PLAYING state, which is set after watch_ exists.
void WatchView::sync() {
    const bool playing = state_ == State::PLAYING;
    title_->set_key("T_UI_WATCH_TITLE", {{"player", shown_board_name(player_)}});
    status_->set_visible(!playing);
    status_->set_key(state_ == State::LOADING  ? "T_UI_WATCH_LOADING"
                     : state_ == State::FAILED ? "T_UI_WATCH_FAILED"
                                               : "T_UI_WATCH_NO_RUN");
    retry_->set_visible(state_ == State::FAILED);
    progress_->set_visible(playing);
    for (std::size_t i = 0; i < speeds_.size(); ++i) {
        speeds_[i]->set_visible(playing);
        // A press toggles its button by itself; setting all of them here leaves just the current
        // speed down, even when that same button was pressed again.
        speeds_[i]->set_toggled(watch_ && watch_->speed() == WATCH_SPEEDS[i]);
    }
    pause_->set_visible(playing);
    const bool ended = watch_ && watch_->ended();
    pause_->disable(ended);
    pause_->set_text_key(watch_ && watch_->paused() ? "T_UI_WATCH_RESUME" : "T_UI_WATCH_PAUSE");
    end_box_->set_visible(ended);
    if (ended) {
        const std::int64_t moons = watch_->result().score;
        const std::string counted = tr_n("T_UI_N_MOONS", moons, {{"amount", number_text(moons)}});
        // When the replay's result does not match the board's row, that is said instead of won or
        // lost.
        if (!watch_->agrees_with_row())
            end_->set_key("T_UI_WATCH_DIFFERS");
        else
            end_->set_key(watch_->result().won == 1 ? "T_UI_WATCH_WON" : "T_UI_WATCH_LOST", {{"moons", counted}});
    }
    // The text is renewed only when the moon or year moves. process() compares against the same
    // two fields, so they must be updated here or it would sync every frame.
    if (playing && (watch_->moon() != shown_moon_ || watch_->year() != shown_year_)) {
        shown_moon_ = watch_->moon();
        shown_year_ = watch_->year();
        const int moon = shown_moon_, year = shown_year_;
        // The builder holds copies of the two numbers, so it does not reach back into the view.
        progress_->set_builder([moon, year] {
            return tr("T_UI_WATCH_PROGRESS",
                      {{"year", tr("T_UI_YEAR_N", {{"number", number_text(year)}})},
                       {"moons", tr_n("T_UI_N_MOONS", moon, {{"amount", number_text(moon)}})}});
        });
    }
}

void WatchView::process(double delta) {
    if (!watch_) return;
    const bool was_ended = watch_->ended();
    watch_->advance(delta);
    // Done before sync() disables the pause button, so the focus is not left on a control that no
    // longer answers.
    if (watch_->ended() && !was_ended && pause_->has_focus()) back_->grab_focus();
    // The replayed map's tiles never hold the focus: a key on them would act on the run.
    if (engine::SceneTree* t = tree())
        if (engine::Control* owner = t->focus_owner(); owner != nullptr && stage_->is_ancestor_of(owner))
            (pause_->is_disabled() ? back_ : pause_)->grab_focus();
    // Ending is checked apart from the date, since a run can end without a new moon.
    if (watch_->ended() != was_ended || watch_->moon() != shown_moon_ || watch_->year() != shown_year_) sync();
}

WatchView* watch_row(engine::Control& page, LeaderboardView& board, Backend* backend, Board which,
                     const LeaderboardRow& row) {
    auto* view = page.make_child<WatchView>(backend, which, row.entry, row.player);
    // Row numbers start at 1 and the board's buttons at 0, so row 1 returns the focus to button 0.
    const int index = row.number - 1;
    engine::Ref<WatchView> ref(view);
    LeaderboardView* shown = &board;
    // Closing can be asked for twice before the deferred removal, by button and by key; the second
    // call stops at the check. The board is held as a plain pointer, so it has to outlive the
    // view. The focus goes back to the row's button only if it still exists and the row can still
    // be watched.
    view->closed = [ref, shown, index] {
        if (!ref || ref->is_queued_for_deletion()) return;
        ref->queue_free();
        if (UiButton* b = shown->watch_button(index); b != nullptr && shown->watchable(index)) b->grab_focus();
    };
    return view;
}

void WatchView::input(engine::InputEvent& event) {
    if (!is_visible_in_tree()) return;
    // Taken whole, press and release: the replayed bars' own keys would act on the run.
    for (const char* action : {"ui_pause", "ui_cycle_speed", "ui_cancel", "toggle_time_pause"}) {
        // The first action that matches is the one carried out, so an event bound to two of them
        // acts once.
        if (!event.is_action(action)) continue;
        event.accept();
        if (!event.is_action_pressed(action)) return;
        const std::string a = action;
        if (a == "ui_cancel") {
            close();
        } else if (a == "ui_cycle_speed") {
            if (watch_) {
                const auto* at = std::find(std::begin(WATCH_SPEEDS), std::end(WATCH_SPEEDS), watch_->speed());
                const std::size_t i = static_cast<std::size_t>(at - std::begin(WATCH_SPEEDS));
                // Steps to the next speed and wraps at the end: with three speeds, index 2 gives
                // (2 + 1) % 3 = 0.
                set_speed(WATCH_SPEEDS[(i + 1) % std::size(WATCH_SPEEDS)]);
            }
        } else {
            // Both ui_pause and toggle_time_pause end here.
            toggle_pause();
        }
        return;
    }
}

}  // namespace hx::game
