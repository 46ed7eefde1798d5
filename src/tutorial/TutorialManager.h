#pragma once
// The tutorial's step machine: the persisted step, the checkpoint object of the current step,
// and the fight tutorial that follows the main sequence. Much of the merge scene reads
// CurrentStep as its gate.

#include <string>
#include <vector>

#include "foundation/BoardTutorial.h"
#include "foundation/TutorialSteps.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class TutorialManager : public BoardTutorial {
  public:
    static inline Ref<TutorialManager> Instance;  // set when the object is created

    static constexpr float kStepOneChangeSpeed =
        0.2f;  // tap meter's speed for a second after step 1

    // --- scene-file fields
    Ref<SceneObject> raceButton;    // the fight entry button
    Ref<SceneObject> raceTutorial;  // pointer on the fight button while the fight tutorial waits
    std::vector<Ref<SceneObject>> allTutorialCheckPoints;  // one per step
    std::vector<std::string> allTutorialCheckPointsNames;  // analytics name per step
    std::string raceTutorialPointName;

    // --- state
    float _initialSpeed = 0;  // the tap meter's change speed saved at step 1

    // --- persisted
    // (declared in TutorialProgress: the rest of the game reads them)
    [[nodiscard]] static int CurrentStep();
    static void SetCurrentStep(int step);
    [[nodiscard]] static bool IsTutorialCompleted();
    static void SetIsTutorialCompleted(bool value);
    [[nodiscard]] static bool IsRaceTutorialReadyToShow();
    static void SetIsRaceTutorialReadyToShow(bool value);
    [[nodiscard]] static bool IsRaceTutorialCompleted();
    static void SetIsRaceTutorialCompleted(bool value);

    // Whether the sequence plays `step` or passes it: the tap and income steps follow their
    // remote switches, and the income step needs the free upgrade; every other step is played.
    [[nodiscard]] static bool IsStepPlayed(int step);
    // Whether the action of `step` is already done (the treadmill fitted, the upgrade spent).
    [[nodiscard]] static bool IsStepDone(int step);
    static constexpr int kFitTreadMillStep = TutorialSteps::kFitTreadMill;
    static constexpr int kTapStep = TutorialSteps::kTap;
    static constexpr int kIncomeStep = TutorialSteps::kIncome;

    // --- reports from other parts
    void TutorialIsCompleted(int currentStep) override;  // ignored unless it is the current step
    void ShowRaceTutorial() override;
    void OnRaceTutorialCompleted() override;
    void EngineTutorialCompleted();  // 1 s after step 1: the tap meter's speed comes back

    // --- what the folders below read, through BoardServices
    [[nodiscard]] int Step() const override { return CurrentStep(); }
    [[nodiscard]] bool IsDone() const override { return IsTutorialCompleted(); }
    [[nodiscard]] bool IsRaceTutorialWaiting() const override {
        return IsRaceTutorialReadyToShow();
    }

    // --- refresh
    void UpdateTutorial();
    void UpdateRaceTutorial();

    void Awake() override;
    void Start() override;

  private:
    void ReportCompleted(int step);
    [[nodiscard]] static int PassUnplayed(int step);  // `step`, or the first played one after it
    void ResumeStep();  // at the start: a done step completes, an unplayed one is passed
};

}  // namespace bt
