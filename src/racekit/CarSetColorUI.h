#pragma once
// The colour picker of the car selection: one swatch per colour of the car (at most
// MaxColors), copied from a template in a row; choosing one stores it for the car ("cci" and
// the car's name) and paints the showcase car.

#include <memory>
#include <vector>

#include "platform/racing/CarPreset.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "racekit/CarInSelectMenuShowcase.h"
#include "racekit/ColorPresentUI.h"

namespace bt {

class CarSetColorUI : public Component {
  public:
    // --- scene-file fields
    Ref<ColorPresentUI> ColorPresentRef;  // the swatch template, hidden
    float OffsetBetweenPresets = 40;      // pixels between two swatches
    int MaxColors = 7;

    // --- state
    std::shared_ptr<const CarPreset> CurrentCar;
    Ref<CarInSelectMenuShowcase> CarOnScene;
    std::vector<Ref<ColorPresentUI>> Colors;  // the swatches made so far

    void SelectCar(std::shared_ptr<const CarPreset> car, CarInSelectMenuShowcase* carOnScene);
    void SelectColor(int index);  // what a swatch's click does
    [[nodiscard]] int ShownSwatches() const;

    void Awake() override;

  private:
    void Rebuild();
    void Paint(int index);

    std::vector<SignalConnection> swatchClicks_;  // one per swatch in Colors
};

}  // namespace bt
