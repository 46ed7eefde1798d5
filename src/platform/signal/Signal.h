#pragma once
// A notification with any number of listeners. Connect hands back a SignalConnection: the
// listener stays exactly as long as that connection does, so nothing is removed by hand.
// Raising calls the listeners connected when it began; a listener may connect, disconnect
// (itself included) or destroy the signal's owner while it runs. Raising allocates nothing.
// A copy of a signal starts with no listeners: they belong to whoever wired the original.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/signal/SignalConnection.h"

namespace bt {

template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    [[nodiscard]] SignalConnection Connect(Listener listener) {
        if (!state_) state_ = std::make_shared<State>();
        int id = state_->nextId++;
        state_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
        return SignalConnection(state_, id);
    }

    void Invoke(Args... args) const {
        if (!state_) return;
        std::shared_ptr<State> keep = state_;  // a listener may destroy the signal
        const size_t count = keep->entries.size();
        ++keep->raising;
        for (size_t i = 0; i < count; ++i) {
            Entry* e = keep->entries[i].get();
            if (e->id != 0 && e->call) e->call(args...);
        }
        if (--keep->raising == 0) keep->Compact();
    }

    // Listeners still connected.
    [[nodiscard]] size_t size() const noexcept {
        if (!state_) return 0;
        size_t n = 0;
        for (const auto& e : state_->entries) n += e->id != 0 ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }

  private:
    struct Entry {
        int id;  // 0 once dropped
        Listener call;
    };
    struct State final : SignalListeners {
        std::vector<std::unique_ptr<Entry>> entries;
        int nextId = 1;
        int raising = 0;
        void Drop(int id) noexcept override {
            for (auto& e : entries) {
                if (e->id == id) e->id = 0;
            }
            if (raising == 0) Compact();
        }
        // Dropped entries go only when no raise is under way: a running listener stays alive.
        void Compact() noexcept {
            std::erase_if(entries, [](const auto& e) { return e->id == 0; });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace bt
