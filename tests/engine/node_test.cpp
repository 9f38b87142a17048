/*
 * Checks the life of nodes in a SceneTree: the order of the enter, ready, exit and delete notices,
 * and what happens when the tree is edited while it is being walked. Logged nodes write each
 * notice to one global log, which the tests clear just before the step they examine. Deletion
 * during a frame is put off until the walk is over, so the tests use Ref to ask whether a node is
 * still alive.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/draw_list.h"
#include "engine/scene_tree.h"

namespace hx::engine {
namespace {

// Global, so nodes can still write to it while a tree is torn down at the end of a test. Those
// late entries are why a test must clear it before relying on it.
std::vector<std::string> g_log;

class Logged : public Node {
  public:
    explicit Logged(std::string n) { set_name(std::move(n)); }
    ~Logged() override { g_log.push_back("delete " + name()); }
    // Lets a test run its own edits from inside the process walk, after the node has logged
    // itself.
    std::function<void(Logged&)> on_process;

    void process(double) override {
        g_log.push_back("process " + name());
        if (on_process) on_process(*this);
    }

  protected:
    void on_enter_tree() override { g_log.push_back("enter " + name()); }
    void on_ready() override { g_log.push_back("ready " + name()); }
    void on_exit_tree() override { g_log.push_back("exit " + name()); }
};

TEST(Node, enter_runs_top_down_ready_bottom_up_exit_bottom_up_and_ready_only_once) {
    g_log.clear();
    SceneTree tree;
    auto a = std::make_unique<Logged>("a");
    // Builds the chain a, b, c outside the tree. The notices come when a is added, for the whole
    // branch at once.
    a->make_child<Logged>("b")->make_child<Logged>("c");
    Logged* raw = tree.root()->add_child(std::move(a));
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"enter a", "enter b", "enter c", "ready c", "ready b", "ready a"}));

    g_log.clear();
    // Removing hands ownership back to the caller. The raw pointer stays valid as long as owned
    // holds the node, which the next check and the second add rely on.
    auto owned = tree.root()->remove_child(raw);
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit c", "exit b", "exit a"}));
    EXPECT_FALSE(raw->is_inside_tree());

    g_log.clear();
    tree.root()->add_child(std::move(owned));
    // Entering again repeats the enter notices but not the ready ones, so setup done in on_ready
    // happens once in a node's life.
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter a", "enter b", "enter c"}));
}

TEST(Node, queue_free_waits_for_the_end_of_the_frame_and_skips_the_rest_of_the_walk) {
    g_log.clear();
    SceneTree tree;
    auto* first = tree.root()->make_child<Logged>("first");
    auto* second = tree.root()->make_child<Logged>("second");
    tree.root()->make_child<Logged>("third");
    for (Node* n : {static_cast<Node*>(first), static_cast<Node*>(second)}) n->set_process(true);
    tree.root()->child(2)->set_process(true);
    Ref<Logged> second_ref(second);
    bool survived_own_free = false;
    first->on_process = [&](Logged& self) {
        // Discard itself and the next sibling, and add a new node, all in the middle of the walk.
        self.queue_free();
        second->queue_free();
        // The node joins at once, and its enter and ready notices appear in the middle of the
        // walk, but its first process call comes in the next frame.
        tree.root()->make_child<Logged>("late")->set_process(true);
        survived_own_free = self.name() == "first";  // still safe to touch
    };
    g_log.clear();
    tree.process(0.016);
    EXPECT_TRUE(survived_own_free);
    EXPECT_FALSE(second_ref);
    // The queued sibling is not processed; the node added during the walk waits for the next frame;
    // both deletions come after the walk, with their exit notices.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"process first", "enter late", "ready late", "process third",
                                        "exit first", "delete first", "exit second", "delete second"}));
    g_log.clear();
    tree.process(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"process third", "process late"}));
}

TEST(Node, queue_free_of_a_parent_and_its_child_deletes_each_once) {
    g_log.clear();
    SceneTree tree;
    auto* parent = tree.root()->make_child<Logged>("p");
    auto* child = parent->make_child<Logged>("c");
    // The child is queued before its parent, and deleting the parent would also delete the child.
    // The flush must cope with both being queued without deleting either twice.
    child->queue_free();
    parent->queue_free();
    g_log.clear();
    tree.flush_deletions();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "delete c"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "delete p"), 1);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST(Node, edits_made_while_drawing_wait_until_the_walk_ends) {
    SceneTree tree;
    auto* painter = tree.root()->make_child<Control>();
    painter->set_size({10, 10});
    Control* added = nullptr;
    // Starts at a value the tree cannot reach here, so a callback that never ran would fail the
    // check below.
    std::size_t children_during_draw = 99;
    // Unlike the process walk, where a new child is attached immediately, adding during drawing
    // returns a usable pointer and attaches the node after the walk. The early return keeps a
    // further draw from adding another.
    painter->set_draw_callback([&](DrawList&, const Control&) {
        if (added) return;
        added = tree.root()->make_child<Control>();
        children_during_draw = tree.root()->child_count();
    });
    DrawList list;
    tree.draw(list);
    EXPECT_EQ(children_during_draw, 1u);  // not yet added while the children are walked
    EXPECT_EQ(tree.root()->child_count(), 2u);
    EXPECT_TRUE(added->is_inside_tree());
}

TEST(Node, refs_empty_when_the_node_dies_and_queue_free_outside_a_tree_deletes_at_once) {
    g_log.clear();
    auto holder = std::make_unique<Logged>("holder");
    auto* child = holder->make_child<Logged>("child");
    Ref<Logged> ref(child);
    EXPECT_EQ(ref.get(), child);
    // With no tree there is no end of frame to wait for, so the node is gone when this returns.
    // From here on the raw pointer is dangling and only the reference may be asked.
    child->queue_free();
    EXPECT_FALSE(ref);
    EXPECT_EQ(holder->child_count(), 0u);
}

TEST(Node, signals_follow_the_notifications_and_tree_exited_comes_last) {
    SceneTree tree;
    auto* n = tree.root()->make_child<Node>();
    std::vector<std::string> seen;
    // The two signals sit on either side of the removal: the node is still inside the tree for
    // tree_exiting and already outside for tree_exited. In both it is alive, so handlers may use
    // it.
    auto c1 =
        n->tree_exiting.connect([&] { seen.push_back(n->is_inside_tree() ? "exiting-in" : "exiting-out"); });
    auto c2 =
        n->tree_exited.connect([&] { seen.push_back(n->is_inside_tree() ? "exited-in" : "exited-out"); });
    auto owned = tree.root()->remove_child(n);
    EXPECT_EQ(seen, (std::vector<std::string>{"exiting-in", "exited-out"}));
}

TEST(Node, move_child_reorders_and_find_child_searches_depth) {
    Node root;
    auto* a = root.make_child<Node>();
    a->set_name("a");
    auto* b = root.make_child<Node>();
    b->set_name("b");
    auto* deep = b->make_child<Node>();
    deep->set_name("deep");
    root.move_child(b, 0);
    EXPECT_EQ(root.child(0), b);
    EXPECT_EQ(a->index_in_parent(), 1);
    // A position of -1 means the last place, which turns b, a back into a, b.
    root.move_child(b, -1);
    EXPECT_EQ(root.child(1), b);
    EXPECT_EQ(root.find_child("deep"), deep);
    // Passing false limits the search to direct children, and deep is a grandchild of root.
    EXPECT_EQ(root.find_child("deep", false), nullptr);
    EXPECT_TRUE(root.is_ancestor_of(deep));
    EXPECT_FALSE(deep->is_ancestor_of(&root));
}

}  // namespace
}  // namespace hx::engine
