#pragma once
// A flash of the figure it sits on when it is hit: every mesh under the object is tinted
// towards `color` for `duration` seconds, through per-renderer overrides (the materials are
// not changed), then the overrides are cleared.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class HitFlash : public Component {
  public:
    Color color{1, 1, 1, 1};
    float strength = 0.65f;  // 0 none .. 1 the flash colour alone
    float duration = 0.12f;  // seconds

    void Flash();
    [[nodiscard]] bool IsFlashing() const noexcept { return left_ > 0; }

    void Update() override;
    void OnDisable() override;

  private:
    void Clear();
    float left_ = 0;
};

}  // namespace bt
