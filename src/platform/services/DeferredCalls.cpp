/*
 * Keeps posted callbacks in an unsorted list and, on each RunDue, repeatedly picks the earliest
 * due one, runs it and logs whatever it throws.
 */
#include "platform/services/DeferredCalls.h"

#include <algorithm>

#include "platform/services/Log.h"

namespace bt {

namespace {
// A chain of calls that keep posting due calls would never end the frame.
constexpr int kMaxCallsPerFlush = 10000;
}  // namespace

void DeferredCalls::Post(double due, Call call) {
    if (!call) return;
    calls_.push_back(Entry{due, nextOrder_++, std::move(call)});
}

int DeferredCalls::RunDue(double now) {
    int ran = 0;
    while (ran < kMaxCallsPerFlush) {
        // Searched afresh each round, because the last call may have posted or cleared entries.
        auto next = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->due > now) continue;
            if (next == calls_.end() || it->due < next->due ||
                (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == calls_.end()) break;
        // Taken out of the list before it runs: a Post from inside the call may reallocate the
        // vector.
        Call call = std::move(next->call);
        calls_.erase(next);
        ++ran;
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("client callback failed: ") + e.what());
        } catch (...) {
            Log::Error("client callback failed");
        }
    }
    return ran;
}

}  // namespace bt
