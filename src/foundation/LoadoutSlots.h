#pragma once
// The level fitted in each of the character's three slots, under keys that begin with the
// loadout's playerType ("PlayerCapPartToIndex"); -1 while the slot is empty.

#include "platform/store/SavedValue.h"

namespace bt {

struct LoadoutSlots {
    static constexpr const char* kPlayer = "Player";  // the playerType of the player's character
    static constexpr int kEmptySlot = -1;
    static constexpr SavedIntPattern kCapPartToIndex{"{0}CapPartToIndex", kEmptySlot};
    static constexpr SavedIntPattern kDumbBellsPartToIndex{"{0}DumbBellsPartToIndex", kEmptySlot};
    static constexpr SavedIntPattern kTreadMillsPartToIndex{"{0}TreadMillsPartToIndex", kEmptySlot};
};

}  // namespace bt
