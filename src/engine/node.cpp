/*
 * Keeps the ownership tree of nodes and tells them when they join or leave a scene tree. A parent
 * owns its children through unique_ptr, and the child's `parent_` points back without owning.
 * Joining runs enter from the top down and then ready from the bottom up; leaving runs exit from
 * the bottom up. While the tree is locked, adding and moving are deferred and removal is refused.
 */
#include "engine/node.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene_tree.h"

namespace hx::engine {

// This shared cell can outlive the node; the destructor sets it to null, so whoever shares it can
// tell that the node is gone.
Node::Node() : alive_(std::make_shared<Node*>(this)) {}

Node::~Node() {
    // Children go first, bottom-up, while their parent pointer is still good.
    while (!children_.empty()) children_.pop_back();
    *alive_ = nullptr;
}

void Node::add_child_node(std::unique_ptr<Node> child) {
    if (!child || child.get() == this || child->parent_) return;
    if (tree_ && tree_->is_locked()) {
        // Layout and drawing walk the children vectors: the edit waits for the walk to end.
        auto holder = std::make_shared<std::unique_ptr<Node>>(std::move(child));
        Ref<Node> self(this);
        // If this node is gone by then, the child is destroyed with the last copy of the closure.
        tree_->defer([self, holder] {
            if (Node* n = self.get()) n->add_child_node(std::move(*holder));
        });
        return;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    on_child_order_changed();
    if (tree_) {
        raw->propagate_enter(tree_);
        raw->propagate_ready();
    }
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) return nullptr;
    if (tree_ && tree_->is_locked()) {
        std::fputs("engine: a node cannot be removed while the tree is drawn or laid out\n", stderr);
        return nullptr;
    }
    // Exit runs while the child is still linked, so its handlers can reach the parent. The search
    // comes afterwards because those handlers may change `children_`.
    if (child->tree_) child->propagate_exit();
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    on_child_order_changed();
    return out;
}

void Node::move_child(Node* child, int index) {
    if (!child || child->parent_ != this) return;
    if (tree_ && tree_->is_locked()) {
        Ref<Node> self(this), c(child);
        tree_->defer([self, c, index] {
            if (self && c) self->move_child(c.get(), index);
        });
        return;
    }
    int n = static_cast<int>(children_.size());
    if (index < 0) index += n;
    index = std::clamp(index, 0, n - 1);
    int from = child->index_in_parent();
    if (from == index) return;
    // The erase comes first, so `index` is the final position: moving A to 2 in A, B, C, D leaves
    // B, C, D and then gives B, C, A, D.
    auto moved = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(moved));
    on_child_order_changed();
}

void Node::queue_free() {
    if (queued_for_deletion_) return;
    if (tree_) {
        queued_for_deletion_ = true;
        tree_->queue_deletion(this);
        return;
    }
    // Outside any tree nobody is walking it: a child goes now; a free node belongs to whoever holds it.
    if (parent_) {
        parent_->remove_child(this);  // the returned owner dies here, and this node with it
        return;
    }
    queued_for_deletion_ = true;
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

// All direct children are compared before any of them is searched, so a near match wins over a
// deeper one; below that the search goes branch by branch.
Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    if (recursive)
        for (const auto& c : children_)
            if (Node* found = c->find_child(name, true)) return found;
    return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    on_enter_tree();
    tree_entered.emit();
    // By index: a child added by a handler above is entered by its own add_child.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->tree_) children_[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->tree_) children_[i]->propagate_ready();
    // A child's ready handler may have taken this node out of the tree, hence the check of
    // `tree_`. propagate_exit leaves `ready_` set, so entering a tree again does not repeat
    // on_ready.
    if (!ready_ && tree_) {
        ready_ = true;
        on_ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    // The bound is checked again each round, because exit handlers may shrink the vector.
    for (std::size_t i = children_.size(); i-- > 0;)
        if (i < children_.size() && children_[i]->tree_) children_[i]->propagate_exit();
    tree_exiting.emit();
    on_exit_tree();
    // The tree is told while `tree_` is still set; listeners of tree_exited find it already null.
    if (tree_) tree_->node_exiting(this);
    tree_ = nullptr;
    tree_exited.emit();
}

}  // namespace hx::engine
