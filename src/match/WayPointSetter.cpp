/*
 * Lays two lists of scene objects along a bezier path at a fixed spacing and turns them with the
 * path. UpdatePath starts both passes from startOffset, while a path-change listener, added in
 * Start and removed in OnDestroy, only refreshes distanceTravelled. Both uses share that field, so
 * its value comes from whichever ran last.
 */
#include "match/WayPointSetter.h"

#include <algorithm>

#include "platform/path/BezierPath.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kWayPointSetterRegistered =
    Reflect<WayPointSetter>("WayPointSetter")
        .Field("allWayPoints", &WayPointSetter::allWayPoints)
        .Field("allWayPointsVisual", &WayPointSetter::allWayPointsVisual)
        .Field("pathCreator", &WayPointSetter::pathCreator)
        .Field("endOfPathInstruction", &WayPointSetter::endOfPathInstruction)
        .Field("offset", &WayPointSetter::offset)
        .Field("startOffset", &WayPointSetter::startOffset)
        .Field("distanceTravelled", &WayPointSetter::distanceTravelled)
        .Field("gizmoRadius", &WayPointSetter::gizmoRadius)
        .Method("UpdatePath", &WayPointSetter::UpdatePath)
        .Method("OnPathChanged", &WayPointSetter::OnPathChanged)
        .Register();

void WayPointSetter::Start() {
    if (BezierPath* path = pathCreator.Get()) {
        // The callback holds a Ref rather than this, so a change arriving after the component is
        // gone does nothing.
        Ref<WayPointSetter> self(this);
        listener_ = path->AddChangedListener([self] {
            if (self) self->OnPathChanged();
        });
    }
}

void WayPointSetter::OnDestroy() {
    if (BezierPath* path = pathCreator.Get(); path && listener_)
        path->RemoveChangedListener(listener_);
}

// Needs a live path; UpdatePath checks for one before calling.
void WayPointSetter::LayOut(const std::vector<Ref<SceneObject>>& list) {
    BezierPath* path = pathCreator.Get();
    distanceTravelled = startOffset;
    for (const auto& w : list) {
        // With startOffset 5, offset 5 and a path 12 long, four points land at 5, 10, 12 and 12.
        distanceTravelled = std::clamp(distanceTravelled, 0.0f, path->length());
        if (w) {
            w->transform().SetPosition(
                path->GetPointAtDistance(distanceTravelled, endOfPathInstruction));
            w->transform().SetRotation(
                path->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
        }
        // Advances for an empty entry too, which leaves its gap in the row.
        distanceTravelled += offset;
    }
}

void WayPointSetter::UpdatePath() {
    if (!pathCreator) return;
    LayOut(allWayPoints);
    LayOut(allWayPointsVisual);
}

void WayPointSetter::OnPathChanged() {
    if (BezierPath* path = pathCreator.Get()) {
        distanceTravelled = path->GetClosestDistanceAlongPath(transform().position());
    }
}

}  // namespace bt
