/*
 * Keeps blend shape weights in a vector that grows only when a weight is set. blendShapeCount
 * decides which indices exist: writes outside it are ignored, and reads outside it or past the
 * stored entries give 0.
 */
#include "platform/visual/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount) return;
    // Setting index 3 on an empty vector makes four entries, with 0 to 2 at zero.
    if (static_cast<int>(blendShapeWeights.size()) <= index) blendShapeWeights.resize(index + 1, 0);
    blendShapeWeights[index] = std::clamp(weight, 0.0f, kMaxWeight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount) return 0;
    if (index >= static_cast<int>(blendShapeWeights.size())) return 0;
    return blendShapeWeights[index];
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<SkinnedMeshRenderer> r("SkinnedMeshRenderer");
    ReflectRendererFields(r)
        .Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("blendShapeCount", &SkinnedMeshRenderer::blendShapeCount)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
    return r.Register();
}();
}  // namespace

}  // namespace bt
