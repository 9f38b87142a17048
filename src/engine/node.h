#pragma once
// The tree. A node owns its children; it is told when it enters the tree, when it and all its
// children are in (ready, once per life) and when it leaves. Deleting a node that is in the tree is
// deferred to the end of the frame (queue_free), so a handler may discard its own screen safely.
// Walks that run game code (process, input) visit a snapshot and skip nodes that left meanwhile;
// walks that do not (layout, drawing) lock the tree, and edits made meanwhile wait for the unlock.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/signal.h"
#include "engine/input_event.h"

namespace hx::engine {

class SceneTree;
class Node;

// A weak reference to a node: empty once the node is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* node);  // NOLINT: a pointer converts to a reference on purpose
    T* get() const {
        auto p = alive_.lock();
        return p && *p ? static_cast<T*>(*p) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { alive_.reset(); }

  private:
    std::weak_ptr<Node*> alive_;
};

class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // Takes ownership and returns the child. Adding to a node in the tree enters the child's subtree
    // at once (or, while the tree is locked by a layout or draw walk, right after that walk).
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child_node(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    template <class T, class... Args>
    T* make_child(Args&&... args) {
        return add_child(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Detaches a child (it leaves the tree now) and hands it back; nullptr if it is not a child or
    // the tree is locked. Prefer queue_free for discarding.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves a child to a place among its siblings (drawing order); a negative index counts from the end.
    void move_child(Node* child, int index);
    // Discards this node at the end of the frame; at once if it is in no tree and has a parent.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }

    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int index_in_parent() const;
    Node* find_child(std::string_view name, bool recursive = true) const;
    bool is_ancestor_of(const Node* other) const;

    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_; }
    SceneTree* tree() const { return tree_; }

    void set_process(bool on) { process_ = on; }
    void set_fixed_process(bool on) { fixed_process_ = on; }
    // Early input hook: before any control sees the event.
    void set_process_input(bool on) { process_input_ = on; }
    // Late input hook: what no control and no early hook took.
    void set_process_unhandled_input(bool on) { process_unhandled_input_ = on; }
    bool is_processing() const { return process_; }
    bool is_fixed_processing() const { return fixed_process_; }
    bool is_processing_input() const { return process_input_; }
    bool is_processing_unhandled_input() const { return process_unhandled_input_; }

    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;
    Signal<> tree_exited;

    // Hooks, public so the tree and tests can drive them; override them in derived nodes.
    virtual void process(double /*delta*/) {}
    virtual void fixed_process(double /*step*/) {}
    virtual void input(InputEvent& /*event*/) {}
    virtual void unhandled_input(InputEvent& /*event*/) {}

  protected:
    virtual void on_enter_tree() {}
    virtual void on_ready() {}
    virtual void on_exit_tree() {}
    virtual void on_child_order_changed() {}

  private:
    friend class SceneTree;
    template <class T>
    friend class Ref;

    void add_child_node(std::unique_ptr<Node> child);
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::shared_ptr<Node*> alive_;
    bool ready_ = false;
    bool queued_for_deletion_ = false;
    bool process_ = false;
    bool fixed_process_ = false;
    bool process_input_ = false;
    bool process_unhandled_input_ = false;
};

template <class T>
Ref<T>::Ref(T* node) {
    if (node) alive_ = static_cast<Node*>(node)->alive_;
}

}  // namespace hx::engine
