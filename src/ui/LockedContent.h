#pragma once
// What a shop window needs to know about the content it shows (a car, a track): how it is
// unlocked, its price, the track whose win unlocks it, and the three operations.

#include <string>

#include "platform/racing/CarPreset.h"

namespace bt {

class LockedContent {
  public:
    virtual ~LockedContent() = default;

    [[nodiscard]] virtual LockType UnlockType() const = 0;
    [[nodiscard]] virtual int Price() const = 0;
    [[nodiscard]] virtual std::string UnlockTrackName() const = 0;      // ByTrack only
    [[nodiscard]] virtual std::string UnlockRegimeCaption() const = 0;  // its regime's caption
    [[nodiscard]] virtual bool IsUnlocked() const = 0;
    [[nodiscard]] virtual bool CanUnlock() const = 0;  // affordable now
    virtual bool TryUnlock() = 0;                      // true when it became unlocked
};

}  // namespace bt
