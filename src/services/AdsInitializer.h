#pragma once
// Starts the advertising client once consent is settled, with a 4-second fallback hand-over.

#include "platform/runtime/Component.h"

namespace bt {

class AdController;

class AdsInitializer : public Component {
  public:
    Ref<AdController> adController;  // set in the scene file

    void CustomInitialized();
};

}  // namespace bt
