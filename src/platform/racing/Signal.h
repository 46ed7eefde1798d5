#pragma once
// A notification with any number of listeners. Adding returns an id for Remove; raising runs
// over a copy, so a listener may remove itself or others while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace bt {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        listeners_.emplace_back(++nextId_, std::move(listener));
        return nextId_;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { listeners_.clear(); }
    [[nodiscard]] bool empty() const noexcept { return listeners_.empty(); }
    [[nodiscard]] size_t size() const noexcept { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace bt
