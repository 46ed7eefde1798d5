#pragma once
// A portrait on a widget: the window draws `figure`, a figure of the scene kept out of the
// cameras' sight, into the widget's rectangle, seen from the front at its head and shoulders.
// Headless this is plain state.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class FigurePortrait : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> figure;
    Vector3 lookAt{0, 1.55f, 0};   // in the figure's own space: the point in the middle
    float distance = 2.6f;         // of the eye from that point, in front of the figure
    float fieldOfView = 32;        // degrees, top to bottom
    Color background{0, 0, 0, 0};  // behind the figure; clear shows the widget under it
};

}  // namespace bt
