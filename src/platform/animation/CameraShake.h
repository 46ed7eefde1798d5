#pragma once
// A brief shake of the object it sits on (a camera), for the impact of a hit. Shake(strength)
// moves the object around its place by up to `strength` metres, fading out over `duration`
// seconds, then puts it back exactly. ShakeAll shakes every live CameraShake of the world (the
// active camera is among them whichever it is). The motion is a fixed sum of sines, so runs
// stay repeatable.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class CameraShake : public Component {
  public:
    float duration = 0.25f;  // seconds
    float frequency = 26;    // wobbles per second

    void Shake(float strength);
    static void ShakeAll(float strength);
    [[nodiscard]] bool IsShaking() const noexcept { return left_ > 0; }

    void AfterUpdate() override;
    void OnDisable() override;

  private:
    void Settle();
    float strength_ = 0;
    float left_ = 0;
    float elapsed_ = 0;
    Vector3 rest_{0};
};

}  // namespace bt
