#pragma once
// The lock of a car or a track preset, read from and written to the player profile: bought
// with the kit's money, or won on another track first.

#include <memory>
#include <string>

#include "platform/racing/CarPreset.h"
#include "platform/racing/TrackPreset.h"
#include "ui/LockedContent.h"

namespace bt {

class PresetLockedContent : public LockedContent {
  public:
    [[nodiscard]] static std::shared_ptr<PresetLockedContent> ForCar(const CarPreset& car);
    [[nodiscard]] static std::shared_ptr<PresetLockedContent> ForTrack(const TrackPreset& track);

    [[nodiscard]] LockType UnlockType() const override { return lock_; }
    [[nodiscard]] int Price() const override { return price_; }
    [[nodiscard]] std::string UnlockTrackName() const override;
    [[nodiscard]] std::string UnlockRegimeCaption() const override;
    [[nodiscard]] bool IsUnlocked() const override;
    [[nodiscard]] bool CanUnlock() const override;
    bool TryUnlock() override;

  private:
    bool isCar_ = true;
    std::string name_;  // CarName or TrackName: the key of the bought flag
    LockType lock_ = LockType::Free;
    int price_ = 0;
    std::string unlockTrack_;  // a TrackName
};

}  // namespace bt
