/*
 * Moves the hand's size, pivot, position, rotation and scale a bounded step per frame towards the
 * marker in HandPoint. Each step is a speed times the frame time, so the pace does not depend on
 * the frame rate. The two helpers return the goal itself once it is within one step, which rules
 * out overshooting.
 */
#include "tutorial/HandPointGraphicController.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/WidgetRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace bt {
namespace {

template <class V>
V MoveTowards(V current, V target, float maxStep) {
    V d = target - current;
    float length = glm::length(d);
    // A gap of 10 with a maxStep of 4 is closed at 4, 8, then 10. A zero length returns before the
    // division.
    if (length <= maxStep || length == 0) return target;
    return current + d / length * maxStep;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the absolute value gives the shorter
    // angle. The cap at 1 keeps a rounding excess from making acos return NaN.
    float dot = std::min(std::fabs(glm::dot(from, to)), 1.0f);
    float angle = glm::degrees(2 * std::acos(dot));
    if (angle <= maxDegrees || angle == 0) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

std::optional<Vector2> HandPointGraphicController::PivotOnCanvas(SceneObject& object) {
    auto rect = RectLayout::CanvasRectOf(object);
    const WidgetRect* layout = object.widgetRect();
    if (!rect || !layout) return std::nullopt;
    return Vector2(rect->x + rect->width * layout->pivot.x,
                   rect->y + rect->height * layout->pivot.y);
}

void HandPointGraphicController::Update() {
    SceneObject* target = HandPoint.Get();
    // Set before the early return, so the image also goes dark when no marker is active.
    if (Image* image = myImage.Get()) image->SetEnabled(target != nullptr);
    if (!target) return;
    SceneObject* hand = myRect ? myRect.Get() : &sceneObject();
    WidgetRect* own = hand->widgetRect();
    WidgetRect* goal = target->widgetRect();
    if (!own || !goal) return;
    float dt = Time::frameSeconds();

    own->extraSize = MoveTowards(own->extraSize, goal->extraSize, sizeSpeed * dt);
    own->pivot = MoveTowards(own->pivot, goal->pivot, sizeSpeed * dt);
    // Positions are compared on the canvas; the step moves the hand's anchored position.
    auto from = PivotOnCanvas(*hand);
    auto to = PivotOnCanvas(*target);
    // Only the difference is added, because anchorOffset is not a canvas position. From x 100 to
    // 500 at speed 2000 and 0.02 s, the step is 40. Without both positions the hand stays put but
    // still turns and scales.
    if (from && to) own->anchorOffset += MoveTowards(*from, *to, movementSpeed * dt) - *from;
    Transform& t = hand->transform();
    t.SetRotation(RotateTowards(t.rotation(), target->transform().rotation(), rotationSpeed * dt));
    t.relativeScale =
        MoveTowards(t.relativeScale, target->transform().relativeScale, scaleSpeed * dt);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<HandPointGraphicController>("HandPointGraphicController")
        .Field("myRect", &HandPointGraphicController::myRect)
        .Field("myImage", &HandPointGraphicController::myImage)
        .Field("movementSpeed", &HandPointGraphicController::movementSpeed)
        .Field("rotationSpeed", &HandPointGraphicController::rotationSpeed)
        .Field("scaleSpeed", &HandPointGraphicController::scaleSpeed)
        .Field("sizeSpeed", &HandPointGraphicController::sizeSpeed)
        .Register();
}  // namespace

}  // namespace bt
