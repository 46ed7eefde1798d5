/*
 * Shows the seconds left before the start and plays a sound at each change. Enabling the object
 * notes the time and shows the first step; Update then recomputes the step each frame and calls
 * Show only when it differs, so a sound plays once per step. Step 0 stands for the start and comes
 * from GameController, not from this clock.
 */
#include "racekit/RaceCountdownUI.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "racekit/GameController.h"

namespace bt {

void RaceCountdownUI::OnEnable() {
    // Both beeps are read as the countdown appears, not in the frames that count down.
    for (const std::string* clip : {&BeepClip, &GoClip}) {
        if (!clip->empty()) (void)AudioClips::Load(*clip);
    }
    // The time must be noted before StepNow uses it. Enabling the object again restarts the count.
    shownAt_ = Time::time();
    shown_ = -1;
    Show(StepNow());
}

void RaceCountdownUI::Update() {
    int step = StepNow();
    if (step != shown_) Show(step);
}

int RaceCountdownUI::StepNow() const {
    if (GameController::RaceIsStarted()) return 0;
    GameController* race = GameController::Instance.Get();
    const double total = race ? race->CountdownTime : 3.0;
    // 3 for the first second, then 2, then 1; never 0 before the controller says GO.
    const double left = total - (Time::time() - shownAt_);
    // The small subtraction absorbs rounding: 2.0000001 seconds left still gives 2, not 3. An
    // overdue count, such as -0.5, is held at 1.
    return std::max(1, static_cast<int>(std::ceil(left - 1e-6)));
}

void RaceCountdownUI::Show(int step) {
    shown_ = step;
    if (Text* t = CountdownText.Get()) t->SetText(step == 0 ? GoCaption : std::to_string(step));
    if (AudioSource* source = BeepSource.Get()) {
        source->SetClip(step == 0 ? GoClip : BeepClip);
        source->Play();
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<RaceCountdownUI>("RaceCountdownUI")
        .Field("CountdownText", &RaceCountdownUI::CountdownText)
        .Field("BeepSource", &RaceCountdownUI::BeepSource)
        .Field("BeepClip", &RaceCountdownUI::BeepClip)
        .Field("GoClip", &RaceCountdownUI::GoClip)
        .Field("GoCaption", &RaceCountdownUI::GoCaption)
        .Property("ShownStep", [](const RaceCountdownUI& c) { return c.ShownStep(); })
        .Register();
}  // namespace

}  // namespace bt
