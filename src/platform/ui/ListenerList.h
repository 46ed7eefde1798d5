#pragma once
// Listeners wired by code to a widget's event (a click, a new value). A copy of a widget starts
// with none: listeners capture their wiring object, and a template's copy is wired afresh.

#include <functional>
#include <utility>
#include <vector>

namespace bt {

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }

    int AddListener(Listener listener) {
        entries_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(entries_.size()); }

    // Over a copy, so a listener may add or remove listeners.
    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.call) e.call(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace bt
