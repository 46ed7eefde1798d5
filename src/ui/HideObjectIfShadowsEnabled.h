#pragma once
// Fake shadows (a blob under a car) for when real ones are off: its object is active exactly
// while the shadow quality is Off, and follows every change of it.

#include "platform/runtime/Component.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class HideObjectIfShadowsEnabled : public Component {
  public:
    void OnQualityChanged();

    void Awake() override;

  private:
    SignalConnection qualityChanged_;
};

}  // namespace bt
