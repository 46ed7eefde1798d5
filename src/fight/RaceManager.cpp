/*
 * Runs the race button, the panel it opens and the cooldown between fights. Opening the panel
 * rolls the stats and shows an opponent; accepting stores the cooldown's start, raises the fight
 * counter and loads the next scene, while cancelling only closes the panel. The start and the
 * CanRace flag are kept in storage, so Start can pick up a running cooldown. The button is freed
 * through SetReady, either when the cooldown routine ends or when a rewarded ad is earned.
 */
#include "fight/RaceManager.h"

#include <algorithm>
#include <cstdio>

#include "fight/FightStatsSettingController.h"
#include "fight/LevelManager.h"
#include "foundation/BoardServices.h"
#include "foundation/MatchHandOver.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

namespace bt {

namespace {

void SetLive(const Ref<SceneObject>& object, bool value) {
    if (SceneObject* o = object.Get()) o->SetLive(value);
}

void SetTextActive(const Ref<Text>& label, bool value) {
    if (Text* t = label.Get()) t->sceneObject().SetLive(value);
}

constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

// --- persisted

int RaceManager::NumberOfRacesUserHasCompleted() {
    const int stored = MatchHandOver::kNumberOfRacesUserHasCompleted.Get();
    const int counter = std::clamp(stored, 0, kMostFights);
    // A damaged save: read into range (no sum past the top, no minus in "LEVEL"), said once
    // for each stored value.
    static std::optional<int> reported;
    // An empty optional differs from any number, so the first bad value is logged; a stored -5
    // reads as 0 and warns once, however often it is read.
    if (counter != stored && reported != stored) {
        reported = stored;
        Log::Warning("RaceManager: stored \"" +
                     std::string(MatchHandOver::kNumberOfRacesUserHasCompleted.Key()) + "\" " +
                     std::to_string(stored) + " is out of range; reading " +
                     std::to_string(counter));
    }
    return counter;
}
void RaceManager::SetNumberOfRacesUserHasCompleted(int value) {
    MatchHandOver::kNumberOfRacesUserHasCompleted.Set(value);
}
std::string RaceManager::CoolDownTimer() {
    return MatchHandOver::kCoolDownTimer.Get();
}
void RaceManager::SetCoolDownTimer(const std::string& value) {
    MatchHandOver::kCoolDownTimer.Set(value);
}
void RaceManager::MarkCoolDownStart() {
    MatchHandOver::kCoolDownTimer.SetTime(Clock::Now());
}
bool RaceManager::CanRace() {
    return kCanRace.Get();
}
void RaceManager::SetCanRace(bool value) {
    kCanRace.Set(value);
}

// In C++ the remainder keeps the sign of the counter, so with length 10, -1 gives -1, then 9 after
// adding the length; 12 gives 2. An empty list gives 0, which is no valid index, so callers must
// check for that first.
int RaceManager::LadderPosition(int counter, int length) {
    if (length <= 0) return 0;
    // A damaged save can hold a negative counter: wrap it like any other, never below 0.
    return (counter % length + length) % length;
}

// --- first frame

void RaceManager::Start() {
    SetLive(raceCanvas, false);
    SetLive(statsForRace, false);
    if (Text* t = currentRace.Get()) {
        t->SetText(
            std::to_string(LadderPosition(NumberOfRacesUserHasCompleted(), kStagesPerRound) + 1) +
            "-8");
    }
    // The flag outlives the scene: false here means an accepted fight began a cooldown that must
    // be resumed.
    if (CanRace()) {
        SetReady();
    } else {
        StartRoutine(StartCoolDownProcess());
    }
}

// Undoes what the cooldown routine did to the button, timer and label, and stores CanRace so that
// the next Start skips the cooldown.
void RaceManager::SetReady() {
    if (Button* b = raceButton.Get()) b->SetInteractable(true);
    SetTextActive(coolDownTimerText, false);
    SetLive(raceButtonRv, false);
    if (Text* t = currentRace.Get()) t->color = kWhite;
    SetCanRace(true);
}

// --- panel

void RaceManager::OnClickRaceButton() {
    Log::Info("OnClickRaceButton()():  ");
    if (FightStatsSettingController* stats = statsSettingController.Get()) stats->SetStats();
    // An earlier opening may have left another opponent showing, so the whole list is hidden
    // before one is picked.
    for (const Ref<SceneObject>& opponent : allAiOpponents) SetLive(opponent, false);
    if (!allAiOpponents.empty()) {
        const int count = static_cast<int>(allAiOpponents.size());
        // The counter is used as it is, since accepting has not raised it yet. On a ladder of ten,
        // 4 shows index 4; accepting makes it 5, and the fight scene takes one off to reach the
        // same opponent.
        SetLive(allAiOpponents[static_cast<size_t>(
                    LadderPosition(NumberOfRacesUserHasCompleted(), count))],
                true);
    }
    if (!allNames.empty()) {
        const int index = Random::Range(0, static_cast<int>(allNames.size()));
        if (Text* t = enemyName.Get()) t->SetText(allNames[static_cast<size_t>(index)]);
    }
    SetLive(raceCanvas, true);
    SetLive(statsForRace, true);
    if (AdController* ads = AdController::Instance.Get()) ads->HideBanner();
}

// Everything the next scene reads must be stored before ReloadScene. The start time and the
// cleared CanRace flag belong together: the flag makes Start run the cooldown, and the time tells
// it how much is left.
void RaceManager::OnClickAcceptButton() {
    OnFightAccepted.Invoke();
    MarkCoolDownStart();
    BoardServices::CompleteRaceTutorial();
    SetLive(raceCanvas, false);
    SetLive(statsForRace, false);
    // Capping before adding keeps the counter at kMostFights once it is there, with no overflow.
    SetNumberOfRacesUserHasCompleted(std::min(NumberOfRacesUserHasCompleted(), kMostFights - 1) +
                                     1);
    SetCanRace(false);
    if (LevelManager* levels = levelManager.Get()) levels->ReloadScene();
    if (AdController* ads = AdController::Instance.Get()) ads->ShowBanner();
}

// Leaves the counter, the cooldown and CanRace untouched, so the race button can open the panel
// again at once.
void RaceManager::OnClickCancelButton() {
    SetLive(raceCanvas, false);
    SetLive(statsForRace, false);
    if (AdController* ads = AdController::Instance.Get()) ads->ShowBanner();
}

void RaceManager::OnClickRaceButtonRv() {
    AdController* ads = AdController::Instance.Get();
    if (!ads) return;
    // The ad's answer may come after this object is gone, so the callback holds a Ref and checks
    // it instead of using this.
    Ref<RaceManager> self(this);
    ads->ShowRewardedAd([self](bool earned) {
        RaceManager* me = self.Get();
        if (!earned || !me) return;
        Log::Info("OnClickRaceButtonRv():  True");
        // The cooldown routine must stop first, or its next pass would bring the ad button and the
        // countdown text back to life.
        me->StopAllRoutines();
        me->SetReady();
        me->CallLater("OnClickRaceButton", 0.3f);
    });
}

// --- cooldown

std::optional<DateTime> RaceManager::StoredCoolDownStart() {
    return MatchHandOver::kCoolDownTimer.Time();
}

// Counts down from 59 with fixed minutes: 12 seconds after the start it shows 00:47, and after 75
// seconds the remainder 15 gives 00:44. A clock 5 seconds behind the start gives 00:64.
std::string RaceManager::CoolDownText(const DateTime& now, const DateTime& start) {
    // The seconds component of the span, truncated towards zero like the span's own field, so
    // a clock set back shows more than 59.
    const int64_t wholeSeconds = (now.Ticks() - start.Ticks()) / DateTime::kTicksPerSecond;
    const int seconds = static_cast<int>(wholeSeconds % 60);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "00:%02d", 59 - seconds);
    return buffer;
}

// Reads the clock and the stored start anew on each pass, so time spent with the game closed
// counts too. The exits are tested before the wait, and each of them leads to SetReady.
Routine RaceManager::StartCoolDownProcess() {
    if (Button* b = raceButton.Get()) b->SetInteractable(false);
    SetTextActive(coolDownTimerText, true);
    if (Text* t = currentRace.Get()) t->color = disableColor;
    bool warned = false;
    while (true) {
        const DateTime now = Clock::Now();
        const std::optional<DateTime> start = StoredCoolDownStart();
        if (!start) {
            // A start that reads as no date (another culture wrote it) cannot be waited for:
            // the cooldown ends rather than holding the button forever.
            if (!warned) {
                Log::Warning("RaceManager: stored " +
                             std::string(MatchHandOver::kCoolDownTimer.Key()) + " '" +
                             CoolDownTimer() + "' is no date; the cooldown ends");
                warned = true;
            }
            break;
        }
        if (now.AddSeconds(kMisreadStartSeconds) < *start) {
            // No clock set back within one cooldown puts the start a day ahead: the text was
            // written under another culture and read with day and month swapped.
            Log::Warning("RaceManager: stored " + std::string(MatchHandOver::kCoolDownTimer.Key()) +
                         " '" + CoolDownTimer() +
                         "' lies more than a day ahead; the cooldown ends");
            break;
        }
        // The cooldown is over at the exact end time, not one frame later.
        if (!(now < start->AddSeconds(kCoolDownSeconds))) break;
        AdController* ads = AdController::Instance.Get();
        // Asked on each pass because an ad can become available, or stop being so, while the
        // player waits.
        SetLive(raceButtonRv, ads && ads->IsRewardedAdAvailable());
        if (Text* t = coolDownTimerText.Get()) t->SetText(CoolDownText(now, *start));
        co_await NextFrame();
    }
    SetReady();
}

namespace {
using R = RaceManager;
// OnClickRaceButton must stay registered under this name, since the rewarded ad schedules it by
// that string.
[[maybe_unused]] const bool kRegistered =
    Reflect<R>("RaceManager")
        .Field("allNames", &R::allNames)
        .Field("allAiOpponents", &R::allAiOpponents)
        .Field("enemyName", &R::enemyName)
        .Field("currentRace", &R::currentRace)
        .Field("raceCanvas", &R::raceCanvas)
        .Field("statsForRace", &R::statsForRace)
        .Field("statsSettingController", &R::statsSettingController)
        .Field("levelManager", &R::levelManager)
        .Field("raceButton", &R::raceButton)
        .Field("raceButtonRv", &R::raceButtonRv)
        .Field("coolDownTimerText", &R::coolDownTimerText)
        .Field("disableColor", &R::disableColor)
        .Property(
            "NumberOfRacesUserHasCompleted",
            [](const R&) { return R::NumberOfRacesUserHasCompleted(); },
            [](R&, int v) { R::SetNumberOfRacesUserHasCompleted(v); })
        .Property(
            "CoolDownTimer", [](const R&) { return R::CoolDownTimer(); },
            [](R&, const std::string& v) { R::SetCoolDownTimer(v); })
        .Property(
            "CanRace", [](const R&) { return R::CanRace(); }, [](R&, bool v) { R::SetCanRace(v); })
        .Method("OnClickRaceButton", &R::OnClickRaceButton)
        .Method("OnClickAcceptButton", &R::OnClickAcceptButton)
        .Method("OnClickCancelButton", &R::OnClickCancelButton)
        .Method("OnClickRaceButtonRv", &R::OnClickRaceButtonRv)
        .Register();
}  // namespace

}  // namespace bt
