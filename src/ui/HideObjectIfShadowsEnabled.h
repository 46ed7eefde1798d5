#pragma once
// Fake shadows (a blob under a car) for when real ones are off: its object is active exactly
// while the shadow quality is Off, and follows every change of it.

#include "platform/runtime/Component.h"

namespace bt {

class HideObjectIfShadowsEnabled : public Component {
  public:
    void OnQualityChanged();

    void Awake() override;
    void OnDestroy() override;

  private:
    int listener_ = 0;  // on GameOptions::OnShadowQualityChanged
};

}  // namespace bt
