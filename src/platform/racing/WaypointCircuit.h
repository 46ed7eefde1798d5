#pragma once
// A closed route through waypoints, in order: the positioning route that progress is measured
// along and the AI drivers follow. Distances run from the first waypoint (the start line) and
// wrap at the route's length. Between waypoints the route is straight.

#include <array>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

namespace bt {

struct RoutePoint {
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1};  // normalised, along the route
};

class WaypointCircuit : public Component {
  public:
    // --- scene-file fields
    std::vector<Ref<SceneObject>> waypoints;  // empty: the children, in order
    float smoothRadius = 4;                   // metres over which directions are blended
    float offTrackDistance = 12;  // metres from the centre line beyond which a car left the track

    // --- the route positions and AI drivers use in the running race (null when none)
    [[nodiscard]] static WaypointCircuit* Positioning();
    static void SetPositioning(WaypointCircuit* route);

    // --- route
    void Rebuild();  // takes the waypoints' current positions
    [[nodiscard]] float Length();
    [[nodiscard]] int PointCount();
    [[nodiscard]] RoutePoint GetRoutePoint(float distance);
    [[nodiscard]] Vector3 GetRoutePosition(float distance);
    // The route distance (0..length) closest to a point, on the flat ground plane.
    [[nodiscard]] float GetClosestDistance(Vector3 point);
    [[nodiscard]] static float Wrap(float distance, float length);
    // How far ahead along a looping route of LENGTH `to` lies from `from`: -length/2..length/2.
    [[nodiscard]] static float Gap(float from, float to, float length) {
        float gap = to - from;
        if (gap > length * 0.5f) gap -= length;
        if (gap < -length * 0.5f) gap += length;
        return gap;
    }
    // The route distance of the last waypoint at or before a distance, `back` waypoints further
    // back still (wrapping round the start).
    [[nodiscard]] float WaypointDistanceAtOrBefore(float distance, int back = 0);

    void Awake() override;

  private:
    void EnsureBuilt();
    [[nodiscard]] size_t WaypointAtOrBefore(float wrapped) const;
    [[nodiscard]] float SearchClosestDistance(Vector2 point);
    std::vector<Vector3> points_;
    std::vector<float> distances_;  // cumulative, distances_[i] at points_[i]; back() = length
    // Each side seen from above, from points_[i] to the next: the closest-point search runs
    // for every car every step.
    struct Side {
        Vector2 from, along;
        float lengthSq;
    };
    std::vector<Side> sides_;
    // Runs of kRunSides sides, each inside a circle: a run whose circle is further than some
    // point of the route is known to be cannot hold the closest point, so the search skips it.
    static constexpr size_t kRunSides = 4;
    struct Run {
        Vector2 centre;
        float radius;
    };
    std::vector<Run> runs_;
    // The last few answers: a car's tracker and its driver ask about the same place in a step.
    struct Answer {
        Vector2 point;
        float distance;
    };
    static constexpr size_t kKeptAnswers = 8;
    std::array<Answer, kKeptAnswers> answers_{};
    size_t answerCount_ = 0, nextAnswer_ = 0;
    bool built_ = false;
};

}  // namespace bt
