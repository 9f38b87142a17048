#pragma once
// Synchronous signals. Subscribers run in subscription order before emit returns; a subscriber may
// disconnect itself or others during an emission. A Connection disconnects when it dies, so a view
// that is discarded is never called again.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hx {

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
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        std::size_t id = ++state_->next_id;
        state_->slots.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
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

    void emit(Args... args) {
        auto s = state_;
        ++s->emitting;
        // Slots connected during this emission wait for the next one.
        std::size_t n = s->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto fn = s->slots[i].fn;  // keeps the callable alive if it disconnects itself
            if (fn) (*fn)(args...);
        }
        if (--s->emitting == 0 && s->dirty) s->compact();
    }

    std::size_t subscriber_count() const {
        std::size_t n = 0;
        for (auto& slot : state_->slots) n += slot.fn ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::size_t id;
        std::shared_ptr<std::function<void(Args...)>> fn;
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
    std::shared_ptr<State> state_;
};

}  // namespace hx
