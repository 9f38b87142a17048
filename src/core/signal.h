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
#include <functional>
#include <memory>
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
    std::size_t pending() const { return batches_.empty() ? 0 : batches_.back().size(); }
    void post(std::function<void()> delivery) { batches_.back().push_back(std::move(delivery)); }

private:
    void enter() {
        if (depth_++ == 0) batches_.emplace_back();
    }
    void leave() {
        if (--depth_ != 0) return;
        // Delivered with the queue free: what a subscriber emits goes out at once, right after the
        // emission it answers, and an operation a subscriber starts delivers its own batch first.
        std::vector<std::function<void()>> batch = std::move(batches_.back());
        batches_.pop_back();
        for (auto& delivery : batch) delivery();
    }

    int depth_ = 0;
    // One batch per outermost hold; a hold begun by a subscriber during a delivery gets its own.
    std::vector<std::vector<std::function<void()>>> batches_;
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

template <class... Args>
class Signal {
public:
    Signal() : state_(std::make_shared<State>()) {}
    explicit Signal(EventQueue& queue) : state_(std::make_shared<State>()), queue_(&queue) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Called after the operation that emits, when the signal is bound to a held queue.
    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) { return add(std::move(fn), false); }
    // Called inside the operation that emits, always at once.
    [[nodiscard]] Connection connect_immediate(std::function<void(Args...)> fn) {
        return add(std::move(fn), true);
    }

    void emit(Args... args) {
        if (queue_ == nullptr || !queue_->holding()) {
            deliver(state_, Pass::ALL, args...);
            return;
        }
        // The held delivery takes its place before the immediate subscribers run, so what they emit in
        // answer is delivered after it, as it would be without the hold.
        queue_->post([s = state_, args...]() mutable { deliver(s, Pass::DEFERRED, args...); });
        deliver(state_, Pass::IMMEDIATE, args...);
    }

    std::size_t subscriber_count() const {
        std::size_t n = 0;
        for (auto& slot : state_->slots) n += slot.fn ? 1 : 0;
        return n;
    }

private:
    enum class Pass { ALL, IMMEDIATE, DEFERRED };
    struct Slot {
        std::size_t id;
        std::shared_ptr<std::function<void(Args...)>> fn;
        bool immediate = false;
    };
    struct State {
        std::vector<Slot> slots;
        std::size_t next_id = 0;
        int emitting = 0;
        bool dirty = false;
        void compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.fn; });
            dirty = false;
        }
    };

    Connection add(std::function<void(Args...)> fn, bool immediate) {
        std::size_t id = ++state_->next_id;
        state_->slots.push_back(
            {id, std::make_shared<std::function<void(Args...)>>(std::move(fn)), immediate});
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& slot : s->slots)
                    if (slot.id == id) slot.fn.reset();
                s->dirty = true;
                if (s->emitting == 0) s->compact();
            }
        });
    }

    static void deliver(const std::shared_ptr<State>& s, Pass pass, const Args&... args) {
        ++s->emitting;
        // Slots connected during this delivery wait for the next one.
        std::size_t n = s->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (pass != Pass::ALL && s->slots[i].immediate != (pass == Pass::IMMEDIATE)) continue;
            auto fn = s->slots[i].fn;  // keeps the callable alive if it disconnects itself
            if (fn) (*fn)(args...);
        }
        if (--s->emitting == 0 && s->dirty) s->compact();
    }

    std::shared_ptr<State> state_;
    EventQueue* queue_ = nullptr;
};

}  // namespace hx
