#pragma once
// Shows one of five environments by stage: eight fights per environment, forty per cycle.

#include "platform/runtime/Component.h"

namespace bt {

class EnvironmentController : public Component {
  public:
    static constexpr int kFightsPerEnvironment = 8;
    static constexpr int kCycle = 40;

    // --- scene-file fields
    bool decrementTheNumber = false;  // the scene is entered after the counter was raised
    Ref<SceneObject> grassEnvironment, sandEnvironment, snowEnvironment, pyramidEnvironment,
        ruinsEnvironment;
    Ref<SceneObject> grassEnvironmentText, sandEnvironmentText, snowEnvironmentText,
        pyramidEnvironmentText, ruinsEnvironmentText;  // each optional

    [[nodiscard]] static int NumberOfRacesUserHasCompleted();
    // 0 grass, 1 sand, 2 snow, 3 pyramid, 4 ruins.
    [[nodiscard]] static int EnvironmentFor(int counter, bool decrement);

    void Start() override;
};

}  // namespace bt
