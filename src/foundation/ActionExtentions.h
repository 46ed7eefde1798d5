#pragma once
// Calls a callback only when it is set.

#include <functional>
#include <utility>

namespace bt::ActionExtentions {

template <class... Args>
void SafeInvoke(const std::function<void(Args...)>& action, Args... args) {
    if (action) action(std::forward<Args>(args)...);
}

}  // namespace bt::ActionExtentions
