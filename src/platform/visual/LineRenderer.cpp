/*
 * Stores a polyline as a resizable point list and converts it to world space on request. Indexed
 * access outside the list is harmless: writes are dropped and reads give the origin, so
 * SetPositionCount must make room before SetPosition can fill it.
 */
#include "platform/visual/LineRenderer.h"

#include <algorithm>

#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void LineRenderer::SetPositionCount(int count) {
    // Clamped before the cast, since -1 as size_t would ask for an enormous list. Shrinking drops
    // points from the end.
    positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3{0, 0, 0});
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {0, 0, 0};
    return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points are returned as a copy, untouched by the object's transform; local ones
    // go through it below.
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const auto& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<LineRenderer> r("LineRenderer");
    ReflectRendererFields(r)
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount);
    return r.Register();
}();
}  // namespace

}  // namespace bt
