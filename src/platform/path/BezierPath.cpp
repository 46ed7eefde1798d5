/*
 * Answers distance queries on a chain of cubic segments by sampling it into a table of world-space
 * points with running chord lengths. A query brings the table up to date, turns its distance into
 * a segment and curve parameter with Locate, then evaluates the cubic itself there, so table
 * resolution affects spacing along the curve but does not pull points off it. The closest-point
 * search goes the other way, from a world point to a distance measured on the table's chords. The
 * table and the copies of its inputs are mutable, so even a const query may write to the object.
 */
#include "platform/path/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
constexpr int kMaxSamplesPerSegment = 1024;

// Bernstein form: the weights add up to 1, for example 1/8, 3/8, 3/8, 1/8 at t = 0.5, and the ends
// give exactly a and d.
Vector3 Cubic(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}
Vector3 CubicDerivative(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                        float t) {
    float u = 1 - t;
    return 3 * u * u * (b - a) + 6 * u * t * (c - b) + 3 * t * t * (d - c);
}
// The w of 1 lets the matrix translate the point; directions are transformed with w = 0 instead.
Vector3 Apply(const glm::mat4& m, const Vector3& p) {
    return Vector3(m * glm::vec4(p, 1));
}
}  // namespace

// The table members keep their defaults, so the copy builds its own table on its first query. A
// new data field must be added to this list to be copied.
BezierPath::BezierPath(const BezierPath& other)
    : Component(other),
      controlPoints(other.controlPoints),
      closed(other.closed),
      samplesPerSegment(other.samplesPerSegment) {}

// --- geometry

int BezierPath::segmentCount() const noexcept {
    // Division drops an unfinished last segment: 6 points on an open path give (6 - 1) / 3 = 1
    // segment, 7 on a closed one give 2.
    const int n = static_cast<int>(controlPoints.size());
    if (closed) return n >= 3 ? n / 3 : 0;
    return n >= 4 ? (n - 1) / 3 : 0;
}

// Expects segment in 0..segmentCount() - 1 and k in 0..3; neither is checked.
Vector3 BezierPath::ControlPoint(int segment, int k) const {
    // A closed path's last segment ends on the first anchor; points past the last whole
    // segment are ignored.
    size_t i = 3 * static_cast<size_t>(segment) + static_cast<size_t>(k);
    // With 6 points on a closed path, segment 1 and k = 3 give index 6, which wraps to point 0.
    if (closed && i >= 3 * static_cast<size_t>(segmentCount())) return controlPoints[0];
    return controlPoints[i];
}

Vector3 BezierPath::LocalPoint(int segment, float t) const {
    return Cubic(ControlPoint(segment, 0), ControlPoint(segment, 1), ControlPoint(segment, 2),
                 ControlPoint(segment, 3), t);
}

Vector3 BezierPath::LocalTangent(int segment, float t) const {
    return CubicDerivative(ControlPoint(segment, 0), ControlPoint(segment, 1),
                           ControlPoint(segment, 2), ControlPoint(segment, 3), t);
}

// --- the arc-length table

bool BezierPath::TableIsStale() const {
    // The inputs are compared by value because the fields are public and can change without a
    // notification.
    return !built_ || builtClosed_ != closed || builtSamples_ != samplesPerSegment ||
           builtPoints_ != controlPoints || builtMatrix_ != transform().LocalToWorld();
}

void BezierPath::EnsureTable() const {
    if (!TableIsStale()) return;
    // The inputs are recorded before the early return below, so a path without segments counts as
    // built and is not redone on each query.
    builtPoints_ = controlPoints;
    builtClosed_ = closed;
    builtSamples_ = samplesPerSegment;
    builtMatrix_ = transform().LocalToWorld();
    built_ = true;
    table_.clear();
    const int segments = segmentCount();
    if (segments == 0) return;
    // Only the local count is clamped; builtSamples_ keeps the raw value, or an out-of-range
    // setting would look stale forever.
    const int k = std::clamp(samplesPerSegment, 1, kMaxSamplesPerSegment);
    table_.reserve(static_cast<size_t>(segments) * static_cast<size_t>(k) + 1);
    table_.push_back({0, 0, 0, Apply(builtMatrix_, LocalPoint(0, 0))});
    for (int s = 0; s < segments; ++s) {
        // Starts at 1 because t = 0 is the previous segment's last sample: two segments of 32
        // steps make 65 entries, not 66.
        for (int i = 1; i <= k; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(k);
            Vector3 p = Apply(builtMatrix_, LocalPoint(s, t));
            // Measured between transformed points, so the object's scale is part of the distance.
            float d = table_.back().distance + glm::length(p - table_.back().point);
            table_.push_back({d, s, t, p});
        }
    }
}

// Needs a non-empty table. The returned sample supplies the segment that t belongs to.
const BezierPath::Sample* BezierPath::Locate(float distance, float& t) const {
    // The first sample at or past the distance; interpolate the curve parameter from the one
    // before it (a segment's first sample stands for t = 0 of the next segment).
    auto it = std::lower_bound(table_.begin(), table_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == table_.begin()) {
        t = 0;
        return &table_.front();
    }
    if (it == table_.end()) {
        t = 1;
        return &table_.back();
    }
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    // If a ends segment 0 at distance 10 and b is segment 1's t = 0.25 at distance 12, then
    // distance 11 gives f = 0.5 and t = 0.125.
    float t0 = a.segment == b.segment ? a.t : 0.0f;
    float span = b.distance - a.distance;
    float f = span > 0 ? (distance - a.distance) / span : 0;
    t = t0 + (b.t - t0) * f;
    return &b;
}

// --- queries

float BezierPath::length() const {
    EnsureTable();
    return table_.empty() ? 0 : table_.back().distance;
}

float BezierPath::WrapDistance(float distance, EndOfPathInstruction rule) const {
    const float total = length();
    // An infinite distance also gives 0, even under Stop.
    if (total <= 0 || !std::isfinite(distance)) return 0;
    switch (rule) {
        case EndOfPathInstruction::Loop: {
            // fmod keeps the sign: with a total of 10, -3 becomes 7. Exactly 10 becomes 0, the
            // start.
            float m = std::fmod(distance, total);
            return m < 0 ? m + total : m;
        }
        case EndOfPathInstruction::Reverse: {
            // One period is out and back: with a total of 10, 13 maps to 7, and -3 becomes 17,
            // then 3.
            float m = std::fmod(distance, 2 * total);
            if (m < 0) m += 2 * total;
            return m > total ? 2 * total - m : m;
        }
        case EndOfPathInstruction::Stop:
            break;
    }
    return std::clamp(distance, 0.0f, total);
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction rule) const {
    EnsureTable();
    if (table_.empty()) {
        return controlPoints.empty() ? transform().position()
                                     : transform().TransformPoint(controlPoints.front());
    }
    float t;
    const Sample* s = Locate(WrapDistance(distance, rule), t);
    return Apply(builtMatrix_, LocalPoint(s->segment, t));
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction rule) const {
    EnsureTable();
    if (table_.size() < 2) return transform().forward();
    float t;
    const Sample* s = Locate(WrapDistance(distance, rule), t);
    // Transforming with the full matrix, scale included, keeps this tangent to the world-space
    // curve; w = 0 leaves out the translation.
    Vector3 d = Vector3(builtMatrix_ * glm::vec4(LocalTangent(s->segment, t), 0));
    if (glm::length(d) < 1e-6f) {
        // Coincident control points leave no tangent: use the chord of the table around here.
        size_t i = static_cast<size_t>(s - table_.data());
        // The first sample has no predecessor, so it borrows the chord that follows it.
        const Sample& a = table_[i == 0 ? 0 : i - 1];
        const Sample& b = table_[i == 0 ? 1 : i];
        d = b.point - a.point;
        if (glm::length(d) < 1e-6f) return transform().forward();
    }
    return glm::normalize(d);
}

Quaternion BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction rule) const {
    Vector3 forward = GetDirectionAtDistance(distance, rule);
    Vector3 up{0, 1, 0};
    // World up is nearly parallel to the path here and cannot fix the roll. Climbing uses -Z as up
    // and descending +Z, as if the object had pitched from facing +Z.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = Vector3{0, 0, forward.y > 0 ? -1.0f : 1.0f};
    return glm::quatLookAtLH(forward, up);
}

// Projects the point onto every chord and keeps the nearest. The strict comparison below lets the
// earliest chord win a tie.
float BezierPath::GetClosestDistanceAlongPath(Vector3 worldPoint) const {
    EnsureTable();
    if (table_.size() < 2) return 0;
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0;
    for (size_t i = 1; i < table_.size(); ++i) {
        const Vector3& a = table_[i - 1].point;
        Vector3 ab = table_[i].point - a;
        float len2 = glm::dot(ab, ab);
        // The clamp keeps the projection on the chord. With f = 0.25 on a chord from distance 4 to
        // 6, the result is 4.5.
        float f = len2 > 0 ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.0f, 1.0f) : 0;
        Vector3 q = a + ab * f;
        float d2 = glm::dot(worldPoint - q, worldPoint - q);
        if (d2 < best) {
            best = d2;
            bestDistance =
                table_[i - 1].distance + (table_[i].distance - table_[i - 1].distance) * f;
        }
    }
    return bestDistance;
}

Vector3 BezierPath::GetClosestPointOnPath(Vector3 worldPoint) const {
    // Stop matters at the far end: Loop would turn the full length into 0 and return the start.
    return GetPointAtDistance(GetClosestDistanceAlongPath(worldPoint), EndOfPathInstruction::Stop);
}

// --- change notification

int BezierPath::AddChangedListener(std::function<void()> listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void BezierPath::RemoveChangedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void BezierPath::NotifyPathModified() {
    // Forces a rebuild even if the inputs compare equal, and does it before the listeners run so
    // they query a fresh table.
    built_ = false;
    EnsureTable();
    // Working on a copy also means a listener removed during this round is still called, and one
    // added waits for the next.
    auto listeners = listeners_;  // a listener may unsubscribe
    for (auto& [id, listener] : listeners) {
        if (listener) listener();
    }
}

void BezierPath::SetControlPoints(std::vector<Vector3> points) {
    controlPoints = std::move(points);
    NotifyPathModified();
}

void BezierPath::AddSegment(Vector3 control1, Vector3 control2, Vector3 anchor) {
    // The added origin serves as the first anchor, so the first call leaves the 4 points one open
    // segment needs.
    if (controlPoints.empty()) controlPoints.push_back(Vector3{0, 0, 0});
    controlPoints.push_back(control1);
    controlPoints.push_back(control2);
    controlPoints.push_back(anchor);
    NotifyPathModified();
}

namespace {
// The constant exists for its initializer, which registers the type during static initialization.
[[maybe_unused]] const bool kRegistered =
    Reflect<BezierPath>("BezierPath")
        .Field("controlPoints", &BezierPath::controlPoints)
        .Field("closed", &BezierPath::closed)
        .Field("samplesPerSegment", &BezierPath::samplesPerSegment)
        .Property("length", &BezierPath::length)
        .Method("NotifyPathModified", &BezierPath::NotifyPathModified)
        .Register();
}  // namespace

}  // namespace bt
