/*
 * Runs a tree of nodes through time, layout, drawing and input. A frame steps timers, tweens and
 * nodes, frees queued nodes, lays out the controls and then fills the draw list, so drawing works
 * from the rects just computed. Input goes to early handlers, then to controls by pointer position
 * or focus, then to late handlers, until something marks the event handled. Focus, hover and the
 * pressed control are held as Refs shared by these paths; handlers can destroy nodes, so the code
 * tests Refs again after calling out.
 */
#include "engine/scene_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/control.h"
#include "engine/draw_list.h"
#include "engine/tween.h"

namespace hx::engine {

// The root ignores the mouse, so a point that touches no other control hits nothing instead of the
// root. Entering comes before ready, so the root already belongs to this tree when ready runs.
SceneTree::SceneTree(Vec2 canvas_size) : canvas_size_(canvas_size), root_(std::make_unique<Control>()) {
    root_->set_name("root");
    root_->set_mouse_filter(MouseFilter::IGNORE);
    root_->set_rect_internal({0, 0, canvas_size.x, canvas_size.y});
    root_->propagate_enter(this);
    root_->propagate_ready();
}

// Nodes leave and die inside the body, while the tree's other members still exist. Left to member
// destruction, an exit callback could reach a member that is already gone.
SceneTree::~SceneTree() {
    root_->propagate_exit();
    deletions_.clear();
    root_.reset();
}

// Only the root's rect changes here; the controls below it follow at the next layout().
void SceneTree::set_canvas_size(Vec2 size) {
    canvas_size_ = size;
    root_->set_rect_internal({0, 0, size.x, size.y});
}

// The list is moved out before it runs, so an edit that defers another does not grow the container
// being iterated; the new one waits for the next run.
void SceneTree::run_deferred() {
    // Each deferred edit may defer more (it runs unlocked, so it will not).
    auto ops = std::move(deferred_);
    // A moved-from container is valid but not promised to be empty, so it is cleared explicitly.
    deferred_.clear();
    for (auto& op : ops) op();
}

// Appends matching nodes parent first, then children in order. A node queued for deletion hides
// its whole subtree. Callers run callbacks from this list and not from children_, so callbacks may
// change the tree.
void SceneTree::collect(Node* node, std::vector<Ref<Node>>& out, bool (*want)(const Node&)) const {
    if (node->queued_for_deletion_) return;
    if (want(*node)) out.emplace_back(node);
    for (const auto& c : node->children_) collect(c.get(), out, want);
}

namespace {
// Asked again just before a gathered node is called, since an earlier callback may have removed,
// queued or destroyed it.
bool live(Node* n) {
    return n && n->is_inside_tree() && !n->is_queued_for_deletion();
}
}  // namespace

// The order matters: deletions are flushed after the nodes have run, so a node queued during this
// frame stays valid until then, and the input map turns to the next frame last, after the process
// callbacks.
void SceneTree::process(double delta) {
    ++frame_count_;
    scheduler_.run_frame(delta);

    // A timeout handler may create timers, and adding to the vector being iterated would
    // invalidate it. The copy also means a new timer is not charged for this frame's delta.
    auto timers = timers_;
    for (auto& t : timers) {
        t->time_left_ -= delta;
        // The small slack absorbs rounding: taking 0.1 from 1.0 ten times in doubles leaves about
        // 1.4e-16, and without the slack such a timer would fire one frame late.
        if (t->time_left_ <= 1e-9 && !t->fired_) {
            t->fired_ = true;
            t->timeout.emit();
        }
    }
    // Erasing from the member and not from the copy keeps the timers that handlers have just
    // added.
    std::erase_if(timers_, [](const auto& t) { return t->fired_; });

    // Tweens made while stepping wait for the next frame.
    auto tweens = tweens_;
    for (auto& entry : tweens) {
        // A Ref is null both for a tween that never had a node and for one whose node died. The
        // bound flag tells them apart: the first keeps running, the second is killed.
        if (entry.bound) {
            Node* n = entry.node.get();
            if (!n || n->is_queued_for_deletion()) {
                entry.tween->kill();
                continue;
            }
            if (!n->is_inside_tree()) continue;  // waits while its node is out of the tree
        }
        entry.tween->step(delta);
    }
    // Finished or killed tweens go here, after the loop; those added while stepping are in the
    // member list and stay.
    std::erase_if(tweens_, [](const auto& entry) { return !entry.tween->is_valid(); });

    std::vector<Ref<Node>> nodes;
    collect(root_.get(), nodes, [](const Node& n) { return n.process_; });
    for (auto& r : nodes) {
        Node* n = r.get();
        // process_ is checked again because an earlier node's callback may have switched it off
        // after the list was gathered.
        if (live(n) && n->process_) n->process(delta);
    }
    flush_deletions();
    input_map_.next_frame();
}

// Works like the node step in process(), but flushes no deletions: a node queued here is skipped
// from then on and freed later.
void SceneTree::fixed_process(double step) {
    std::vector<Ref<Node>> nodes;
    collect(root_.get(), nodes, [](const Node& n) { return n.fixed_process_; });
    for (auto& r : nodes) {
        Node* n = r.get();
        if (live(n) && n->fixed_process_) n->fixed_process(step);
    }
}

// Removing a node may queue more, so batches are taken until none is left. The root is never
// removed this way.
void SceneTree::flush_deletions() {
    while (!deletions_.empty()) {
        auto batch = std::move(deletions_);
        deletions_.clear();
        for (auto& r : batch) {
            Node* n = r.get();
            // The Ref is null when the node has already died, for example a child queued together
            // with its parent and destroyed along with it.
            if (!n || n == root_.get()) continue;
            if (Node* p = n->parent_) p->remove_child(n);  // owner dies here
        }
    }
}

// Drops the tree's references to a node that is leaving, so no later event is sent to it. The
// focus and hover exit callbacks run now, while the node still exists.
void SceneTree::node_exiting(Node* node) {
    if (focus_.get() == node) set_focus(nullptr);
    if (hover_.get() == node) {
        // Cleared before the callbacks, so a handler that asks what is hovered does not get the
        // leaving control.
        hover_.reset();
        if (auto* c = dynamic_cast<Control*>(node)) {
            c->on_mouse_exit();
            c->mouse_exited.emit();
        }
    }
    if (mouse_pressed_.get() == node) mouse_pressed_.reset();
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* bound) {
    auto tw = std::make_shared<Tween>();
    // Without a bound node the tween runs free of any node's lifetime; the flag records that
    // choice, as the Ref alone cannot.
    tweens_.push_back({tw, Ref<Node>(bound), bound != nullptr});
    return tw;
}

// The tree shares ownership, so the timer lives until it fires even if the caller drops the
// returned pointer.
std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds) {
    auto t = std::make_shared<SceneTreeTimer>(seconds);
    timers_.push_back(t);
    return t;
}

void SceneTree::frame(double delta, DrawList& list) {
    process(delta);
    layout();
    list.clear();
    draw(list);
}

// Layout ---------------------------------------------------------------------------------------------

void SceneTree::layout() {
    // The walk iterates children_ directly, so the child lists must not change under it; the lock
    // covers the whole pass. draw() does the same.
    Lock lock(*this);
    root_->set_rect_internal({0, 0, canvas_size_.x, canvas_size_.y});
    layout_node(root_.get(), canvas_size_);
}

// Parents are handled before children, because a child's size depends on its parent's. A hidden
// control returns early, so this walk leaves the rects below it as they were.
void SceneTree::layout_node(Node* node, Vec2 parent_size) {
    if (auto* c = dynamic_cast<Control*>(node)) {
        if (!c->visible_) return;
        c->layout_children();
        for (const auto& ch : node->children_) layout_node(ch.get(), c->size());
        return;
    }
    // Controls under a plain node hang from the nearest control above.
    for (const auto& ch : node->children_) {
        // A plain node has no size, so the size passes through it: with a 200 by 100 control
        // above, a control under the plain node anchors to 200 by 100.
        if (auto* cc = dynamic_cast<Control*>(ch.get())) cc->apply_anchors(parent_size);
        layout_node(ch.get(), parent_size);
    }
}

// Drawing --------------------------------------------------------------------------------------------

void SceneTree::draw(DrawList& list) {
    Lock lock(*this);
    // The root starts without a list for raised controls because draw_node makes one for it.
    draw_node(root_.get(), list, {}, Color::white(), nullptr, nullptr);
    // Resets the clip, so commands added after the tree are not cut by the last control's clip.
    list.set_canvas_clip(nullptr);
}

// Paints a control before its children, so children cover it, and hands transform, colour and clip
// down the recursion. A top-level control met on the way is put in raised with its parent's
// transform; draw_raised comes back to it with now set, which stops it from being put off again.
void SceneTree::draw_node(Node* node, DrawList& list, const Transform2D& xf, Color modulate, const Rect* clip,
                          std::vector<Raised>* raised, bool now) {
    if (node->queued_for_deletion_) return;
    auto* c = dynamic_cast<Control*>(node);
    if (!c) {
        for (const auto& ch : node->children_) draw_node(ch.get(), list, xf, modulate, clip, raised);
        return;
    }
    if (!c->visible_) return;
    if (c->top_level_ && !now && raised != nullptr) {
        raised->push_back({c, xf});
        return;
    }
    Transform2D mine = xf * c->local_transform();
    Color mod = modulate * c->modulate_;
    // Colours multiply down the tree, so at zero alpha nothing below could show and the subtree is
    // skipped.
    if (mod.a <= 0) return;
    list.set_transform(mine);
    // self_modulate_ tints just this control's own drawing; children receive mod without it.
    list.set_modulate(mod * c->self_modulate_);
    list.set_canvas_clip(clip);
    c->call_draw(list);
    // Lives on this stack frame because child_clip may point to it until the children and raised
    // controls are drawn.
    Rect own_clip;
    const Rect* child_clip = clip;
    if (c->clip_contents_) {
        // Taken after the control has drawn itself, so its own drawing is bound by the outer clip
        // only. Nested clips shrink: 0 to 100 met with 50 to 150 leaves 50 to 100.
        own_clip = mine.apply(c->local_rect());
        if (clip) own_clip = own_clip.intersect(*clip);
        if (own_clip.empty()) return;
        child_clip = &own_clip;
    }
    Transform2D child_xf = mine * c->child_transform();
    // A layer, and the root in any case, collects the top-level controls below it and draws them
    // after its other children, with the layer's colour and clip. One that sits inside a clipping
    // list is therefore not cut off by that list.
    const bool layer = c->top_layer_ || c == root_.get();
    std::vector<Raised> own;
    std::vector<Raised>* child_raised = layer ? &own : raised;
    for (const auto& ch : node->children_) draw_node(ch.get(), list, child_xf, mod, child_clip, child_raised);
    if (layer) draw_raised(own, list, mod, child_clip);
}

void SceneTree::draw_raised(std::vector<Raised>& raised, DrawList& list, Color modulate, const Rect* clip) {
    // Drawing one may raise more (a tooltip inside a tooltip): they join the end of the list.
    for (std::size_t i = 0; i < raised.size(); ++i) {
        // Copied, because drawing may append to the vector and move its storage; a reference would
        // dangle. The loop uses an index for the same reason.
        const Raised r = raised[i];
        draw_node(r.control, list, r.parent_xf, modulate, clip, &raised, true);
    }
}

// Finds the raised controls for hit testing, with the transform of each one's parent. It does not
// enter a nested top layer, since hit_node gathers that layer's own when it gets there.
void SceneTree::collect_raised(Node* node, const Transform2D& xf, std::vector<Raised>& out) const {
    for (const auto& ch : node->children_) {
        if (ch->queued_for_deletion_) continue;
        auto* c = dynamic_cast<Control*>(ch.get());
        if (!c) {
            collect_raised(ch.get(), xf, out);
            continue;
        }
        if (!c->visible_ || c->top_layer_) continue;
        if (c->top_level_) out.push_back({c, xf});
        collect_raised(c, xf * c->local_transform() * c->child_transform(), out);
    }
}

// Pointer --------------------------------------------------------------------------------------------

Control* SceneTree::hit_test(Vec2 p) const {
    return hit_node(root_.get(), p, {}, nullptr);
}

// Returns the control under the point, or null. Children are tried from last to first and before
// their parent, the reverse of painting, so what was drawn later wins.
Control* SceneTree::hit_node(Node* node, Vec2 p, const Transform2D& xf, const Rect* clip, bool now) const {
    if (node->queued_for_deletion_) return nullptr;
    auto* c = dynamic_cast<Control*>(node);
    if (!c) {
        for (std::size_t i = node->children_.size(); i-- > 0;)
            if (Control* hit = hit_node(node->children_[i].get(), p, xf, clip)) return hit;
        return nullptr;
    }
    if (!c->visible_) return nullptr;
    // A top-level control is tried by its layer, before the rest of it.
    if (c->top_level_ && !now) return nullptr;
    // The clip is in canvas units like p, so it is tested before p is turned into local
    // coordinates.
    if (clip && !clip->contains(p)) return nullptr;
    Transform2D mine = xf * c->local_transform();
    Vec2 local = mine.inverse_apply(p);
    Rect own_clip;
    const Rect* child_clip = clip;
    if (c->clip_contents_) {
        // Outside a clipping control the whole branch is out of reach. Without clipping, children
        // that stick out of their parent can still be hit.
        if (!c->has_point(local)) return nullptr;
        own_clip = mine.apply(c->local_rect());
        // Needs no intersection with the outer clip, which p has already passed above.
        child_clip = &own_clip;
    }
    Transform2D child_xf = mine * c->child_transform();
    // Raised controls are painted over the layer's other children, so they are tried first, last
    // one first, under the same clip the layer gives its children.
    if (c->top_layer_ || c == root_.get()) {
        std::vector<Raised> raised;
        collect_raised(c, child_xf, raised);
        for (std::size_t i = raised.size(); i-- > 0;)
            if (Control* hit = hit_node(raised[i].control, p, raised[i].parent_xf, child_clip, true))
                return hit;
    }
    for (std::size_t i = node->children_.size(); i-- > 0;)
        if (Control* hit = hit_node(node->children_[i].get(), p, child_xf, child_clip)) return hit;
    // An ignoring control lets the point fall through to what lies behind it, though its children
    // have already had their chance.
    if (c->mouse_filter_ != MouseFilter::IGNORE && c->has_point(local)) return c;
    return nullptr;
}

Control* SceneTree::focus_owner() const {
    return focus_.get();
}
Control* SceneTree::hovered() const {
    return hover_.get();
}
Control* SceneTree::pressed_control() const {
    return mouse_pressed_.get();
}

// The new owner is stored before any callback, so handlers that ask see the new state. Setting the
// current owner again returns early and sends nothing.
void SceneTree::set_focus(Control* control) {
    Control* old = focus_.get();
    if (old == control) return;
    focus_ = control;
    if (old) {
        old->on_focus_exit();
        old->focus_exited.emit();
    }
    // A focus_exited handler may have moved the focus elsewhere already.
    if (control && focus_.get() == control) {
        control->on_focus_enter();
        control->focus_entered.emit();
    }
    // Reports where the focus ended up, not what was asked for. If an exit handler moves it to a
    // third control, listeners hear of that control from both the inner and the outer call.
    focus_changed.emit(focus_.get());
}

void SceneTree::update_hover(Vec2 position) {
    Control* now = hit_test(position);
    Control* old = hover_.get();
    if (now == old) return;
    // Stored before the callbacks, as in set_focus. The check before entering skips the enter
    // calls if an exit handler changed the hover or destroyed the new control.
    hover_ = now;
    if (old) {
        old->on_mouse_exit();
        old->mouse_exited.emit();
    }
    if (now && hover_.get() == now) {
        now->on_mouse_enter();
        now->mouse_entered.emit();
    }
}

namespace {

// Steps over plain nodes, so events bubble from control to control.
Control* parent_control(Control* c) {
    for (Node* n = c->parent(); n; n = n->parent())
        if (auto* pc = dynamic_cast<Control*>(n)) return pc;
    return nullptr;
}

// Left button or the first finger: what presses a control.
bool is_primary_press(const InputEvent& e) {
    // Does not look at pressed, so it serves for releases as well.
    return (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) ||
           (e.type == InputType::TOUCH && e.index == 0);
}

// Listeners on the signal come first and can take the event away from the control. A disabled
// control still emits the signal but gets no gui_input, and the Ref catches a listener that
// destroyed the control.
void deliver(Control* c, InputEvent& e) {
    Ref<Control> keep(c);
    c->gui_event.emit(e);
    if (!e.handled && keep && !c->is_disabled()) c->gui_input(e);
}

}  // namespace

// Picks a target, captured or under the pointer, updates the capture, may move the focus, then
// offers the event to the target and its ancestors.
void SceneTree::gui_pointer(InputEvent& e) {
    bool is_press = (e.type == InputType::MOUSE_BUTTON || e.type == InputType::TOUCH) && e.pressed;
    bool is_release = (e.type == InputType::MOUSE_BUTTON || e.type == InputType::TOUCH) && !e.pressed;
    // The wheel arrives as button presses; it must neither capture the pointer nor take focus, so
    // it is told apart here.
    bool wheel = e.type == InputType::MOUSE_BUTTON && e.button >= MOUSE_BUTTON_WHEEL_UP &&
                 e.button <= MOUSE_BUTTON_WHEEL_RIGHT;
    bool scrolls = wheel || e.type == InputType::PAN_GESTURE || e.type == InputType::MAGNIFY_GESTURE;
    bool follows_press = e.type == InputType::MOUSE_MOTION || e.type == InputType::DRAG ||
                         (e.type == InputType::TOUCH && e.index == 0);
    if (e.type == InputType::MOUSE_MOTION || (e.type == InputType::DRAG && e.index == 0))
        update_hover(e.position);

    // The control that took a press keeps the pointer until the release, as a drag needs.
    Control* target = nullptr;
    // Read after update_hover, whose handlers may have destroyed the captured control.
    Control* captured = mouse_pressed_.get();
    if (captured && !wheel && (follows_press || is_release) && live(captured)) {
        target = captured;
    } else {
        target = hit_test(e.position);
    }
    if (is_press && !wheel && is_primary_press(e)) mouse_pressed_ = target;
    // Let go after the target is chosen, so the release still reaches the control that was
    // pressed, even when the pointer has left it.
    if (is_release && is_primary_press(e)) mouse_pressed_.reset();
    if (e.type == InputType::MOUSE_BUTTON && !e.pressed && e.button != MOUSE_BUTTON_LEFT && captured) {
        // Other buttons released over another control go to that control.
        target = hit_test(e.position);
    }

    // Runs before the event is delivered, so a control that accepts focus by click normally has it
    // by the time it sees the press.
    if (target && is_press && !wheel && !target->is_disabled() &&
        (target->focus_mode_ == FocusMode::CLICK || target->focus_mode_ == FocusMode::ALL))
        target->grab_focus();

    for (Control* c = target; c && !e.handled;) {
        Ref<Control> keep(c);
        deliver(c, e);
        if (e.handled || !keep) break;
        // A wheel or pan over a button still scrolls the list it sits in: those bubble past STOP.
        if (c->mouse_filter_ == MouseFilter::STOP && !scrolls) {
            // A stopping control swallows the event even if it did nothing with it, which keeps
            // clicks on a panel from reaching unhandled_input.
            e.accept();
            break;
        }
        // Ancestors that ignore the mouse are passed over, but those above them still get their
        // turn.
        c = parent_control(c);
        while (c && c->mouse_filter_ == MouseFilter::IGNORE) c = parent_control(c);
    }
}

// Offers the event to the focused control and its ancestors first. Only if none of them handles it
// do the navigation actions move the focus, so a control can use the arrow keys itself.
void SceneTree::gui_focus_input(InputEvent& e) {
    Control* f = focus_.get();
    // A hidden control must not go on receiving keys, so it loses the focus before delivery.
    if (f && !f->is_visible_in_tree()) {
        set_focus(nullptr);
        f = nullptr;
    }
    for (Control* c = f; c && !e.handled; c = parent_control(c)) {
        Ref<Control> keep(c);
        deliver(c, e);
        if (!keep) break;
    }
    if (e.handled) return;
    // Reads focus_ afresh, since handlers above may have changed it or destroyed its owner.
    if (!focus_) {
        // Nothing holds the focus (the control that had it went): a move or a tab gives it to the
        // first control of the topmost panel, so keyboard and controller play never gets stuck.
        static const char* const wakers[] = {"ui_left", "ui_right",      "ui_up",
                                             "ui_down", "ui_focus_next", "ui_focus_prev"};
        for (const char* a : wakers)
            if (e.is_action_pressed(a, true)) {
                if (Control* first = first_focusable_on_top()) first->grab_focus();
                e.accept();
                return;
            }
        return;
    }
    static const struct {
        const char* action;
        FocusSide side;
    } moves[] = {{"ui_left", FocusSide::LEFT},
                 {"ui_right", FocusSide::RIGHT},
                 {"ui_up", FocusSide::TOP},
                 {"ui_down", FocusSide::BOTTOM}};
    for (const auto& m : moves) {
        if (e.is_action_pressed(m.action, true)) {
            if (Control* next = find_focus_neighbor(focus_.get(), m.side)) next->grab_focus();
            // Accepted even when there is no neighbour, so a move at the edge does not leak into
            // unhandled_input.
            e.accept();
            return;
        }
    }
    bool next = e.is_action_pressed("ui_focus_next", true), prev = e.is_action_pressed("ui_focus_prev", true);
    if (next || prev) {
        // If both actions match, prev decides and the focus goes backwards.
        if (Control* c = find_next_focus(focus_.get(), prev)) c->grab_focus();
        e.accept();
    }
}

void SceneTree::gui_input(InputEvent& e) {
    if (e.is_pointer())
        gui_pointer(e);
    else
        gui_focus_input(e);
}

// Works on its own copy of the event, so the caller learns whether it was handled from the return
// value alone.
bool SceneTree::input(InputEvent e) {
    if (e.is_pointer()) mouse_position_ = e.position;
    input_map_.process(e);

    std::vector<Ref<Node>> early;
    collect(root_.get(), early, [](const Node& n) { return n.process_input_; });
    // Runs backwards through a parent-first list: for A with child A1, then B, the order is B, A1,
    // A. Children and later siblings get the event first.
    for (std::size_t i = early.size(); i-- > 0 && !e.handled;) {
        Node* n = early[i].get();
        if (live(n) && n->process_input_) n->input(e);
    }
    if (!e.handled) gui_input(e);
    if (!e.handled) {
        std::vector<Ref<Node>> late;
        // Gathered now and not together with the early list, because the handlers before it may
        // have changed the tree.
        collect(root_.get(), late, [](const Node& n) { return n.process_unhandled_input_; });
        for (std::size_t i = late.size(); i-- > 0 && !e.handled;) {
            Node* n = late[i].get();
            if (live(n) && n->process_unhandled_input_) n->unhandled_input(e);
        }
    }
    return e.handled;
}

// Focus search ---------------------------------------------------------------------------------------

namespace {

// Starts at the parent, so a control that is itself a scope moves among its neighbours in the
// scope around it.
Node* focus_scope_of(Control* c, Node* root) {
    for (Node* n = c->parent(); n; n = n->parent()) {
        auto* pc = dynamic_cast<Control*>(n);
        if (pc && pc->is_focus_scope()) return pc;
    }
    return root;
}

// Lists focusable controls in tree order, which is also the tab order. A hidden control removes
// its whole subtree; nested scopes are entered like any other node.
void focusable_in(Node* n, std::vector<Control*>& out) {
    if (n->is_queued_for_deletion()) return;
    auto* c = dynamic_cast<Control*>(n);
    if (c && !c->is_visible()) return;
    if (c && c->can_take_focus(true)) out.push_back(c);
    for (std::size_t i = 0; i < n->child_count(); ++i) focusable_in(n->child(i), out);
}

// Distance between two intervals, 0 when they overlap.
float gap(float a0, float a1, float b0, float b1) {
    // For 0 to 10 against 15 to 20 the gap is 5; against 10 to 20 they only touch, which counts as
    // 0.
    if (b0 > a1) return b0 - a1;
    if (a0 > b1) return a0 - b1;
    return 0;
}

}  // namespace

Control* SceneTree::first_focusable_on_top() const {
    // The last focus scope in drawing order is the topmost panel.
    Node* scope = root_.get();
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        auto* c = dynamic_cast<Control*>(n);
        if (n->is_queued_for_deletion() || (c && !c->is_visible())) continue;
        if (c && c->is_focus_scope()) scope = n;
        // Pushed in reverse so the first child is popped first. That gives drawing order, and the
        // last scope seen replaces earlier ones.
        for (std::size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
    }
    std::vector<Control*> candidates;
    focusable_in(scope, candidates);
    // A top panel with nothing to focus, such as a plain message, falls back to the whole tree.
    if (candidates.empty() && scope != root_.get()) focusable_in(root_.get(), candidates);
    return candidates.empty() ? nullptr : candidates.front();
}

Control* SceneTree::find_focus_neighbor(Control* from, FocusSide side) const {
    if (!from) return nullptr;
    Control* explicit_neighbor = from->focus_neighbor(side);
    // A neighbour set by hand wins only while it can take focus; otherwise the search goes by
    // position within the same scope.
    if (explicit_neighbor && explicit_neighbor->can_take_focus(true)) return explicit_neighbor;

    std::vector<Control*> candidates;
    focusable_in(focus_scope_of(from, root_.get()), candidates);
    Rect fr = from->global_rect();
    Vec2 fc = fr.center();
    Control* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Control* c : candidates) {
        if (c == from) continue;
        Rect cr = c->global_rect();
        Vec2 cc = cr.center();
        float along = 0, across = 0;
        // Only what lies beyond our centre and reaches past our far edge counts as that side.
        switch (side) {
            case FocusSide::LEFT:
                if (!(cc.x < fc.x && cr.x < fr.x)) continue;
                // Held at 0 so that an overlapping control does not earn a negative, better score.
                along = std::max(0.0f, fr.x - (cr.x + cr.w));
                across = gap(fr.y, fr.y + fr.h, cr.y, cr.y + cr.h);
                break;
            case FocusSide::RIGHT:
                if (!(cc.x > fc.x && cr.x + cr.w > fr.x + fr.w)) continue;
                along = std::max(0.0f, cr.x - (fr.x + fr.w));
                across = gap(fr.y, fr.y + fr.h, cr.y, cr.y + cr.h);
                break;
            case FocusSide::TOP:
                if (!(cc.y < fc.y && cr.y < fr.y)) continue;
                along = std::max(0.0f, fr.y - (cr.y + cr.h));
                across = gap(fr.x, fr.x + fr.w, cr.x, cr.x + cr.w);
                break;
            case FocusSide::BOTTOM:
                if (!(cc.y > fc.y && cr.y + cr.h > fr.y + fr.h)) continue;
                along = std::max(0.0f, cr.y - (fr.y + fr.h));
                across = gap(fr.x, fr.x + fr.w, cr.x, cr.x + cr.w);
                break;
        }
        // Anything straight ahead beats anything off to the side; off to the side, the sideways gap
        // weighs double; the centre distance breaks ties between equals.
        float score = (across > 0 ? 1e6f : 0.0f) + along + 2 * across + 0.01f * (cc - fc).length();
        // From a 100 by 30 control at 0,0 going right, one of equal size at 600,0 scores 500 + 6 =
        // 506, while one at 110,40 scores about 1000031, so the far one straight ahead wins. On
        // equal scores the first in tree order stays.
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

Control* SceneTree::find_next_focus(Control* from, bool backwards) const {
    if (!from) return nullptr;
    Control* explicit_next = backwards ? from->focus_previous() : from->focus_next();
    if (explicit_next && explicit_next->can_take_focus(true)) return explicit_next;
    std::vector<Control*> order;
    focusable_in(focus_scope_of(from, root_.get()), order);
    if (order.empty()) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    // The starting control may not be in the list, for instance when it cannot take focus itself;
    // then the search begins at the first.
    if (it == order.end()) return order.front();
    std::size_t i = static_cast<std::size_t>(it - order.begin());
    std::size_t n = order.size();
    // Wraps at both ends. Adding n before taking 1 keeps the unsigned index from going below zero:
    // with 3 controls, back from 0 gives (0 + 3 - 1) % 3 = 2. A lone control gets itself back.
    return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

}  // namespace hx::engine
