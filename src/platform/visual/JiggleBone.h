#pragma once
// The springy wobble of a board part. Plain state: the part's transform is never touched; the
// window adds `WobbleOffset()` on top of the local rotation while it draws. The board asks the
// part to take its resting rotation once it has landed, and to start jiggling when it is picked
// up or has grown to full size after a merge.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class JiggleBone : public Component {
  public:
    // --- scene-file settings
    float duration = 0.6f;  // seconds of one jiggle
    float amplitude = 12;   // degrees of the first swing
    float frequency = 5;    // swings per second

    // --- state
    bool resting = false;  // a resting rotation has been taken
    bool jiggling = false;
    Quaternion restingRotation{1, 0, 0, 0};  // local rotation the wobble settles around

    void SetRestingRotation();  // take the current local rotation as the rest
    void StartJiggle();         // (re)start the wobble from its full swing
    void StopJiggle();
    [[nodiscard]] float jiggleTime() const noexcept { return time_; }
    // The wobble to add to the local rotation now: identity when not jiggling.
    [[nodiscard]] Quaternion WobbleOffset() const;

    void Update() override;

  private:
    float time_ = 0;
};

}  // namespace bt
