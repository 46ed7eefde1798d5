#pragma once
// A polyline drawn through `positions`, in world space or in its object's space.

#include <vector>

#include "platform/runtime/Math.h"
#include "platform/visual/Renderer.h"

namespace bt {

class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // join the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;

    // --- points
    [[nodiscard]] int positionCount() const noexcept { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);  // new points start at the origin; below 0 counts as 0
    void SetPosition(int index, Vector3 position);       // ignored outside the list
    [[nodiscard]] Vector3 GetPosition(int index) const;  // the origin outside the list
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    // The points in world space, whichever space they are stored in.
    [[nodiscard]] std::vector<Vector3> WorldPositions() const;
};

}  // namespace bt
