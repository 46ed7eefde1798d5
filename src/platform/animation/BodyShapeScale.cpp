/*
 * Scales a list of objects against the first blend shape of a source mesh: each part keeps its
 * rest scale at full weight and reaches rest times fullScale at weight 0.
 */
#include "platform/animation/BodyShapeScale.h"

#include <algorithm>

#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/BlendShapeMesh.h"

namespace bt {

// Without a mesh the result is 0, which leaves the parts at their rest scale.
float BodyShapeScale::Shape() const {
    const BlendShapeMesh* mesh = source.Get();
    if (!mesh) return 0;
    return 1 - std::clamp(mesh->GetBlendShapeWeight(0) / BlendShapeMesh::kMaxWeight, 0.0f, 1.0f);
}

void BodyShapeScale::AfterUpdate() {
    // Rest scales are read before the first write below, because that write replaces
    // relativeScale.
    if (rest_.size() != parts.size()) {
        rest_.clear();
        for (const auto& part : parts) {
            SceneObject* o = part.Get();
            // An absent part still gets an entry, keeping both lists aligned by index.
            rest_.push_back(o ? o->transform().relativeScale : Vector3(1));
        }
    }
    // With fullScale 1.5 and Shape 0.5 the factor is 1.25.
    const Vector3 k = Vector3(1) + (fullScale - Vector3(1)) * Shape();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (SceneObject* o = parts[i].Get()) o->transform().relativeScale = rest_[i] * k;
    }
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<BodyShapeScale>("BodyShapeScale")
                                              .Field("source", &BodyShapeScale::source)
                                              .Field("parts", &BodyShapeScale::parts)
                                              .Field("fullScale", &BodyShapeScale::fullScale)
                                              .Register();
}  // namespace

}  // namespace bt
