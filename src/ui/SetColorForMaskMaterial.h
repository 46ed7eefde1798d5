#pragma once
// Paints the renderer of its own object with a car colour preset, through per-renderer
// overrides, so the shared car material stays as it is.

#include "platform/racing/CarColorPreset.h"
#include "platform/runtime/Component.h"

namespace bt {

class SetColorForMaskMaterial : public Component {
  public:
    void SetColor(const CarColorPreset& color);
};

}  // namespace bt
