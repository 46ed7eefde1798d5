#pragma once
// Callbacks of an outside client, held until the main loop reaches the moment they fall due.
// The client posts them with a due time on its own clock; the owner runs the due ones from a
// frame hook, in due order (ties in posting order), never inside the call that posted them.

#include <cstdint>
#include <functional>
#include <vector>

namespace bt {

class DeferredCalls {
  public:
    using Call = std::function<void()>;

    // --- posting
    void Post(double due, Call call);
    void Clear() { calls_.clear(); }

    // --- delivering: runs every call due at `now`, including ones posted meanwhile that are
    //     already due; returns how many ran
    int RunDue(double now);
    [[nodiscard]] bool Empty() const noexcept { return calls_.empty(); }
    [[nodiscard]] size_t Size() const noexcept { return calls_.size(); }

  private:
    struct Entry {
        double due;
        std::uint64_t order;
        Call call;
    };
    std::vector<Entry> calls_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace bt
