#pragma once
// One colour swatch of the car colour picker: the colour, its gloss as the opacity of a
// highlight, and a bigger look with a frame while selected.

#include "platform/racing/CarColorPreset.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Button;
class Image;

class ColorPresentUI : public Component {
  public:
    // --- scene-file fields
    Ref<Image> MainColorImage;
    Ref<Image> SmoothnessImage;
    Ref<SceneObject> SelectedObject;  // the frame of the selected swatch
    float MaxSmoothness = 0.7f;       // highlight opacity at full gloss
    float InSelectScale = 1.2f;
    float InDeselectScale = 0.8f;

    void InitColor(const CarColorPreset& color);
    void SelectColor(bool selected);
    [[nodiscard]] Button* GetButton() const;
};

}  // namespace bt
