/*
 * Moves the player through a list of checkpoint objects, keeping the step and the completion flags
 * in TutorialProgress so that they outlast the session. A finished step comes in through
 * TutorialIsCompleted, which reports it, stores the next step that is played and then calls
 * UpdateTutorial to switch the matching checkpoint on. Start first repairs a stored step that can
 * no longer be played, then refreshes both displays. The fight tutorial has its own pair of flags
 * and its own refresh, but it shares the stored step: it sets it to 0 when it begins and past the
 * last checkpoint when it ends.
 */
#include "tutorial/TutorialManager.h"

#include "economy/BuyManager.h"
#include "economy/ClickPerSecond.h"
#include "foundation/BoardServices.h"
#include "foundation/LoadoutSlots.h"
#include "foundation/TutorialProgress.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "services/FBAnalytics.h"

namespace bt {

// --- persisted

// These three are read many times a frame: each keeps where its key sits in the store.
int TutorialManager::CurrentStep() {
    static KeyLookup lookup;
    return TutorialProgress::kCurrentStep.Get(lookup);
}
void TutorialManager::SetCurrentStep(int step) {
    TutorialProgress::kCurrentStep.Set(step);
}
bool TutorialManager::IsTutorialCompleted() {
    static KeyLookup lookup;
    return TutorialProgress::kIsTutorialCompleted.Get(lookup);
}
void TutorialManager::SetIsTutorialCompleted(bool v) {
    TutorialProgress::kIsTutorialCompleted.Set(v);
}
bool TutorialManager::IsRaceTutorialReadyToShow() {
    return TutorialProgress::kIsRaceTutorialReadyToShow.Get();
}
void TutorialManager::SetIsRaceTutorialReadyToShow(bool v) {
    TutorialProgress::kIsRaceTutorialReadyToShow.Set(v);
}
bool TutorialManager::IsRaceTutorialCompleted() {
    static KeyLookup lookup;
    return TutorialProgress::kIsRaceTutorialCompleted.Get(lookup);
}
void TutorialManager::SetIsRaceTutorialCompleted(bool v) {
    TutorialProgress::kIsRaceTutorialCompleted.Set(v);
}

// --- lifecycle

void TutorialManager::Awake() {
    Instance = this;
}

void TutorialManager::Start() {
    // Must come before the refreshes, since it may move the stored step; otherwise a checkpoint
    // that cannot be finished would be switched on first.
    ResumeStep();
    UpdateTutorial();
    UpdateRaceTutorial();
}

// --- steps

bool TutorialManager::IsStepPlayed(int step) {
    if (step == kTapStep) return FBAnalytics::IsTapTapTutorialOn();
    // The income step is the free upgrade: once that is spent there is nothing to show.
    if (step == kIncomeStep)
        return FBAnalytics::IsIncomeTutorialOn() && BuyManager::FreeRevenueBoostAllowed() > 0;
    return true;
}

// Only these two steps leave a trace that can be read back from the game's state. The others
// answer false, so a restart shows them again.
bool TutorialManager::IsStepDone(int step) {
    switch (step) {
        case kFitTreadMillStep:
            return LoadoutSlots::kTreadMillsPartToIndex.At(LoadoutSlots::kPlayer).Get() !=
                   LoadoutSlots::kEmptySlot;
        case kIncomeStep:
            return BuyManager::FreeRevenueBoostAllowed() <= 0;
        default:
            return false;
    }
}

int TutorialManager::PassUnplayed(int step) {
    if (step == kTapStep && !IsStepPlayed(step)) {
        Log::Info("Skip RemoteTapTapTutorial");
        step += 1;
    }
    // Tested after the tap step, on the value that may just have been raised, so one call can pass
    // both steps when income directly follows tap. The result may equal the checkpoint count,
    // which callers take as the end of the sequence.
    if (step == kIncomeStep && !IsStepPlayed(step)) step += 1;
    return step;
}

void TutorialManager::ResumeStep() {
    // A start may find a step whose action was done just before the game ended (the upgrade
    // bought, the part fitted), or one the remote switches or the spent free upgrade have
    // taken away since: neither may be shown, the player could not finish it.
    if (IsTutorialCompleted()) return;
    int step = CurrentStep();
    // Tested before PassUnplayed because a spent free upgrade makes the income step both done and
    // unplayed: this way it is completed with its analytics event. With the upgrade still free but
    // the remote switch off, the step is passed without an event.
    if (IsStepDone(step)) {
        TutorialIsCompleted(step);
        return;
    }
    int next = PassUnplayed(step);
    if (next == step) return;
    SetCurrentStep(next);
    // The flag is worked out from the size of the list only when the step moves. Once it is stored
    // as true, ResumeStep returns early, so checkpoints added later do not reopen a finished
    // tutorial.
    SetIsTutorialCompleted(next >= static_cast<int>(allTutorialCheckPoints.size()));
}

void TutorialManager::ReportCompleted(int step) {
    if (step < 0 || step >= static_cast<int>(allTutorialCheckPointsNames.size())) {
        // The names list must match the checkpoints; a missing name is reported, not read.
        Log::Error("TutorialManager: no analytics name for step " + std::to_string(step));
        return;
    }
    if (FBAnalytics* analytics = FBAnalytics::ins.Get())
        analytics->OnTutorialCompletedEvent(allTutorialCheckPointsNames[static_cast<size_t>(step)]);
}

// Advances the sequence by one finished step. The argument must equal the stored step, so a
// repeated or late report does nothing: after step 3 is reported once the stored step is at least
// 4, and a second report of 3 is dropped.
void TutorialManager::TutorialIsCompleted(int currentStep) {
    int step = CurrentStep();
    if (currentStep != step) return;
    if (currentStep == 1) {
        if (ClickPerSecond* meter = ClickPerSecond::Instance.Get()) {
            // Saved before the next line overwrites it; EngineTutorialCompleted puts this value
            // back.
            _initialSpeed = meter->tapsPerSecondRangeChangeSpeed;
            meter->tapsPerSecondRangeChangeSpeed = kStepOneChangeSpeed;
        }
        ClickPerSecond::TapsPerSecondRange = 1;
        ClickPerSecond::TapsPerSecondRangeForCar = 0.5f;
        // The call is made by name, and the same name is registered at the end of the file, so
        // renaming the method means changing both strings.
        CallLater("EngineTutorialCompleted", 1);
    }
    // Sent while `step` is still the finished one, since the name is looked up by that index.
    // Steps passed over below get no event.
    ReportCompleted(step);
    step += 1;
    SetCurrentStep(step);
    Log::Info("Tutorial step " + std::to_string(step));
    if (int next = PassUnplayed(step); next != step) {
        step = next;
        SetCurrentStep(step);
    }
    // With 6 checkpoints, finishing step 5 stores step 6, and 6 >= 6 ends the tutorial. This must
    // be set before UpdateTutorial, which reads the flag.
    SetIsTutorialCompleted(step >= static_cast<int>(allTutorialCheckPoints.size()));
    UpdateTutorial();
}

void TutorialManager::EngineTutorialCompleted() {
    // Only a speed saved at step 1 is put back.
    if (ClickPerSecond* meter = ClickPerSecond::Instance.Get())
        meter->tapsPerSecondRangeChangeSpeed = _initialSpeed;
}

// Starts the fight tutorial once: the stored ready flag turns away later calls, in later sessions
// too, so the start event is not sent again.
void TutorialManager::ShowRaceTutorial() {
    if (IsRaceTutorialReadyToShow()) return;
    // The completed flag of the main sequence is left alone. While it is set, UpdateTutorial shows
    // no checkpoint and ResumeStep leaves the step as it is, so this 0 does not replay the first
    // step.
    SetCurrentStep(0);
    SetIsRaceTutorialReadyToShow(true);
    if (FBAnalytics* analytics = FBAnalytics::ins.Get())
        analytics->OnTutorialStartEvent(raceTutorialPointName);
    UpdateRaceTutorial();
}

void TutorialManager::OnRaceTutorialCompleted() {
    if (IsRaceTutorialCompleted()) return;
    // One past the last index, the same value a finished main sequence ends on, so code gated on
    // the step no longer sees 0.
    SetCurrentStep(static_cast<int>(allTutorialCheckPoints.size()));
    SetIsRaceTutorialCompleted(true);
    if (FBAnalytics* analytics = FBAnalytics::ins.Get())
        analytics->OnTutorialCompletedEvent(raceTutorialPointName);
    UpdateRaceTutorial();
}

// --- refresh

void TutorialManager::UpdateTutorial() {
    // All go off before one comes on, so that what a leaving checkpoint gives back, as
    // TutorialOnEnableAndDisable does, is not applied over what the next one hides.
    for (auto& checkpoint : allTutorialCheckPoints) {
        if (checkpoint) checkpoint->SetLive(false);
    }
    if (IsTutorialCompleted()) return;
    int step = CurrentStep();
    // The step may lie outside the list, for instance equal to its size after the fight tutorial;
    // then no checkpoint is shown.
    if (step >= 0 && step < static_cast<int>(allTutorialCheckPoints.size())) {
        if (auto& checkpoint = allTutorialCheckPoints[static_cast<size_t>(step)])
            checkpoint->SetLive(true);
    }
}

// Before the fight tutorial is ready both button and pointer are off; while it waits both are on;
// once completed the button stays and the pointer goes.
void TutorialManager::UpdateRaceTutorial() {
    if (raceTutorial) raceTutorial->SetLive(false);
    bool ready = IsRaceTutorialReadyToShow();
    if (raceButton) raceButton->SetLive(ready);
    if (ready && !IsRaceTutorialCompleted() && raceTutorial) raceTutorial->SetLive(true);
}

namespace {
// Instance is read at each call, not here, because this runs during static initialisation, before
// a manager has been created.
[[maybe_unused]] const bool kOnBoard =
    BoardServices::SetTutorial([]() -> BoardTutorial* { return TutorialManager::Instance.Get(); });

[[maybe_unused]] const bool kRegistered =
    Reflect<TutorialManager>("TutorialManager")
        .Field("raceButton", &TutorialManager::raceButton)
        .Field("raceTutorial", &TutorialManager::raceTutorial)
        .Field("allTutorialCheckPoints", &TutorialManager::allTutorialCheckPoints)
        .Field("allTutorialCheckPointsNames", &TutorialManager::allTutorialCheckPointsNames)
        .Field("raceTutorialPointName", &TutorialManager::raceTutorialPointName)
        .Field("_initialSpeed", &TutorialManager::_initialSpeed)
        .Property("CurrentStep",
                  [](const TutorialManager&) { return TutorialManager::CurrentStep(); })
        .Property("IsTutorialCompleted",
                  [](const TutorialManager&) { return TutorialManager::IsTutorialCompleted(); })
        .Property(
            "IsRaceTutorialReadyToShow",
            [](const TutorialManager&) { return TutorialManager::IsRaceTutorialReadyToShow(); })
        .Property("IsRaceTutorialCompleted",
                  [](const TutorialManager&) { return TutorialManager::IsRaceTutorialCompleted(); })
        .Method("TutorialIsCompleted", &TutorialManager::TutorialIsCompleted)
        .Method("ShowRaceTutorial", &TutorialManager::ShowRaceTutorial)
        .Method("OnRaceTutorialCompleted", &TutorialManager::OnRaceTutorialCompleted)
        .Method("EngineTutorialCompleted", &TutorialManager::EngineTutorialCompleted)
        .Method("UpdateTutorial", &TutorialManager::UpdateTutorial)
        .Method("UpdateRaceTutorial", &TutorialManager::UpdateRaceTutorial)
        .Register();
}  // namespace

}  // namespace bt
