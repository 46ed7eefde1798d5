#pragma once
// The board's analytics events. The analytics component implements it and registers its live
// one with BoardServices.

#include "platform/runtime/Component.h"

namespace bt {

class BoardAnalytics : public Component {
  public:
    virtual void OnUnlockingMergeBlock(int blockIndex) = 0;
    virtual void OnUnlockingNewPart(int partIndex, int myType) = 0;
};

}  // namespace bt
