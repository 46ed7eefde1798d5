#pragma once
// The sell bin: a cell that only takes drops. It has no lock, no stored occupancy and no offer;
// a part dropped on it is sold (the drag does the selling).

#include "merge/GridPointData.h"

namespace bt {

class DustBin : public GridPointData {
  public:
    // The bin as drop target once the tutorial has reached its step; none before.
    [[nodiscard]] GridPointData* ThrowThisToDustbin(
        CharacterControllerGrid* currentSelectedCharacter);

    void Start() override {}
    void Update() override {}
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace bt
