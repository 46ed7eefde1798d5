#pragma once
// The results at the end of a race: shows its panel and lists every car's place, name, time
// and prize once the host reports the end, with what the player was paid. The panel's Continue
// control is scene wiring (it leaves the race as the pause menu's Exit does).

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Text;

class RaceResultsPanel : public Component {
  public:
    // A race time as "mm:ss.cc" (the results and the best-results window).
    [[nodiscard]] static std::string FormatRaceTime(float seconds);

    // --- scene-file fields
    Ref<SceneObject> panel;  // hidden until the end
    Ref<Text> resultsText;   // one line per car
    Ref<Text> moneyText;     // the player's prize and balance

    [[nodiscard]] bool Shown() const noexcept { return shown_; }

    void Start() override;
    void Update() override;

  private:
    bool shown_ = false;
};

}  // namespace bt
