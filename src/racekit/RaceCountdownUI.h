#pragma once
// The start countdown's display: "3", "2", "1" one second apart, then "GO" when the race
// starts, each with a beep (GO with its own, higher one). It runs from the moment the race
// controller shows its copy of the countdown, counting the controller's CountdownTime down.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class AudioSource;
class Text;

class RaceCountdownUI : public Component {
  public:
    RaceCountdownUI() = default;
    RaceCountdownUI(const RaceCountdownUI& other)
        : Component(other),
          CountdownText(other.CountdownText),
          BeepSource(other.BeepSource),
          BeepClip(other.BeepClip),
          GoClip(other.GoClip),
          GoCaption(other.GoCaption) {}

    // --- scene-file fields
    Ref<Text> CountdownText;
    Ref<AudioSource> BeepSource;
    std::string BeepClip = "countdown_beep";
    std::string GoClip = "countdown_go";
    std::string GoCaption = "GO";

    // --- state: the step shown (3, 2, 1, then 0 for GO; -1 before the first)
    [[nodiscard]] int ShownStep() const noexcept { return shown_; }

    void OnEnable() override;
    void Update() override;

  private:
    [[nodiscard]] int StepNow() const;
    void Show(int step);

    double shownAt_ = 0;  // game time the countdown appeared
    int shown_ = -1;
};

}  // namespace bt
