#pragma once
// Switches the tyre set shown on a car each time it is enabled: one group off, the other on.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class TyreSelectionController : public Component {
  public:
    std::vector<Ref<SceneObject>> objectsToTurnOff;
    std::vector<Ref<SceneObject>> objectsToTurnOn;

    void OnEnable() override;
};

}  // namespace bt
