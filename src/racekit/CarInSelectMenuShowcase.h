#pragma once
// The car on the car-selection turntable: paints every masked part with the chosen colour and
// turns slowly, so the player sees it from every side.

#include <vector>

#include "platform/racing/CarColorPreset.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "ui/SetColorForMaskMaterial.h"

namespace bt {

class CarInSelectMenuShowcase : public Component {
  public:
    std::vector<Ref<SetColorForMaskMaterial>> SetColorObjects;  // the painted parts
    float turnSpeed = 0;  // degrees per second about the vertical

    void SetColor(const CarColorPreset& color);
    void Update() override;
};

}  // namespace bt
