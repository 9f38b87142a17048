#pragma once
// The tree of one window: its root control covering the logical canvas, the frame steps, the input
// order, the focus and hover owners, tweens and one-shot timers, and the end-of-frame deletions.
//
// Input order for every event: the input map tags it with its actions; early hooks (Node::input,
// topmost node first); the interface (pointer events to the control under the pointer, bubbling up
// through PASS controls; other events to the focused control and its ancestors, then focus moves on
// "ui_left"/"ui_right"/"ui_up"/"ui_down"/"ui_focus_next"/"ui_focus_prev"); late hooks
// (Node::unhandled_input, topmost first). Whoever accepts the event stops it there.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/scheduler.h"
#include "core/signal.h"
#include "engine/geometry.h"
#include "engine/input_event.h"
#include "engine/input_map.h"
#include "engine/node.h"

namespace hx::engine {

class Control;
class DrawList;
class Tween;

enum class FocusSide { LEFT, TOP, RIGHT, BOTTOM };

// A one-shot timer that is not a node: the tree counts it down with the frames.
class SceneTreeTimer {
  public:
    explicit SceneTreeTimer(double seconds) : time_left_(seconds) {}
    double time_left() const { return time_left_; }
    Signal<> timeout;

  private:
    friend class SceneTree;
    double time_left_;
    bool fired_ = false;
};

class SceneTree {
  public:
    static constexpr Vec2 DEFAULT_CANVAS{1920, 1080};
    static constexpr double FIXED_STEP = 1.0 / 60.0;

    explicit SceneTree(Vec2 canvas_size = DEFAULT_CANVAS);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Control* root() const { return root_.get(); }
    Vec2 canvas_size() const { return canvas_size_; }
    void set_canvas_size(Vec2 size);

    // Canvas to window points, for whatever talks to the OS in window coordinates (the IME's box).
    void set_canvas_to_window(const Transform2D& xf) { canvas_to_window_ = xf; }
    const Transform2D& canvas_to_window() const { return canvas_to_window_; }
    // The window's safe area: the pixels along each edge kept clear of notches and rounded corners,
    // as the platform reports them (none on the desktop).
    struct Insets {
        float top = 0, bottom = 0, left = 0, right = 0;
    };
    void set_safe_area(const Insets& window_pixels) { safe_area_ = window_pixels; }
    // The top inset in canvas units, for what must sit below it.
    float safe_area_top() const {
        const float s = canvas_to_window_.scale.y;
        return s > 0 ? safe_area_.top / s : safe_area_.top;
    }

    InputMap& input_map() { return input_map_; }
    const InputMap& input_map() const { return input_map_; }
    Scheduler& scheduler() { return scheduler_; }

    // One frame: scheduler, timers, tweens, process callbacks, then the end-of-frame deletions.
    void process(double delta);
    // One fixed step of FIXED_STEP seconds; the app calls it as many times as real time asks.
    void fixed_process(double step = FIXED_STEP);
    // Places every control (anchors, containers).
    void layout();
    // Appends the visible controls' drawing to the list, in tree order.
    void draw(DrawList& list);
    // process + layout + draw: the per-frame work apart from rasterising.
    void frame(double delta, DrawList& list);
    void flush_deletions();

    // Dispatches one event in the order above. Returns true if anybody took it.
    bool input(InputEvent event);
    // The control the pointer would reach at that canvas point, or null.
    Control* hit_test(Vec2 canvas_point) const;
    // The last pointer position seen, on the canvas.
    Vec2 mouse_position() const { return mouse_position_; }

    Control* focus_owner() const;
    // Through Control::grab_focus/release_focus normally.
    void set_focus(Control* control);
    Control* hovered() const;
    // The control that received the press of the mouse button still held, if any.
    Control* pressed_control() const;
    Signal<Control*> focus_changed;

    // A tween runs until it finishes or is killed; bound to a node, it dies with it and waits while
    // the node is out of the tree.
    std::shared_ptr<Tween> create_tween(Node* bound = nullptr);
    std::size_t tween_count() const { return tweens_.size(); }
    std::shared_ptr<SceneTreeTimer> create_timer(double seconds);

    std::uint64_t frame_count() const { return frame_count_; }
    bool is_locked() const { return lock_ > 0; }

    // The first control that can take the focus in the topmost focus scope, or anywhere.
    Control* first_focusable_on_top() const;
    // Finds the control the focus goes to from `from` on the given side: its explicit neighbour if
    // set, else the nearest focusable control that way.
    Control* find_focus_neighbor(Control* from, FocusSide side) const;
    Control* find_next_focus(Control* from, bool backwards) const;

  private:
    friend class Node;
    friend class Control;

    struct Lock {
        SceneTree& tree;
        explicit Lock(SceneTree& t) : tree(t) { ++tree.lock_; }
        ~Lock() {
            if (--tree.lock_ == 0) tree.run_deferred();
        }
    };
    void run_deferred();
    void defer(std::function<void()> op) { deferred_.push_back(std::move(op)); }
    void queue_deletion(Node* node) { deletions_.emplace_back(node); }
    void node_exiting(Node* node);

    void collect(Node* node, std::vector<Ref<Node>>& out, bool (*want)(const Node&)) const;
    void layout_node(Node* node, Vec2 parent_size);
    // A top-level control met while drawing a layer, drawn once the rest of the layer is.
    struct Raised {
        Control* control;
        Transform2D parent_xf;
    };
    void draw_node(Node* node, DrawList& list, const Transform2D& xf, Color modulate, const Rect* clip,
                   std::vector<Raised>* raised, bool now = false);
    void draw_raised(std::vector<Raised>& raised, DrawList& list, Color modulate, const Rect* clip);
    Control* hit_node(Node* node, Vec2 p, const Transform2D& xf, const Rect* clip, bool now = false) const;
    // The top-level controls of the layer `node` opens, in drawing order, with their parents' frames.
    void collect_raised(Node* node, const Transform2D& xf, std::vector<Raised>& out) const;
    void gui_input(InputEvent& e);
    void gui_pointer(InputEvent& e);
    void gui_focus_input(InputEvent& e);
    void update_hover(Vec2 position);

    Vec2 canvas_size_;
    std::unique_ptr<Control> root_;
    InputMap input_map_;
    Scheduler scheduler_;
    struct TweenEntry {
        std::shared_ptr<Tween> tween;
        Ref<Node> node;
        bool bound;
    };
    std::vector<TweenEntry> tweens_;
    std::vector<std::shared_ptr<SceneTreeTimer>> timers_;
    std::vector<Ref<Node>> deletions_;
    std::vector<std::function<void()>> deferred_;
    Ref<Control> focus_;
    Ref<Control> hover_;
    Ref<Control> mouse_pressed_;
    Vec2 mouse_position_;
    Transform2D canvas_to_window_;
    Insets safe_area_;
    int lock_ = 0;
    std::uint64_t frame_count_ = 0;
};

}  // namespace hx::engine
