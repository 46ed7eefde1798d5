#pragma once
// Switches the tyre set shown on a car each time it is enabled: one group off, the other on.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class TyreSelectionController : public Component {
  public:
    std::vector<Ref<GameObject>> objectsToTurnOff;
    std::vector<Ref<GameObject>> objectsToTurnOn;

    void OnEnable() override;
};

}  // namespace bt
