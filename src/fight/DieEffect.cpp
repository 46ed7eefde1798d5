#include "fight/DieEffect.h"

#include "platform/animation/Animator.h"
#include "platform/animation/LimpJoints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void DieEffect::Start() {
    myAnimator = FindComponent<Animator>();
    // Until the knockout the animation drives every body part.
    for (Rigidbody* body : FindComponentsInChildren<Rigidbody>()) {
        body->SetVelocity(Vector3(0));
        body->isKinematic = true;
    }
    if (Animator* animator = myAnimator.Get()) animator->SetEnabled(true);
}

void DieEffect::TriggerDieEffect() {
    for (Rigidbody* body : FindComponentsInChildren<Rigidbody>()) {
        body->SetVelocity(Vector3(0));
        body->isKinematic = false;
        // Pushed above its middle, the figure tips over as it flies back, and lies down.
        body->AddForceAtPosition(forceVector,
                                 body->transform().TransformPoint(Vector3(0, kTipHeight, 0)),
                                 PushKind::VelocityChange);
    }
    if (Animator* animator = myAnimator.Get()) animator->SetEnabled(false);
    if (LimpJoints* limp = FindComponent<LimpJoints>()) limp->GoLimp();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<DieEffect>("DieEffect")
        .Field("myAnimator", &DieEffect::myAnimator)
        .Field("forceVector", &DieEffect::forceVector)
        .Method("TriggerDieEffect", &DieEffect::TriggerDieEffect)
        .Register();
}  // namespace

}  // namespace bt
