/*
 * Registers FightUIManager by name during static initialization, with no fields or methods.
 */
#include "fight/FightUIManager.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<FightUIManager>("FightUIManager").Register();
}  // namespace

}  // namespace bt
