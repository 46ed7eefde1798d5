/*
 * Turns points between world, viewport and screen space and builds the matrices for drawing, all
 * from the same two view-size helpers, so picking and rendering agree. Screen conversions scale by
 * the logical screen size and go through the viewport ones, which work in camera space. Enabling
 * and disabling a camera updates a per-world list; the static lookups walk that list for the
 * current world and skip entries that are gone or not usable.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

namespace {

// The enabled cameras of one world, in the order they were enabled.
class CameraList {
  public:
    explicit CameraList(World&) {}
    std::vector<Ref<Camera>> cameras;
};

bool Usable(const Camera& c) {
    return c.isRunning() && !c.IsDestroyQueued() && !c.sceneObject().IsDestroyQueued();
}

// The field of view is the height's at 9:16; a taller screen keeps the width's and sees more
// above and below (the tall phone's view grows rather than narrows).
float TanHalfFov(const Camera& c) {
    // The clamp keeps the tangent above zero, since WorldToViewportPoint divides by it, and finite
    // below 180 degrees. At 60 degrees and a height of 2400 the result is 0.577 * 1.25 = 0.722;
    // times the aspect of 0.45 that is 0.325, the same half width as at 1920.
    float design = std::tan(glm::radians(std::clamp(c.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    return design * Camera::pixelHeight() / Camera::kScreenHeight;
}

// The same for a flat view: its half height grows with the screen's.
float OrthoHalfHeight(const Camera& c) {
    return c.orthographicSize * Camera::pixelHeight() / Camera::kScreenHeight;
}

}  // namespace

// --- cameras of the current world

Camera* Camera::current() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    CameraList* list = world->FindService<CameraList>();
    if (!list) return nullptr;
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : list->cameras) {
        Camera* c = ref.Get();
        if (!c || !Usable(*c)) continue;
        // A tagged camera wins at once wherever it stands in the list; the first usable one is
        // only the fallback.
        if (c->sceneObject().HasTag("ViewCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    World* world = World::TryCurrent();
    if (!world) return;
    if (CameraList* list = world->FindService<CameraList>()) {
        for (const Ref<Camera>& ref : list->cameras) {
            Camera* c = ref.Get();
            if (c && Usable(*c)) out.push_back(c);
        }
    }
    // By depth, then in the order they were enabled (a stable sort without its buffer).
    for (size_t i = 1; i < out.size(); ++i) {
        // Strictly less, so equal depths never swap: depths 1, 0, 1 become 0, 1, 1 with the two 1s
        // still in their enabling order.
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
    }
}

// --- conversions

Vector3 Camera::ViewportToLocal(Vector3 viewport) const {
    float nx = viewport.x * 2 - 1;
    float ny = viewport.y * 2 - 1;
    if (orthographic) {
        float h = OrthoHalfHeight(*this);
        return {nx * h * aspect(), ny * h, viewport.z};
    }
    float t = TanHalfFov(*this);
    // The offsets are for a plane one unit ahead, so multiplying by the distance scales x and y
    // and sets z in one go.
    return Vector3(nx * t * aspect(), ny * t, 1) * viewport.z;
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform& t = transform();
    Quaternion rotation = t.rotation();
    // The caller's z is ignored: the ray starts at the near plane.
    Vector3 nearPoint = ViewportToLocal({viewport.x, viewport.y, nearClipPlane});
    // In camera space the eye is the origin, so the near point is itself the direction; a flat
    // view has parallel rays.
    Vector3 direction = orthographic ? Vector3(0, 0, 1) : glm::normalize(nearPoint);
    return Ray{t.position() + rotation * nearPoint, glm::normalize(rotation * direction)};
}

Ray Camera::RayThroughScreenPoint(Vector3 screen) const {
    return ViewportPointToRay({screen.x / kScreenWidth, screen.y / pixelHeight(), screen.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    float x = 0, y = 0;
    if (orthographic) {
        float h = OrthoHalfHeight(*this);
        x = local.x / (h * aspect());
        y = local.y / h;
    } else {
        float tan = TanHalfFov(*this);
        // A point on the camera plane has no projection; keep it far off screen, not NaN.
        float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        x = local.x / (z * tan * aspect());
        y = local.y / (z * tan);
    }
    // Behind a perspective camera the division by a negative z mirrors x and y, so such a point
    // can land within 0..1; only the sign of the returned z tells it apart.
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * kScreenWidth, v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / kScreenWidth, screen.y / pixelHeight(), screen.z});
}

// --- rendering

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the world-to-camera step: a point 5 ahead of the camera ends at z = -5.
    return glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float h = OrthoHalfHeight(*this), w = h * aspect();
        return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    // GLM wants the full angle, so the stretched tangent is turned back into one: 0.722 gives
    // about 71.6 degrees.
    return glm::perspectiveRH_NO(2 * std::atan(TanHalfFov(*this)), aspect(), nearClipPlane,
                                 farClipPlane);
}

// --- lifecycle

void Camera::OnEnable() {
    auto& list = world().Service<CameraList>().cameras;
    // Removing its own old entry first avoids duplicates and puts a re-enabled camera last; dead
    // references go too.
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = world().Service<CameraList>().cameras;
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<Camera>("Camera")
                                              .Field("fieldOfView", &Camera::fieldOfView)
                                              .Field("nearClipPlane", &Camera::nearClipPlane)
                                              .Field("farClipPlane", &Camera::farClipPlane)
                                              .Field("depth", &Camera::depth)
                                              .Field("clearColor", &Camera::clearColor)
                                              .Field("orthographic", &Camera::orthographic)
                                              .Field("orthographicSize", &Camera::orthographicSize)
                                              .Register();
}  // namespace

}  // namespace bt
