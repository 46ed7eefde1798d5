/*
 * Answers a dropped character with this cell itself when the drop is accepted and with null when
 * it is refused, and registers the type by name at start-up.
 */
#include "merge/IdleCarConfigureComunicator.h"

#include "foundation/BoardServices.h"
#include "merge/CharacterControllerGrid.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

GridPointData* IdleCarConfigureComunicator::AddThisBodyPart(
    CharacterControllerGrid* currentSelectedCharacter) {
    if (!currentSelectedCharacter) return nullptr;
    if (currentSelectedCharacter->myType == types::TREDMILL) return this;
    // Reaching the step is enough: with an index of 5, step 4 gives null and step 5 gives this
    // cell.
    return BoardServices::TutorialStep() >= unLockAfterTutorialIndex ? this : nullptr;
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<IdleCarConfigureComunicator> r("IdleCarConfigureComunicator");
    ReflectCellFields(r);
    return r.Register();
}();
}  // namespace

}  // namespace bt
