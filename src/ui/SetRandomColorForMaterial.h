#pragma once
// Gives its renderer one colour of the list, drawn at random when created (crowds, props).

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class SetRandomColorForMaterial : public Component {
  public:
    std::vector<Color> Colors;  // empty: the material keeps its colour

    void Awake() override;
};

}  // namespace bt
