#pragma once
// Where one key's entry was found in the save, kept by code that reads that key every frame so
// that later reads skip the hash. It names no value: every read goes to the entry itself, so a
// write (the console's included) is seen by the next read at once. Filled and checked by
// PrefsStore only.

#include <cstdint>

namespace bt {

class KeyLookup {
  public:
    void Forget() noexcept { *this = KeyLookup{}; }

  private:
    friend class PrefsStore;
    const void* entry_ = nullptr;  // the store's entry; entries live as long as their store
    std::uint64_t store_ = 0;      // the store it was found in (0: never looked)
    std::uint64_t keysAdded_ = 0;  // that store's count of added keys when it was absent
};

}  // namespace bt
