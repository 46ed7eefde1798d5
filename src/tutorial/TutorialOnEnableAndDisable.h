#pragma once
// On a checkpoint object: hides parts of the interface while the checkpoint shows, and brings
// them back (or not) when it goes.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

namespace bt {

class TutorialOnEnableAndDisable : public Component {
public:
    // --- editor
    std::vector<Ref<GameObject>> objectsToTurnOff;
    std::vector<Ref<GameObject>> objectsToTurnOn;
    bool turnOnAfter = false;  // bring objectsToTurnOff back when the checkpoint goes

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bt
