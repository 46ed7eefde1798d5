#pragma once
// The hint line: an arched, scrolling textured line from a board item to its target, fading
// in half a second after it is asked for and gone at once when not; never shown once the
// fight tutorial is done. Each hint drives its own path controller.

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class LineRenderer;

class TutorialPathController : public Component {
  public:
    static inline Ref<TutorialPathController> Instance;  // the last one created
    static constexpr const char* BaseMap = "_MainTex";   // the scrolling texture property
    static constexpr float kFadeIn = 0.5f;
    static constexpr int kPoints = 100;

    // --- scene-file fields (the line's material is the renderer's own)
    float movementSpeed = 1;  // seconds for one full texture scroll
    Ref<LineRenderer> rendererToUse;
    float arcHeight = 1;

    // --- runtime
    bool showLine = false;   // asked for by the hints
    Ref<SceneObject> start;  // the two ends
    Ref<SceneObject> end;
    float timer = 0;  // fade-in clock, 0..0.5 s

    // --- operations
    void SetTarget(SceneObject* target, int index);  // 0: start end, else the far end
    void UnSetTarget();
    [[nodiscard]] std::vector<Vector3> MoveTowardsBelt(float steps) const;
    void MoveTowardsBelt(float steps, std::vector<Vector3>& points) const;  // into a kept buffer
    [[nodiscard]] bool IsShown() const;                                     // the line is drawn now

    // --- lifecycle
    void Awake() override;
    void Update() override;

  private:
    std::vector<Vector3> points_;  // the arc, rebuilt in the same buffer when an end moves
    // The ends and the height the arc was last built from: both ends ask every frame.
    Vector3 builtFrom_{0}, builtTo_{0};
    float builtArc_ = 0;
    bool built_ = false;
    const LineRenderer* drawnOn_ = nullptr;  // the renderer that has this arc
};

}  // namespace bt
