#pragma once
// Signals. Subscribers run in subscription order; a subscriber may disconnect itself or others during an
// emission. A Connection disconnects when it dies, so a view that is discarded is never called again.
//
// A signal bound to an EventQueue holds its deliveries while the queue is held (an operation of the
// rules is running): subscribers learn of it once the outermost operation has returned, in the order of
// emission, and see its finished state. Only subscribers connected with connect_immediate run inside the
// operation; they are the rules' own followers (the map's actions, the overlay stack), part of what the
// operation does.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace hx {

class EventQueue {
public:
    EventQueue() = default;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Held for its life; holds nest, and the outermost one delivers what was held when it ends.
    class [[nodiscard]] Hold {
    public:
        explicit Hold(EventQueue& queue) : queue_(&queue) { queue_->enter(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { queue_->leave(); }

    private:
        EventQueue* queue_;
    };

    Hold hold() { return Hold(*this); }
    bool holding() const { return depth_ > 0; }
    // Deliveries still waiting for the outermost hold to end.
    std::size_t pending() const { return depth_ > 0 ? held_.size() - batch_begin_ : 0; }
    // Only while held.
    template <class F>
    void post(F&& delivery) {
        held_.emplace_back(std::forward<F>(delivery));
    }
    // Keeps what a signal that goes away leaves (its subscribers) until its held deliveries are made.
    void keep_until_delivered(std::shared_ptr<void> owner) {
        if (!held_.empty()) kept_.push_back(std::move(owner));
    }

private:
    // One held delivery. Every frame holds a few, so a small one is kept in place rather than on the
    // heap, and the list keeps its room from one hold to the next.
    class Delivery {
    public:
        template <class F>
            requires(!std::is_same_v<std::decay_t<F>, Delivery>)
        explicit Delivery(F&& f) {
            using Fn = std::decay_t<F>;
            if constexpr (sizeof(Fn) <= sizeof(buffer_) && alignof(Fn) <= alignof(void*) &&
                          std::is_nothrow_move_constructible_v<Fn>) {
                ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
                ops_ = &inline_ops<Fn>;
            } else {
                ::new (static_cast<void*>(buffer_)) Fn*(new Fn(std::forward<F>(f)));
                ops_ = &boxed_ops<Fn>;
            }
        }
        Delivery(Delivery&& o) noexcept : ops_(o.ops_) {
            if (ops_->move != nullptr)
                ops_->move(o.buffer_, buffer_);
            else
                std::memcpy(buffer_, o.buffer_, sizeof(buffer_));
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        Delivery& operator=(Delivery&&) = delete;
        ~Delivery() {
            if (ops_->destroy != nullptr) ops_->destroy(buffer_);
        }

        void operator()() { ops_->call(buffer_); }

    private:
        // A move or destroy left empty is a plain copy or nothing: most deliveries hold a pointer and
        // numbers.
        struct Ops {
            void (*call)(void*);
            void (*move)(void* from, void* to) noexcept;  // leaves `from` to be destroyed
            void (*destroy)(void*) noexcept;
        };
        template <class Fn>
        static constexpr bool plain = std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>;
        template <class Fn>
        static constexpr Ops inline_ops{
            [](void* p) { (*static_cast<Fn*>(p))(); },
            plain<Fn> ? nullptr
                      : +[](void* from, void* to) noexcept { ::new (to) Fn(std::move(*static_cast<Fn*>(from))); },
            plain<Fn> ? nullptr : +[](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); },
        };
        template <class Fn>
        static constexpr Ops boxed_ops{
            [](void* p) { (**static_cast<Fn**>(p))(); },
            [](void* from, void* to) noexcept { ::new (to) Fn*(std::exchange(*static_cast<Fn**>(from), nullptr)); },
            [](void* p) noexcept { delete *static_cast<Fn**>(p); },
        };

        // Room for a signal's state, a string and a Json, the largest arguments the rules send.
        alignas(void*) unsigned char buffer_[56];
        const Ops* ops_;
    };

    void enter() {
        if (depth_++ == 0) batch_begin_ = held_.size();
    }
    void leave() {
        if (--depth_ != 0) return;
        // Delivered with the queue free: what a subscriber emits goes out at once, right after the
        // emission it answers, and an operation a subscriber starts holds its own batch after this one
        // and delivers it first.
        const std::size_t begin = batch_begin_, end = held_.size();
        for (std::size_t i = begin; i < end; ++i) {
            // Taken out first: a batch held during the call may move the list.
            Delivery delivery(std::move(held_[i]));
            delivery();
        }
        while (held_.size() > begin) held_.pop_back();
        if (held_.empty()) kept_.clear();
    }

    int depth_ = 0;
    // The outermost hold's batch is held_[batch_begin_...]; a batch held while one is delivered follows it.
    std::vector<Delivery> held_;
    std::size_t batch_begin_ = 0;
    std::vector<std::shared_ptr<void>> kept_;
};

class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            disconnect_ = std::exchange(o.disconnect_, nullptr);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (disconnect_) std::exchange(disconnect_, nullptr)();
    }
    // Keeps the subscription for the signal's whole life.
    void release() { disconnect_ = nullptr; }

private:
    std::function<void()> disconnect_;
};

// A signal bound to a queue must not outlive it (Logic declares its queue before its signals).
template <class... Args>
class Signal {
public:
    Signal() : state_(std::make_shared<State>()) {}
    explicit Signal(EventQueue& queue) : state_(std::make_shared<State>()), queue_(&queue) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Deliveries already held still reach the subscribers.
    ~Signal() {
        if (queue_ != nullptr) queue_->keep_until_delivered(std::move(state_));
    }

    // Called after the operation that emits, when the signal is bound to a held queue.
    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) { return add(std::move(fn), false); }
    // Called inside the operation that emits, always at once.
    [[nodiscard]] Connection connect_immediate(std::function<void(Args...)> fn) {
        return add(std::move(fn), true);
    }

    void emit(Args... args) {
        if (queue_ == nullptr || !queue_->holding()) {
            deliver(*state_, Pass::ALL, args...);
            return;
        }
        // The held delivery takes its place before the immediate subscribers run, so what they emit in
        // answer is delivered after it, as it would be without the hold.
        queue_->post([s = state_.get(), args...]() mutable { deliver(*s, Pass::DEFERRED, args...); });
        if (state_->immediate_count > 0) deliver(*state_, Pass::IMMEDIATE, args...);
    }

    std::size_t subscriber_count() const {
        std::size_t n = 0;
        for (auto& slot : state_->slots) n += slot.node ? 1 : 0;
        return n;
    }

private:
    enum class Pass { ALL, IMMEDIATE, DEFERRED };
    // A subscriber's callable, on the heap so that it stays put while the slots grow during a call.
    struct Node {
        std::function<void(Args...)> fn;
        int running = 0;  // calls under way, nested emissions included
    };
    struct Slot {
        std::size_t id;
        std::unique_ptr<Node> node;  // empty once disconnected
        bool immediate = false;
    };
    struct State {
        std::vector<Slot> slots;
        // Disconnected during their own call: freed when the last of their calls returns.
        std::vector<std::unique_ptr<Node>> retired;
        std::size_t next_id = 0;
        int immediate_count = 0;
        int emitting = 0;
        bool dirty = false;
        void compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.node; });
            dirty = false;
        }
        void disconnect(std::size_t id) {
            for (auto& slot : slots) {
                if (slot.id != id || !slot.node) continue;
                if (slot.immediate) --immediate_count;
                if (slot.node->running > 0)
                    retired.push_back(std::move(slot.node));
                else
                    slot.node.reset();
            }
            dirty = true;
            if (emitting == 0) compact();
        }
        void returned(Node* node) {
            if (--node->running > 0 || retired.empty()) return;
            std::erase_if(retired, [node](const std::unique_ptr<Node>& n) { return n.get() == node; });
        }
    };

    Connection add(std::function<void(Args...)> fn, bool immediate) {
        std::size_t id = ++state_->next_id;
        state_->slots.push_back({id, std::make_unique<Node>(Node{std::move(fn)}), immediate});
        if (immediate) ++state_->immediate_count;
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto s = weak.lock()) s->disconnect(id);
        });
    }

    static void deliver(State& s, Pass pass, const Args&... args) {
        ++s.emitting;
        // Slots connected during this delivery wait for the next one.
        const std::size_t n = s.slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Slot& slot = s.slots[i];
            if (pass != Pass::ALL && slot.immediate != (pass == Pass::IMMEDIATE)) continue;
            Node* node = slot.node.get();
            if (node == nullptr) continue;
            ++node->running;
            node->fn(args...);
            s.returned(node);
        }
        if (--s.emitting == 0 && s.dirty) s.compact();
    }

    std::shared_ptr<State> state_;
    EventQueue* queue_ = nullptr;
};

}  // namespace hx
