#pragma once
// Controls: rectangles placed by anchors and offsets (or by a container), drawn through a scale
// around a pivot, tinted and faded down the tree, taking the pointer according to their mouse filter
// and the keyboard or controller focus according to their focus mode.
#include <array>
#include <functional>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene_tree.h"

namespace hx::engine {

class DrawList;

enum class MouseFilter {
    STOP,    // takes pointer events over it, handled or not
    PASS,    // sees them, and lets what it does not handle bubble to its parent
    IGNORE,  // invisible to the pointer (its children are not)
};

enum class FocusMode {
    NONE,
    CLICK,  // by the pointer only
    ALL,    // by the pointer, the keyboard and the controller
};

enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

enum class AnchorPreset {
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
    CENTER,
    CENTER_TOP,
    CENTER_BOTTOM,
    CENTER_LEFT,
    CENTER_RIGHT,
    FULL_RECT,
};

class Control : public Node {
  public:
    Control();
    ~Control() override;

    // Anchors are shares of the parent's size (0..1); offsets are pixels from the anchors.
    void set_anchors(float left, float top, float right, float bottom);
    void set_offsets(float left, float top, float right, float bottom);
    // Anchors of the preset, and offsets that keep the current size at that place (or fill the parent).
    void set_anchors_preset(AnchorPreset preset, float margin = 0);
    float anchor(FocusSide side) const { return anchors_[static_cast<int>(side)]; }
    float offset(FocusSide side) const { return offsets_[static_cast<int>(side)]; }
    // Position and size in the parent's coordinates, keeping the anchors.
    void set_position(Vec2 position);
    void set_size(Vec2 size);
    void set_rect(const Rect& rect);
    // Where the last layout put it, in the parent's coordinates.
    Vec2 position() const { return rect_.position(); }
    Vec2 size() const { return rect_.size(); }
    Rect rect() const { return rect_; }
    // Its own rectangle, 0,0 at its top-left corner.
    Rect local_rect() const { return {0, 0, rect_.w, rect_.h}; }
    // On the canvas, through every scale above it.
    Rect global_rect() const;
    Transform2D global_transform() const;
    // Canvas point to this control's own coordinates.
    Vec2 to_local(Vec2 canvas_point) const;

    void set_custom_minimum_size(Vec2 size) { custom_minimum_size_ = size; }
    Vec2 custom_minimum_size() const { return custom_minimum_size_; }
    // The larger of the custom minimum and what the content needs.
    Vec2 minimum_size() const;

    void set_size_flags(int horizontal, int vertical) {
        size_flags_h_ = horizontal;
        size_flags_v_ = vertical;
    }
    int size_flags_horizontal() const { return size_flags_h_; }
    int size_flags_vertical() const { return size_flags_v_; }
    void set_stretch_ratio(float ratio) { stretch_ratio_ = ratio; }
    float stretch_ratio() const { return stretch_ratio_; }

    void set_scale(Vec2 scale) { scale_ = scale; }
    Vec2 scale() const { return scale_; }
    // The point, in own pixels, that scaling keeps in place.
    void set_pivot(Vec2 pivot) { pivot_ = pivot; }
    Vec2 pivot() const { return pivot_; }

    // Tints and fades this control and everything below it.
    void set_modulate(Color c) { modulate_ = c; }
    Color modulate() const { return modulate_; }
    void set_opacity(float a) { modulate_.a = a; }
    float opacity() const { return modulate_.a; }
    // Tints this control only, not its children.
    void set_self_modulate(Color c) { self_modulate_ = c; }
    Color self_modulate() const { return self_modulate_; }

    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool is_visible() const { return visible_; }
    bool is_visible_in_tree() const;

    void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_clip_contents(bool clip) { clip_contents_ = clip; }
    bool clip_contents() const { return clip_contents_; }
    // Drawn after everything else of its layer (the nearest layer above it, or the window), at that
    // layer's opacity rather than its parent's, and taking the pointer before the rest of the layer:
    // a tooltip over the icons beside the one it explains. It still moves with its parent.
    void set_top_level(bool on) { top_level_ = on; }
    bool is_top_level() const { return top_level_; }
    // A page or an overlay: the top-level controls below it stay within it, under what opens above.
    void set_top_layer(bool on) { top_layer_ = on; }
    bool is_top_layer() const { return top_layer_; }

    // A disabled control keeps its place and its focus but takes no pointer input and no hover focus.
    void set_disabled(bool disabled);
    bool is_disabled() const { return disabled_; }

    void set_focus_mode(FocusMode mode);
    FocusMode focus_mode() const { return focus_mode_; }
    bool has_focus() const;
    // False if it cannot take the focus (mode NONE, hidden, outside the tree).
    bool grab_focus();
    void release_focus();
    void set_focus_neighbor(FocusSide side, Control* neighbor) {
        neighbors_[static_cast<int>(side)] = neighbor;
    }
    Control* focus_neighbor(FocusSide side) const { return neighbors_[static_cast<int>(side)].get(); }
    void set_focus_next(Control* c) { focus_next_ = c; }
    void set_focus_previous(Control* c) { focus_prev_ = c; }
    Control* focus_next() const { return focus_next_.get(); }
    Control* focus_previous() const { return focus_prev_.get(); }
    // Keeps geometric focus moves among this control's descendants (an overlay over a screen).
    void set_focus_scope(bool scope) { focus_scope_ = scope; }
    bool is_focus_scope() const { return focus_scope_; }
    bool can_take_focus(bool keyboard) const;

    bool is_hovered() const;

    // Drawing in own coordinates, before the children: override draw, or set a callback.
    void set_draw_callback(std::function<void(DrawList&, const Control&)> fn) {
        draw_callback_ = std::move(fn);
    }

    // Pointer test in own coordinates; the default is the rectangle.
    virtual bool has_point(Vec2 local) const { return local_rect().contains(local); }

    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> resized;
    Signal<> visibility_changed;
    Signal<> minimum_size_changed;
    // Every event the control receives, before its own gui_input; accept() it to take it.
    Signal<InputEvent&> gui_event;

    // Containers and the tree call these.
    virtual void draw(DrawList& /*list*/) {}
    virtual void gui_input(InputEvent& /*event*/) {}
    // Transform from this control's coordinates to its children's (scrolling, cameras).
    virtual Transform2D child_transform() const { return {}; }
    // Places the children after this control got its rectangle; the default applies their anchors.
    virtual void layout_children();
    // For containers: put a child at a rectangle in this control's coordinates.
    void fit_child(Control* child, const Rect& rect);
    // Tells the layout this control's content needs another minimum size.
    void update_minimum_size() { minimum_size_changed.emit(); }
    void call_draw(DrawList& list);

    Transform2D local_transform() const;

  protected:
    virtual Vec2 content_minimum_size() const { return {}; }
    // What the children stretched between anchors need: the size at which each gets its minimum.
    // Children pinned to a point (badges, decorations) are placed, not measured.
    Vec2 stretched_children_minimum() const;
    virtual void on_focus_enter() {}
    virtual void on_focus_exit() {}
    virtual void on_mouse_enter() {}
    virtual void on_mouse_exit() {}
    virtual void on_disabled_changed() {}
    void on_exit_tree() override;
    Vec2 parent_size() const;

  private:
    friend class SceneTree;
    void apply_anchors(Vec2 parent_size);
    void set_rect_internal(const Rect& r);

    std::array<float, 4> anchors_{0, 0, 0, 0};
    std::array<float, 4> offsets_{0, 0, 0, 0};
    Rect rect_;
    Vec2 custom_minimum_size_;
    Vec2 scale_{1, 1};
    Vec2 pivot_;
    Color modulate_;
    Color self_modulate_;
    bool visible_ = true;
    bool clip_contents_ = false;
    bool top_level_ = false;
    bool top_layer_ = false;
    bool disabled_ = false;
    bool focus_scope_ = false;
    MouseFilter mouse_filter_ = MouseFilter::STOP;
    FocusMode focus_mode_ = FocusMode::NONE;
    int size_flags_h_ = SIZE_FILL;
    int size_flags_v_ = SIZE_FILL;
    float stretch_ratio_ = 1;
    std::array<Ref<Control>, 4> neighbors_;
    Ref<Control> focus_next_;
    Ref<Control> focus_prev_;
    std::function<void(DrawList&, const Control&)> draw_callback_;
};

// Downcast for node walks.
template <class T>
T* as(Node* node) {
    return dynamic_cast<T*>(node);
}

}  // namespace hx::engine
