#pragma once
// A static event without arguments that components subscribe to while enabled.

#include <functional>
#include <utility>
#include <vector>

namespace bt {

class SimpleEvent {
public:
    int Subscribe(std::function<void()> handler) {
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    [[nodiscard]] bool HasListeners() const noexcept { return !handlers_.empty(); }
    // Over a copy: a handler may unsubscribe while it runs.
    void Invoke() const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) {
            if (h) h();
        }
    }
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int nextId_ = 1;
};

}  // namespace bt
