#pragma once
// The root of a tree of widgets. A screen canvas covers the 1080 x 1920 logical screen and
// takes the pointer; a world-space canvas is placed in the scene by its transform (labels over
// objects) and is drawn but not hit by the pointer.

#include "platform/runtime/Component.h"

namespace bt {

class Canvas : public Component {
  public:
    enum RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    int renderMode = RenderMode::ScreenSpaceOverlay;  // a RenderMode
    int sortingOrder = 0;  // higher draws in front and takes the pointer first

    [[nodiscard]] bool IsScreenSpace() const noexcept {
        return renderMode != RenderMode::WorldSpace;
    }
    // The outermost canvas this one sits in (itself when it is a root).
    [[nodiscard]] Canvas& rootCanvas();
    [[nodiscard]] bool isRootCanvas() const;

    void Awake() override;  // makes sure the world has an EventSystem
};

}  // namespace bt
