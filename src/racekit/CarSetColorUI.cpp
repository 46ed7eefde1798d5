/*
 * Builds a row of colour swatches for the chosen car and keeps the swatch highlight, the stored
 * choice and the showcase car in step. SelectCar stores the car and the showcase, then Rebuild
 * hides the old swatches, reuses or copies the ones it needs, connects their clicks and applies
 * the stored colour. A click leads to SelectColor, which saves the index and repaints. One index
 * serves for the car's colours, the swatches and their connections, so the three must stay in the
 * same order.
 */
#include "racekit/CarSetColorUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

namespace bt {

void CarSetColorUI::Awake() {
    if (ColorPresentUI* swatch = ColorPresentRef.Get()) swatch->sceneObject().SetLive(false);
}

// Both members are set before Rebuild, which reads the car and paints the showcase through them. A
// null car leaves the row hidden.
void CarSetColorUI::SelectCar(std::shared_ptr<const CarPreset> car,
                              CarInSelectMenuShowcase* carOnScene) {
    CurrentCar = std::move(car);
    CarOnScene = carOnScene;
    Rebuild();
}

void CarSetColorUI::Rebuild() {
    // Swatches outlive a change of car. Going from 7 colours to 3 reuses the first three, and the
    // other four stay hidden from here.
    for (const Ref<ColorPresentUI>& swatch : Colors) {
        if (ColorPresentUI* s = swatch.Get()) {
            s->SelectColor(false);
            s->sceneObject().SetLive(false);
        }
    }
    const CarPreset* car = CurrentCar.get();
    ColorPresentUI* original = ColorPresentRef.Get();
    if (!car || !original) return;

    Ref<CarSetColorUI> self(this);
    for (size_t i = 0; i < car->Colors.size(); ++i) {
        // The index starts at 0: with MaxColors at 7, i = 7 is the eighth colour, so it is logged
        // and the first seven stay.
        if (static_cast<int>(i) + 1 > MaxColors) {
            Log::Error(fmt::format(
                "In carPreset({0}) Available colors are greater than the maximum count (Max count "
                "is {1})",
                car->CarName, MaxColors));
            break;
        }
        ColorPresentUI* swatch = i < Colors.size() ? Colors[i].Get() : nullptr;
        if (!swatch) {
            SceneObject* copy =
                world().Instantiate(original->sceneObject(), original->transform().parent());
            swatch = copy ? copy->FindComponent<ColorPresentUI>() : nullptr;
            if (!swatch) break;
            const WidgetRect* from = original->sceneObject().widgetRect();
            if (WidgetRect* rect = copy->widgetRect(); rect && from) {
                // With the default offset of 40 and an extraSize.x of 100 the step is 140, so
                // swatch 2 lands 280 along from the template. Reused swatches keep the place they
                // were given here.
                const float step = OffsetBetweenPresets + from->extraSize.x;
                rect->anchorOffset = from->anchorOffset + Vector2(static_cast<float>(i) * step, 0);
            }
            // An emptied slot is refilled where it is, so a swatch's position in Colors still
            // equals its colour index.
            if (i < Colors.size())
                Colors[i] = swatch;
            else
                Colors.emplace_back(swatch);
        }
        swatch->sceneObject().SetLive(true);
        swatch->SelectColor(false);
        swatch->InitColor(car->Colors[i]);
        if (Button* button = swatch->GetButton()) {
            const int index = static_cast<int>(i);
            // A rebuild overwrites the entry for this index, so the list doesn't grow with each
            // car shown.
            if (swatchClicks_.size() <= i) swatchClicks_.resize(i + 1);
            swatchClicks_[i] = button->AddListener([self, index] {
                if (self) self->SelectColor(index);
            });
        }
    }

    int stored = PlayerProfile::GetCarColorIndex(car->CarName);
    // A stored choice the car no longer offers (colours removed, MaxColors lowered) falls back
    // to the first colour instead of reading past the swatches.
    if (stored < 0 || stored >= ShownSwatches()) stored = 0;
    // With no swatch to show, 0 is out of range too and the highlight is skipped. Paint makes its
    // own check against the car's colours.
    if (stored < ShownSwatches()) {
        if (ColorPresentUI* s = Colors[static_cast<size_t>(stored)].Get()) s->SelectColor(true);
    }
    Paint(stored);
}

void CarSetColorUI::SelectColor(int index) {
    const CarPreset* car = CurrentCar.get();
    // The bound also covers Colors, which is indexed below.
    if (!car || index < 0 || index >= ShownSwatches()) return;
    for (const Ref<ColorPresentUI>& swatch : Colors) {
        if (ColorPresentUI* s = swatch.Get()) s->SelectColor(false);
    }
    PlayerProfile::SetCarColorIndex(car->CarName, index);
    if (ColorPresentUI* s = Colors[static_cast<size_t>(index)].Get()) s->SelectColor(true);
    Paint(index);
}

int CarSetColorUI::ShownSwatches() const {
    if (!CurrentCar) return 0;
    const int colours = static_cast<int>(CurrentCar->Colors.size());
    // A car with 9 colours, a MaxColors of 7 and 4 swatches made gives 4, so an index from 0 up to
    // this count fits both lists.
    return std::min({colours, MaxColors, static_cast<int>(Colors.size())});
}

void CarSetColorUI::Paint(int index) {
    const CarPreset* car = CurrentCar.get();
    CarInSelectMenuShowcase* showcase = CarOnScene.Get();
    if (!car || !showcase || index < 0 || index >= static_cast<int>(car->Colors.size())) return;
    showcase->SetColor(car->Colors[static_cast<size_t>(index)]);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CarSetColorUI>("CarSetColorUI")
        .Field("ColorPresentRef", &CarSetColorUI::ColorPresentRef)
        .Field("OffsetBetweenPresets", &CarSetColorUI::OffsetBetweenPresets)
        .Field("MaxColors", &CarSetColorUI::MaxColors)
        .Field("CarOnScene", &CarSetColorUI::CarOnScene)
        .Field("Colors", &CarSetColorUI::Colors)
        .Method("SelectColor", &CarSetColorUI::SelectColor)
        .Property("ShownSwatches", &CarSetColorUI::ShownSwatches)
        .Register();
}  // namespace

}  // namespace bt
