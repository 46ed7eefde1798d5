#include "racekit/CameraPullIn.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/MeshRenderer.h"
#include "racekit/GameController.h"

namespace bt {

namespace {

// Places in order of preference: (share of the way in to the car, lift in metres).
constexpr std::array<std::pair<float, float>, 9> kPlaces = {{
    {0, 0}, {0.15f, 0}, {0.3f, 0}, {0.3f, 1}, {0.45f, 1}, {0.45f, 2}, {0.55f, 2.5f}, {0.6f, 3.5f}, {0.6f, 5},
}};

// Half sizes of the primitive meshes around their centre.
Vector3 HalfSize(const std::string& mesh) {
    if (mesh == "Cylinder" || mesh == "Capsule") return {0.5f, 1, 0.5f};
    if (mesh == "Plane") return {5, 0, 5};
    if (mesh == "Quad") return {0.5f, 0.5f, 0};
    return {0.5f, 0.5f, 0.5f};
}

void CollectDrawnCorners(const Transform& car, const GameObject& o, Vector3& lo, Vector3& hi, bool& any) {
    if (!o.activeInHierarchy()) return;
    if (const auto* r = o.GetComponent<MeshRenderer>(); r && r->enabled()) {
        Vector3 h = HalfSize(r->mesh);
        for (int i = 0; i < 8; ++i) {
            Vector3 c{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            Vector3 p = car.InverseTransformPoint(o.transform().TransformPoint(c));
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    for (const Transform* child : o.transform().children()) CollectDrawnCorners(car, child->gameObject(), lo, hi, any);
}

}  // namespace

bool CameraPullIn::DrawnBox(const GameObject& car, Vector3& lo, Vector3& hi) {
    bool any = false;
    CollectDrawnCorners(car.transform(), car, lo, hi, any);
    return any;
}

float CameraPullIn::BoxShare(const Camera& camera, const Transform& t, Vector3 lo, Vector3 hi) {
    // The box in camera space; edges through the near plane are cut there.
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        corners[static_cast<size_t>(i)] = camera.WorldToViewportPoint(t.TransformPoint(local));
    }
    const float nearZ = camera.nearClipPlane;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    bool seen = false;
    auto take = [&](Vector3 v) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
        seen = true;
    };
    for (const Vector3& v : corners) {
        if (v.z >= nearZ) take(v);
    }
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            int b = a | bit;
            if (b == a) continue;
            Vector3 va = corners[static_cast<size_t>(a)], vb = corners[static_cast<size_t>(b)];
            if ((va.z >= nearZ) == (vb.z >= nearZ)) continue;
            // Back to world space along the edge, then onto the near plane.
            Vector3 wa{(a & 1) ? hi.x : lo.x, (a & 2) ? hi.y : lo.y, (a & 4) ? hi.z : lo.z};
            Vector3 wb{(b & 1) ? hi.x : lo.x, (b & 2) ? hi.y : lo.y, (b & 4) ? hi.z : lo.z};
            float s = (nearZ - va.z) / (vb.z - va.z);
            take(camera.WorldToViewportPoint(t.TransformPoint(wa + (wb - wa) * s)));
        }
    }
    if (!seen) return 0;
    float w = std::clamp(x1, 0.0f, 1.0f) - std::clamp(x0, 0.0f, 1.0f);
    float h = std::clamp(y1, 0.0f, 1.0f) - std::clamp(y0, 0.0f, 1.0f);
    return std::max(0.0f, w) * std::max(0.0f, h);
}

void CameraPullIn::Awake() {
    basePosition_ = transform().localPosition;
    baseRotation_ = transform().localRotation;
}

void CameraPullIn::SetPlace(float place) {
    place = std::clamp(place, 0.0f, static_cast<float>(kPlaces.size() - 1));
    const size_t i = static_cast<size_t>(std::floor(place));
    const size_t j = std::min(i + 1, kPlaces.size() - 1);
    const float f = place - static_cast<float>(i);
    const float in = kPlaces[i].first + (kPlaces[j].first - kPlaces[i].first) * f;
    const float lift = kPlaces[i].second + (kPlaces[j].second - kPlaces[i].second) * f;
    Vector3 p = basePosition_ * (1 - in);
    p.y += lift;
    // Keep the aim on the same point above the car: tilt down by the change of the angle.
    auto pitchTo = [this](Vector3 at) {
        float back = std::max(0.1f, std::hypot(at.x, at.z));
        return std::atan2(at.y - FocusHeight, back);
    };
    const float tilt = glm::degrees(pitchTo(p) - pitchTo(basePosition_));
    transform().localPosition = p;
    transform().localRotation = glm::angleAxis(glm::radians(tilt), Vector3{1, 0, 0}) * baseRotation_;
}

bool CameraPullIn::ClearAt(float place, float* worst) {
    SetPlace(place);
    const Camera* camera = GetComponent<Camera>();
    float most = 0;
    if (camera) {
        for (const OtherCar& car : others_) most = std::max(most, BoxShare(*camera, *car.transform, car.lo, car.hi));
    }
    if (worst) *worst = most;
    return most <= MaxScreenShare;
}

void CameraPullIn::Apply() {
    others_.clear();
    Vehicle* player = GameController::PlayerCar();
    for (const auto& ref : GameController::AllCars()) {
        Vehicle* car = ref.Get();
        if (!car || car == player || !car->gameObject().activeInHierarchy()) continue;
        OtherCar other{&car->transform(), {0, 0, 0}, {0, 0, 0}};
        if (DrawnBox(car->gameObject(), other.lo, other.hi)) others_.push_back(other);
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
        float eased = std::max(best, place_ - Time::deltaTime() * ReleaseRate);
        if (ClearAt(eased)) next = eased;
        else if (ClearAt(place_)) next = place_;
    }
    place_ = next;
    SetPlace(place_);
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<CameraPullIn>("CameraPullIn")
                                              .Field("MaxScreenShare", &CameraPullIn::MaxScreenShare)
                                              .Field("ReleaseRate", &CameraPullIn::ReleaseRate)
                                              .Field("FocusHeight", &CameraPullIn::FocusHeight)
                                              .Property("Place", &CameraPullIn::Place)
                                              .Register();
}  // namespace

}  // namespace bt
