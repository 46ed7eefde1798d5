/*
 * Picks a paint colour for a car preset and tells whether the car is unlocked, asking the player
 * profile afresh for cars locked by money or track.
 */
#include "platform/racing/CarPreset.h"

#include "platform/racing/PlayerProfile.h"
#include "platform/services/Random.h"

namespace bt {

CarColorPreset CarPreset::GetRandomColor() const {
    if (Colors.empty()) return CarColorPreset{false};
    return Colors[static_cast<size_t>(Random::Range(0, static_cast<int>(Colors.size())))];
}

CarColorPreset CarPreset::ColorAt(int index) const {
    if (Colors.empty()) return CarColorPreset{false};
    int n = static_cast<int>(Colors.size());
    // The second modulo handles negative indices: with 3 colours, index -1 gives (-1 + 3) % 3 = 2,
    // the last one.
    return Colors[static_cast<size_t>(((index % n) + n) % n)];
}

bool CarPreset::IsUnlocked() const {
    switch (Lock) {
        case LockType::Free:
            return true;
        case LockType::ByMoney:
            return PlayerProfile::IsCarBought(CarName);
        case LockType::ByTrack:
            return PlayerProfile::IsTrackWon(UnlockTrack);
    }
    return true;
}

}  // namespace bt
