#pragma once
// Grows parts of a figure made of separate meshes with a body shape's weight: `source` is a
// skinned mesh whose shape 0 the body progression drives (it need not be drawn), and every part
// takes its scene scale at weight 100 (the start pose) up to its scene scale times `fullScale`
// at weight 0 (the full shape). A figure of primitives widens its shoulders and arms this way
// as a model's blend shape would.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class BlendShapeMesh;

class BodyShapeScale : public Component {
  public:
    Ref<BlendShapeMesh> source;
    std::vector<Ref<SceneObject>> parts;
    Vector3 fullScale{1.3f, 1.0f, 1.3f};

    [[nodiscard]] float Shape() const;  // 0 start pose .. 1 full shape
    void AfterUpdate() override;

  private:
    std::vector<Vector3> rest_;  // the parts' scene scales, taken on the first frame
};

}  // namespace bt
