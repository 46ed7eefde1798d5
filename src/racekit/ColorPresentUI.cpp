/*
 * Paints one colour swatch from a car colour preset and switches its selected look. InitColor
 * fills the two images, and SelectColor sets the frame and the size; neither needs the other to
 * have run first.
 */
#include "racekit/ColorPresentUI.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bt {

void ColorPresentUI::InitColor(const CarColorPreset& color) {
    if (Image* main = MainColorImage.Get()) main->color = color.GetColor();
    // Only the alpha is written, so the highlight keeps its own tint. With MaxSmoothness at 0.7, a
    // smoothness of 0.5 gives an alpha of 0.35.
    if (Image* gloss = SmoothnessImage.Get()) gloss->color.a = color.Smoothness() * MaxSmoothness;
}

void ColorPresentUI::SelectColor(bool selected) {
    if (SceneObject* frame = SelectedObject.Get()) frame->SetLive(selected);
    const float s = selected ? InSelectScale : InDeselectScale;
    transform().relativeScale = Vector3(s, s, s);
}

Button* ColorPresentUI::GetButton() const {
    return FindComponent<Button>();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<ColorPresentUI>("ColorPresentUI")
        .Field("MainColorImage", &ColorPresentUI::MainColorImage)
        .Field("SmoothnessImage", &ColorPresentUI::SmoothnessImage)
        .Field("SelectedObject", &ColorPresentUI::SelectedObject)
        .Field("MaxSmoothness", &ColorPresentUI::MaxSmoothness)
        .Field("InSelectScale", &ColorPresentUI::InSelectScale)
        .Field("InDeselectScale", &ColorPresentUI::InDeselectScale)
        .Method("SelectColor", &ColorPresentUI::SelectColor)
        .Register();
}  // namespace

}  // namespace bt
