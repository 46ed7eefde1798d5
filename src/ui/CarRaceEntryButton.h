#pragma once
// The merge scene's way into the car race: its button shows once the fight tutorial is done
// and loads the car race's opening screen. Keep it on a holder object above the button, which
// is the object switched on and off.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Button;

class CarRaceEntryButton : public Component {
  public:
    // --- scene-file fields
    Ref<Button> EntryButton;
    std::string SceneName = "RaceAttention";

    void OpenCarRace();

    void Awake() override;
    void Update() override;
};

}  // namespace bt
