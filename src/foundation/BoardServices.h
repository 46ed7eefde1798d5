#pragma once
// The board's null-checked reach into the tutorial, the advert facade and analytics. The merge
// scene started directly (tests, the console) runs without the boot scene's survivors: without
// a tutorial manager every gate is open and the tutorial counts as done, without the facade
// there is no advert and no banner, without analytics no event; nothing fails.

#include <functional>

#include "foundation/ItemCategory.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class BoardServices {
  public:
    // --- tutorial
    [[nodiscard]] static bool HasTutorial();
    [[nodiscard]] static int TutorialStep();  // a very large step without a tutorial
    static void CompleteTutorialStep(int step);
    [[nodiscard]] static bool IsTutorialCompleted();        // true without a tutorial
    [[nodiscard]] static bool IsRaceTutorialReadyToShow();  // false without a tutorial
    static void ShowRaceTutorial();

    // --- adverts
    [[nodiscard]] static bool IsRewardedAdAvailable();
    static void ShowRewardedAd(std::function<void(bool)> onRewarded);
    static void ShowBanner();
    [[nodiscard]] static bool IsInterShowing();
    // The handler runs while the connection lives.
    [[nodiscard]] static SignalConnection ConnectInterShowing(std::function<void()> handler);

    // --- analytics
    static void ReportUnlockingMergeBlock(int queueIndex);
    static void ReportUnlockingNewPart(int level, types category);
};

}  // namespace bt
