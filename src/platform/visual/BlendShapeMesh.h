#pragma once
// A deformable mesh with blend shapes. Weights run 0..100 per shape index; the window draws the
// character's body figure from shape 0 (0 is the full shape, 100 the start pose as authored).

#include <string>
#include <vector>

#include "platform/visual/Renderer.h"

namespace bt {

class BlendShapeMesh : public Renderer {
  public:
    std::string mesh = "Body";
    int blendShapeCount = 1;               // shapes the mesh has
    std::vector<float> blendShapeWeights;  // by index; missing entries read 0

    // --- blend shapes (an index outside 0..blendShapeCount-1 is ignored and reads 0)
    void SetBlendShapeWeight(int index, float weight);  // clamped to 0..100
    [[nodiscard]] float GetBlendShapeWeight(int index) const;

    static constexpr float kMaxWeight = 100;
};

}  // namespace bt
