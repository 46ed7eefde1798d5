#pragma once
// The game's analytics events under their fixed names, and the four remote tuning values
// copied into the save. Starts both clients on its first frame; survives scene loads.

#include <string>

#include "foundation/BoardAnalytics.h"
#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/runtime/Component.h"
#include "platform/store/SavedValue.h"

namespace bt {

class FBAnalytics : public BoardAnalytics {
  public:
    static inline Ref<FBAnalytics> ins;  // set on the first frame unless a live one exists

    static constexpr const char* kSignUpSource = "BrisktideAnalytics";
    static constexpr double kSessionTimeoutSeconds = 30 * 60;

    // --- persisted tuning from remote configuration
    // Seconds between interstitials; below 0 switches them off.
    static constexpr SavedFloat kRemoteInterstitialTimer{"RemoteInterstitialTimer", -1};
    // (the tutorial's switches and timer it writes: RemoteTutorialSwitches)
    // The highest part level of each category already reported ("Cap", "DumbBell", "TreadMill").
    static constexpr SavedIntPattern kUnlockingNewPart{"UnlockingNewPart_{0}", -1};
    // Bounds of the two remote timings (docs/architecture.md lists every remote key): a
    // positive interval between interstitials is at least this long, 0 starts no countdown and
    // below 0 switches them off; the tap step's duration is finite and at most an hour.
    static constexpr float kLeastInterstitialInterval = 10;
    static constexpr float kMostTapTapTutorialTimer = 3600;
    // The interval a stored or remote SECONDS means: raised to the least when positive below it.
    [[nodiscard]] static float BoundedInterstitialInterval(float seconds);
    [[nodiscard]] static bool IsUsableTapTapTutorialTimer(float seconds);
    void SetRemoteInterstitialTimer(float seconds);
    [[nodiscard]] static float TapTapTutorialTimer();
    static void SetTapTapTutorialTimer(float seconds);
    [[nodiscard]] static bool IsTapTapTutorialOn();
    static void SetIsTapTapTutorialOn(bool on);
    [[nodiscard]] static bool IsIncomeTutorialOn();
    static void SetIsIncomeTutorialOn(bool on);

    // --- events
    void OnTutorialStartEvent(const std::string& tutorialName);
    void OnTutorialCompletedEvent(const std::string& tutorialName);
    void OnRaceStartEvent(int raceId);
    void OnRaceCompletedEvent(int raceId);
    void OnRaceLostEvent(int raceId);
    void OnUnlockingMergeBlock(int blockIndex) override;
    // Once per new highest level of a category (CAP 0, DUMBBELL 1, TREDMILL 2).
    void OnUnlockingNewPart(int partIndex, int myType) override;
    [[nodiscard]] static std::string CategoryName(int myType);  // "Cap", "DumbBell", "TreadMill"

    // --- remote configuration
    void FetchDataAsync();
    void FetchComplete(RemoteTask task);

    void Start() override;

  private:
    void SendEvent(const std::string& name);
    void SetUpAnalytics();
    void SetUpRemoteConfig();
    void ApplyRemoteValues();
};

}  // namespace bt
