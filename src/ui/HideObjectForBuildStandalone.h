#pragma once
// Mobile-only content (on-screen controls, touch hints): hidden on desktop when created.

#include "platform/runtime/Component.h"

namespace bt {

class HideObjectForBuildStandalone : public Component {
  public:
    void Awake() override;
};

}  // namespace bt
