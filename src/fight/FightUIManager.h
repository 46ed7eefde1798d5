#pragma once
// A marker on the fight scene's interface; it has no behaviour of its own.

#include "platform/runtime/Component.h"

namespace bt {

class FightUIManager : public Component {};

}  // namespace bt
