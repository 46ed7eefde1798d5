#pragma once
// Spaces the route's waypoints and their markers evenly along a drawn bezier path (run while
// a track is built), and keeps a running distance along the path when the path is edited.

#include <vector>

#include "platform/path/EndOfPathInstruction.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class BezierPath;

class WayPointSetter : public Component {
  public:
    std::vector<Ref<SceneObject>> allWayPoints;
    std::vector<Ref<SceneObject>> allWayPointsVisual;
    Ref<BezierPath> pathCreator;
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
    float offset = 5;
    float startOffset = 5;
    float distanceTravelled = 0;
    float gizmoRadius = 1;

    void UpdatePath();
    void OnPathChanged();

    void Start() override;
    void OnDestroy() override;

  private:
    void LayOut(const std::vector<Ref<SceneObject>>& list);
    int listener_ = 0;
};

}  // namespace bt
