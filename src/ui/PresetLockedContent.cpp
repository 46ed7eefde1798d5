/*
 * Copies the lock data of a car or a track into one common form, so callers need not know which of
 * the two they hold. The factories fill the copy once; later edits to the preset do not reach it.
 * Bought and won flags are not copied but read from the profile on each query, so a purchase shows
 * at once.
 */
#include "ui/PresetLockedContent.h"

#include "platform/racing/PlayerProfile.h"
#include "platform/racing/Settings.h"

namespace bt {

std::shared_ptr<PresetLockedContent> PresetLockedContent::ForCar(const CarPreset& car) {
    auto c = std::make_shared<PresetLockedContent>();
    c->isCar_ = true;
    c->name_ = car.CarName;
    c->lock_ = car.Lock;
    c->price_ = car.Price;
    c->unlockTrack_ = car.UnlockTrack;
    return c;
}

std::shared_ptr<PresetLockedContent> PresetLockedContent::ForTrack(const TrackPreset& track) {
    auto c = std::make_shared<PresetLockedContent>();
    c->isCar_ = false;
    c->name_ = track.TrackName;
    c->lock_ = track.Lock;
    c->price_ = track.Price;
    c->unlockTrack_ = track.UnlockTrack;
    return c;
}

// Prefers the caption, then the track's name; a track missing from the settings yields the stored
// key.
std::string PresetLockedContent::UnlockTrackName() const {
    const TrackPreset* track = Settings::Instance().GetGameSettings().FindTrack(unlockTrack_);
    if (!track) return unlockTrack_;
    return track->TrackCaption.empty() ? track->TrackName : track->TrackCaption;
}

// Goes from track to regime by name; if either lookup fails the caption is empty.
std::string PresetLockedContent::UnlockRegimeCaption() const {
    const GameSettings& game = Settings::Instance().GetGameSettings();
    const TrackPreset* track = game.FindTrack(unlockTrack_);
    auto regime = track ? game.FindRegime(track->RegimeName) : nullptr;
    return regime ? regime->RegimeCaption() : std::string();
}

bool PresetLockedContent::IsUnlocked() const {
    switch (lock_) {
        case LockType::Free:
            return true;
        case LockType::ByMoney:
            return isCar_ ? PlayerProfile::IsCarBought(name_) : PlayerProfile::IsTrackBought(name_);
        case LockType::ByTrack:
            return PlayerProfile::IsTrackWon(unlockTrack_);
    }
    // A lock value outside the three cases counts as unlocked.
    return true;
}

bool PresetLockedContent::CanUnlock() const {
    return lock_ == LockType::ByMoney && !IsUnlocked() && PlayerProfile::Money() >= price_;
}

// Spends before setting the bought flag, so a failed payment grants nothing. CanUnlock also
// rejects owned content, so a second call cannot charge twice.
bool PresetLockedContent::TryUnlock() {
    if (!CanUnlock() || !PlayerProfile::TrySpend(price_)) return false;
    if (isCar_)
        PlayerProfile::SetCarBought(name_);
    else
        PlayerProfile::SetTrackBought(name_);
    return true;
}

}  // namespace bt
