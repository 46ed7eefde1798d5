#pragma once
// Physics queries and settings of the current world.
//
// Ray casts: the first hit along the ray within maxDistance (unlimited by default, meaning
// kUnlimitedDistance metres) on a collider whose object's layer is in layerMask. Triggers are hit
// unless hitTriggers is false: drop zones are triggers the hover ray must find. A ray starting
// inside a collider does not hit that collider. The default mask leaves out the "Ignore Raycast"
// layer (2), which scene files use for ray-blind objects.

#include <limits>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/Ray.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Collider;
class SceneObject;
class Rigidbody;
class Transform;

struct RayHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;

    [[nodiscard]] SceneObject* sceneObject() const;  // the collider's object, null when gone
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] Rigidbody* rigidbody() const;  // the collider's attached body, if any
};

namespace Physics {

constexpr int kIgnoreRaycastLayer = 2;
constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kUnlimitedDistance = 10000;  // what an unlimited ray reaches

bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
             bool hitTriggers = true);
bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
// Every hit, nearest first.
[[nodiscard]] std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers,
                                             bool hitTriggers = true);

[[nodiscard]] Vector3 gravity();
void SetGravity(Vector3 value);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
[[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB);
void SyncTransforms();

}  // namespace Physics

}  // namespace bt
