/*
 * Decides whether a track is open: a bought track is looked up by its own name, a won one by
 * UnlockTrack.
 */
#include "platform/racing/TrackPreset.h"

#include "platform/racing/PlayerProfile.h"

namespace bt {

bool TrackPreset::IsUnlocked() const {
    switch (Lock) {
        case LockType::Free:
            return true;
        case LockType::ByMoney:
            return PlayerProfile::IsTrackBought(TrackName);
        case LockType::ByTrack:
            return PlayerProfile::IsTrackWon(UnlockTrack);
    }
    return true;
}

}  // namespace bt
