#pragma once
// The level of every part the shop spawns on the board: the board keeps it, fitting a part on
// the character raises it.

#include "platform/store/SavedValue.h"

namespace bt {

struct BoardSpawn {
    static constexpr SavedInt kPartsToSpawnIndex{"PartsToSpawnIndex", 0};
};

}  // namespace bt
