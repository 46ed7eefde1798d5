#include "racekit/CameraPullIn.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/MeshRenderer.h"
#include "racekit/GameController.h"

namespace bt {

namespace {

// Places in order of preference, as shares of the view's own distance behind and height above
// the car: nearer first, then nearer and higher, then high above.
constexpr std::array<std::pair<float, float>, 10> kPlaces = {{
    {1, 1},
    {0.8f, 1},
    {0.6f, 1},
    {0.8f, 1.5f},
    {0.6f, 1.5f},
    {0.4f, 1},
    {0.4f, 1.5f},
    {0.4f, 0.6f},
    {1, 2.5f},
    {0.6f, 2.2f},
}};

// Half sizes of the primitive meshes around their centre.
Vector3 HalfSize(const std::string& mesh) {
    if (mesh == "Cylinder" || mesh == "Capsule") return {0.5f, 1, 0.5f};
    if (mesh == "Plane") return {5, 0, 5};
    if (mesh == "Quad") return {0.5f, 0.5f, 0};
    return {0.5f, 0.5f, 0.5f};
}

void CollectDrawnCorners(const Transform& car, const SceneObject& o, Vector3& lo, Vector3& hi,
                         bool& any) {
    if (!o.liveInTree()) return;
    if (const auto* r = o.FindComponent<MeshRenderer>(); r && r->enabled()) {
        Vector3 h = HalfSize(r->mesh);
        for (int i = 0; i < 8; ++i) {
            Vector3 c{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            Vector3 p = car.InverseTransformPoint(o.transform().TransformPoint(c));
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    for (const Transform* child : o.transform().children())
        CollectDrawnCorners(car, child->sceneObject(), lo, hi, any);
}

}  // namespace

bool CameraPullIn::DrawnBox(const SceneObject& car, Vector3& lo, Vector3& hi) {
    bool any = false;
    CollectDrawnCorners(car.transform(), car, lo, hi, any);
    return any;
}

float CameraPullIn::BoxShare(const glm::mat4& view, const Lens& lens, const PlacedBox& box) {
    // The box in camera space (x right, y up, z ahead). Corner i takes the high side on x, y, z
    // for its bits 1, 2, 4.
    const glm::mat3 turn(view);
    const Vector3 alongX = turn * box.edges[0];
    const Vector3 alongY = turn * box.edges[1];
    const Vector3 alongZ = turn * box.edges[2];
    std::array<Vector3, 8> corners;
    corners[0] = Vector3(view * glm::vec4(box.corner, 1));
    corners[1] = corners[0] + alongX;
    corners[2] = corners[0] + alongY;
    corners[3] = corners[1] + alongY;
    for (size_t i = 0; i < 4; ++i) corners[i + 4] = corners[i] + alongZ;
    unsigned inFront = 0;  // a bit per corner at or beyond the near plane
    for (size_t i = 0; i < 8; ++i) {
        if (corners[i].z >= lens.nearZ) inFront |= 1u << i;
    }
    if (inFront == 0) return 0;
    // Screen shares from 0 to 1 across and up.
    const float acrossScale = 0.5f / (lens.tanHalfFov * lens.aspect);
    const float upScale = 0.5f / lens.tanHalfFov;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    auto take = [&](Vector3 c) {
        const float perDepth = 1 / c.z;
        const float x = c.x * perDepth * acrossScale + 0.5f;
        const float y = c.y * perDepth * upScale + 0.5f;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (size_t i = 0; i < 8; ++i) {
        if (inFront & (1u << i)) take(corners[i]);
    }
    // Edges through the near plane are cut there, so a car reaching behind the camera still
    // counts with the part in front of it.
    if (inFront != 0xFFu) {
        // Each edge joins a corner to the one across an axis: the corner's bit for it is 0.
        for (size_t axis = 1; axis < 8; axis <<= 1) {
            for (size_t a = 0; a < 8; ++a) {
                const size_t b = a | axis;
                if (b == a || !(((inFront >> a) ^ (inFront >> b)) & 1u)) continue;
                const Vector3 ca = corners[a], cb = corners[b];
                take(ca + (cb - ca) * ((lens.nearZ - ca.z) / (cb.z - ca.z)));
            }
        }
    }
    const float w = std::clamp(x1, 0.0f, 1.0f) - std::clamp(x0, 0.0f, 1.0f);
    const float h = std::clamp(y1, 0.0f, 1.0f) - std::clamp(y0, 0.0f, 1.0f);
    return std::max(0.0f, w) * std::max(0.0f, h);
}

const CameraPullIn::Box* CameraPullIn::BoxOf(Vehicle& car) {
    // A car keeps its shape: its box is measured once, the first time it is seen.
    for (const Box& box : boxes_) {
        if (box.car.Get() == &car) return box.drawn ? &box : nullptr;
    }
    std::erase_if(boxes_, [](const Box& box) { return !box.car; });
    Box box{Ref<Vehicle>(&car), {0, 0, 0}, {0, 0, 0}, false};
    box.drawn = DrawnBox(car.sceneObject(), box.lo, box.hi);
    boxes_.push_back(box);
    return box.drawn ? &boxes_.back() : nullptr;
}

void CameraPullIn::Awake() {
    basePosition_ = transform().localPosition;
    baseRotation_ = transform().localRotation;
}

void CameraPullIn::BeginFrame() {
    const Transform* rig = transform().parent();
    frame_.rigToWorld = rig ? rig->LocalToWorld() : glm::mat4(1);
    frame_.rigRotation = rig ? rig->rotation() : Quaternion{1, 0, 0, 0};
    const Camera* camera = FindComponent<Camera>();
    frame_.hasCamera = camera != nullptr;
    if (camera) {
        frame_.lens = {std::tan(glm::radians(camera->fieldOfView) * 0.5f), Camera::aspect(),
                       camera->nearClipPlane};
    }
    frame_.basePitch = PitchTo(basePosition_);
}

// The angle down from a place to the point the view keeps its aim on.
float CameraPullIn::PitchTo(Vector3 at) const {
    float back = std::max(0.1f, std::hypot(at.x, at.z) + FocusAhead);
    return std::atan2(at.y - FocusHeight, back);
}

void CameraPullIn::SetPlace(float place) {
    place = std::clamp(place, 0.0f, static_cast<float>(kPlaces.size() - 1));
    const size_t i = static_cast<size_t>(std::floor(place));
    const size_t j = std::min(i + 1, kPlaces.size() - 1);
    const float f = place - static_cast<float>(i);
    const float back = kPlaces[i].first + (kPlaces[j].first - kPlaces[i].first) * f;
    const float up = kPlaces[i].second + (kPlaces[j].second - kPlaces[i].second) * f;
    Vector3 p{basePosition_.x * back, basePosition_.y * up, basePosition_.z * back};
    // Keep the aim on the same point on the road ahead of the car: tilt down by the change of
    // the angle, so the car stays low in the view and the road ahead stays in it.
    const float tilt = glm::degrees(PitchTo(p) - frame_.basePitch);
    transform().localPosition = p;
    transform().localRotation =
        glm::angleAxis(glm::radians(tilt), Vector3{1, 0, 0}) * baseRotation_;
}

bool CameraPullIn::ClearAt(float place, float* worst) {
    SetPlace(place);
    float most = 0;
    if (frame_.hasCamera && !others_.empty()) {
        // The camera's world pose from the rig's, as the transform itself would work it out.
        const Vector3 position =
            Vector3(frame_.rigToWorld * glm::vec4(transform().localPosition, 1));
        const Quaternion rotation = frame_.rigRotation * transform().localRotation;
        const glm::mat4 view =
            glm::mat4_cast(glm::inverse(rotation)) * glm::translate(glm::mat4(1), -position);
        for (const PlacedBox& car : others_)
            most = std::max(most, BoxShare(view, frame_.lens, car));
    }
    if (worst) *worst = most;
    return most <= MaxScreenShare;
}

void CameraPullIn::Apply() {
    BeginFrame();
    others_.clear();
    Vehicle* player = GameController::PlayerCar();
    for (const auto& ref : GameController::AllCars()) {
        Vehicle* car = ref.Get();
        if (!car || car == player || !car->sceneObject().liveInTree()) continue;
        if (const Box* box = BoxOf(*car)) {
            const glm::mat4 toWorld = car->transform().LocalToWorld();
            const Vector3 size = box->hi - box->lo;
            others_.push_back({Vector3(toWorld * glm::vec4(box->lo, 1)),
                               {Vector3(toWorld[0]) * size.x, Vector3(toWorld[1]) * size.y,
                                Vector3(toWorld[2]) * size.z}});
        }
    }
    // The first clear place, else the least covered one.
    float best = 0, bestShare = 2;
    bool found = false;
    for (size_t k = 0; k < kPlaces.size() && !found; ++k) {
        float share = 0;
        if (ClearAt(static_cast<float>(k), &share)) {
            best = static_cast<float>(k);
            found = true;
        } else if (share < bestShare) {
            bestShare = share;
            best = static_cast<float>(k);
        }
    }
    float next = best;
    if (best < place_) {
        // Ease out, but only as far as the way stays clear.
        float eased = std::max(best, place_ - Time::frameSeconds() * ReleaseRate);
        if (ClearAt(eased))
            next = eased;
        else if (ClearAt(place_))
            next = place_;
    }
    place_ = next;
    SetPlace(place_);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CameraPullIn>("CameraPullIn")
        .Field("MaxScreenShare", &CameraPullIn::MaxScreenShare)
        .Field("ReleaseRate", &CameraPullIn::ReleaseRate)
        .Field("FocusHeight", &CameraPullIn::FocusHeight)
        .Field("FocusAhead", &CameraPullIn::FocusAhead)
        .Property("Place", &CameraPullIn::Place)
        .Register();
}  // namespace

}  // namespace bt
