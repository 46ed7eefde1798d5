/*
 * Offers the bin as a drop target once the tutorial step has reached unLockAfterTutorialIndex, and
 * registers it with the field set that ReflectCellFields adds.
 */
#include "merge/DustBin.h"

#include "foundation/BoardServices.h"
#include "merge/CharacterControllerGrid.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

GridPointData* DustBin::ThrowThisToDustbin(CharacterControllerGrid* /*currentSelectedCharacter*/) {
    return BoardServices::TutorialStep() >= unLockAfterTutorialIndex ? this : nullptr;
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<DustBin> r("DustBin");
    ReflectCellFields(r);
    return r.Register();
}();
}  // namespace

}  // namespace bt
