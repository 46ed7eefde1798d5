/*
 * Tests a pad's screen rectangle against the held points and keeps the answer in held, which the
 * pad's opacity follows.
 */
#include "racekit/DrivePad.h"

#include <algorithm>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace bt {

[[maybe_unused]] const bool kDrivePadRegistered = Reflect<DrivePad>("DrivePad")
                                                      .Field("horizontal", &DrivePad::horizontal)
                                                      .Field("vertical", &DrivePad::vertical)
                                                      .Register();

namespace {
constexpr float kIdleAlpha = 0.35f, kHeldAlpha = 0.7f;  // a held pad lights up under the thumb
}

bool DrivePad::Hold(const std::vector<Vector2>& points) {
    bool now = false;
    // Without a screen rectangle the pad counts as released, and so it does for an empty list of
    // points.
    if (auto rect = RectLayout::ScreenRectOf(sceneObject())) {
        now =
            std::any_of(points.begin(), points.end(), [&](Vector2 p) { return rect->Contains(p); });
    }
    // The image is touched only when the state flips, so until its first press a pad keeps the
    // opacity it was given in the scene.
    if (now != held) {
        if (auto* image = sceneObject().FindComponent<Image>()) {
            Color c = image->color;
            c.a = now ? kHeldAlpha : kIdleAlpha;
            image->color = c;
        }
    }
    held = now;
    return held;
}

}  // namespace bt
