#pragma once
// What the board asks of the character's loadout, on the drop zone's object: the level fitted
// per category, and fitting a part dropped there. The loadout implements it; the board never
// includes the loadout.

#include "foundation/ItemCategory.h"
#include "platform/runtime/Component.h"

namespace bt {

class CharacterControllerGrid;

class CharacterLoadout : public Component {
  public:
    [[nodiscard]] virtual int FittedLevel(types category) const = 0;  // -1 for an empty slot
    virtual void UpdateCarParts(CharacterControllerGrid* bodyPart) = 0;
};

}  // namespace bt
