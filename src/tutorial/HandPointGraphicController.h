#pragma once
// The tutorial hand: one image that glides, turns and resizes towards the active marker at
// bounded speeds and arrives exactly; hidden while no marker is active.

#include <optional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class Image;

class HandPointGraphicController : public Component {
  public:
    static inline Ref<SceneObject> HandPoint;  // the active marker, or none

    // --- scene-file fields
    Ref<SceneObject> myRect;  // the hand's rectangle; none: its own object
    Ref<Image> myImage;
    float movementSpeed = 2000;  // canvas pixels per second
    float rotationSpeed = 360;   // degrees per second
    float scaleSpeed = 4;        // local scale per second
    float sizeSpeed = 400;       // size (pixels) and pivot per second

    // Where a widget's pivot lies on its root canvas; none outside a canvas.
    [[nodiscard]] static std::optional<Vector2> PivotOnCanvas(SceneObject& object);

    void Update() override;
};

}  // namespace bt
