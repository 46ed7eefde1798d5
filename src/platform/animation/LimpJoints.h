#pragma once
// A knocked-out figure's limbs going slack: GoLimp turns each listed joint from wherever the
// animation left it to that pose plus its `angles` (Euler degrees), quickly and with a little
// overshoot, while physics carries the body. With the animator off this gives the fall loose
// arms and legs; a figure without a listed joint skips it.

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

struct LimpJoint {
    using IsReflected = void;
    std::string joint;        // a child object's name
    Vector3 angles{0, 0, 0};  // Euler degrees turned after the joint's last pose
    template <class V>
    static void Reflect(V& v) {
        v("joint", &LimpJoint::joint);
        v("angles", &LimpJoint::angles);
    }
};

class LimpJoints : public Component {
  public:
    std::vector<LimpJoint> joints;
    float duration = 0.45f;  // seconds to go slack

    void GoLimp();
    [[nodiscard]] bool IsLimp() const noexcept { return started_; }
    void AfterUpdate() override;

  private:
    struct Bound {
        Ref<SceneObject> object;
        Quaternion from{1, 0, 0, 0}, to{1, 0, 0, 0};
    };
    std::vector<Bound> bound_;
    bool started_ = false;
    float elapsed_ = 0;
};

}  // namespace bt
