/*
 * Applies air steering once per physics step by changing the body's velocities. Start finds the
 * Rigidbody; after that each step checks the height, takes one horizontal value from the stick or
 * the player's input, adds to the linear velocity and overwrites the yaw rate.
 */
#include "match/CustomAirControls.h"

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/UserControl.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/OnScreenStick.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kCustomAirControlsPlayerOnly =
    GameController::MarkPlayerOnlyPart(typeid(CustomAirControls));

[[maybe_unused]] const bool kCustomAirControlsRegistered =
    Reflect<CustomAirControls>("CustomAirControls")
        .Field("rb", &CustomAirControls::rb)
        .Field("stick", &CustomAirControls::stick)
        .Field("minHeightForInAir", &CustomAirControls::minHeightForInAir)
        .Field("effectSpeedMovement", &CustomAirControls::effectSpeedMovement)
        .Field("effectSpeedRotation", &CustomAirControls::effectSpeedRotation)
        .Method("CustomFixedUpdate", &CustomAirControls::CustomFixedUpdate)
        .Register();

void CustomAirControls::Start() {
    rb.Reset(FindComponent<Rigidbody>());
}

float CustomAirControls::Horizontal() const {
    if (OnScreenStick* s = stick.Get()) return s->Horizontal();
    return UserControl::ReadHorizontal();
}

void CustomAirControls::CustomFixedUpdate() {
    Rigidbody* body = rb.Get();
    if (!body || transform().position().y < minHeightForInAir) return;
    float h = Horizontal();
    float s = Time::stepSeconds();
    // The change accumulates over steps: at full input with a 0.02 s step the defaults add 8 *
    // 0.02 = 0.16 sideways each time.
    body->SetVelocity(body->velocity() + transform().right() * (h * effectSpeedMovement * s) +
                      Physics::gravity() * s * 0.5f);
    Vector3 w = body->angularVelocity();
    // Yaw is set, not accumulated: 60 * 0.02 = 1.2 at full input, and 0 with no input. Pitch and
    // roll rates pass through.
    body->SetAngularVelocity({w.x, h * effectSpeedRotation * s, w.z});
}

}  // namespace bt
