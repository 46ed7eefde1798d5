#pragma once
// Marks a match scene: while one lives, no interstitial is shown.

#include "platform/runtime/Component.h"

namespace bt {

class LoadRaceTrack : public Component {
  public:
    static inline Ref<LoadRaceTrack> Instance;  // set on creation, cleared on destruction

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bt
