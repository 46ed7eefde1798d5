/*
 * Keeps shape weights in a list that grows on demand, so it may be shorter than blendShapeCount.
 * Setter and getter apply the same index check, and the getter reads 0 for the missing tail.
 */
#include "platform/visual/BlendShapeMesh.h"

#include <algorithm>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

void BlendShapeMesh::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount) return;
    // Setting index 3 on an empty list makes it four long, with zeros at 0 to 2.
    if (static_cast<int>(blendShapeWeights.size()) <= index) blendShapeWeights.resize(index + 1, 0);
    blendShapeWeights[index] = std::clamp(weight, 0.0f, kMaxWeight);
}

float BlendShapeMesh::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount) return 0;
    if (index >= static_cast<int>(blendShapeWeights.size())) return 0;
    return blendShapeWeights[index];
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<BlendShapeMesh> r("BlendShapeMesh");
    ReflectRendererFields(r)
        .Field("mesh", &BlendShapeMesh::mesh)
        .Field("blendShapeCount", &BlendShapeMesh::blendShapeCount)
        .Field("blendShapeWeights", &BlendShapeMesh::blendShapeWeights);
    return r.Register();
}();
}  // namespace

}  // namespace bt
