/*
 * Indexes the list with a random draw; the reference overload forwards to the pointer one, which
 * answers a null or empty list with a logged error and T{}.
 */
#pragma once
// A uniformly chosen element of a list.

#include <vector>

#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace bt::ArrayExtensions {

template <class T>
T RandomChoice(const std::vector<T>* list) {
    if (!list || list->empty()) {
        Log::Error("List is null or empty");
        return T{};
    }
    return (*list)[static_cast<size_t>(Random::Range(0, static_cast<int>(list->size())))];
}

template <class T>
T RandomChoice(const std::vector<T>& list) {
    return RandomChoice(&list);
}

}  // namespace bt::ArrayExtensions
