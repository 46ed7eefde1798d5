#pragma once
// A drawn path of cubic bezier segments, in its object's space: `controlPoints` runs anchor,
// control, control, anchor, control, control, anchor ... (3n + 1 points for n segments; a
// closed path has 3n and its last segment returns to the first anchor). An arc-length table is
// rebuilt whenever the points, the closed flag or the object's transform have changed, so
// every query is in world space and world units. Edit tools call NotifyPathModified() to tell
// the listeners.

#include <functional>
#include <utility>
#include <vector>

#include "platform/path/EndOfPathInstruction.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class BezierPath : public Component {
  public:
    BezierPath() = default;
    BezierPath(const BezierPath& other);  // the copy has no listeners

    // --- scene-file data
    std::vector<Vector3> controlPoints;  // local space
    bool closed = false;
    int samplesPerSegment = 32;  // table resolution

    // --- queries, world space
    [[nodiscard]] float length() const;
    [[nodiscard]] int segmentCount() const noexcept;
    [[nodiscard]] Vector3 GetPointAtDistance(
        float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    [[nodiscard]] Vector3 GetDirectionAtDistance(
        float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Faces along the path with world up (+Y) as up.
    [[nodiscard]] Quaternion GetRotationAtDistance(
        float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    [[nodiscard]] float GetClosestDistanceAlongPath(Vector3 worldPoint) const;
    [[nodiscard]] Vector3 GetClosestPointOnPath(Vector3 worldPoint) const;
    // Maps any distance into 0..length under the rule.
    [[nodiscard]] float WrapDistance(float distance, EndOfPathInstruction rule) const;

    // --- change notification (a listener that can die first should hold a Ref to itself)
    int AddChangedListener(std::function<void()> listener);
    void RemoveChangedListener(int id);
    void NotifyPathModified();  // rebuilds the table, then tells every listener

    // --- editing helpers
    void SetControlPoints(std::vector<Vector3> points);  // then notifies
    // Appends a segment from the last anchor (the origin for an empty path), local space.
    void AddSegment(Vector3 control1, Vector3 control2, Vector3 anchor);  // then notifies

  private:
    struct Sample {
        float distance;  // from the path's start
        int segment;
        float t;        // curve parameter in the segment
        Vector3 point;  // world space
    };
    void EnsureTable() const;
    [[nodiscard]] bool TableIsStale() const;
    [[nodiscard]] Vector3 ControlPoint(int segment, int k) const;
    [[nodiscard]] Vector3 LocalPoint(int segment, float t) const;
    [[nodiscard]] Vector3 LocalTangent(int segment, float t) const;
    [[nodiscard]] const Sample* Locate(float distance, float& t) const;

    // Table of the last build and what it was built from.
    mutable std::vector<Sample> table_;
    mutable std::vector<Vector3> builtPoints_;
    mutable bool builtClosed_ = false;
    mutable int builtSamples_ = 0;
    mutable glm::mat4 builtMatrix_{1.0f};
    mutable bool built_ = false;

    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace bt
