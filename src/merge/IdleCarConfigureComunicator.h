#pragma once
// The character's drop zone: a cell on the loadout's object that only takes drops. A treadmill
// is always taken; a cap or a dumbbell only once the tutorial has reached the zone's step.

#include "merge/GridPointData.h"

namespace bt {

class IdleCarConfigureComunicator : public GridPointData {
  public:
    [[nodiscard]] GridPointData* AddThisBodyPart(CharacterControllerGrid* currentSelectedCharacter);

    void Start() override {}
    void Update() override {}
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace bt
