#pragma once
// The board's null-checked reach into the tutorial, the advert facade and analytics. Each of
// those registers itself here at start-up (they sit above the board and include it, never the
// other way). The merge scene started directly (tests, the console) runs without the boot
// scene's survivors: without a tutorial manager every gate is open and the tutorial counts as
// done, without the facade there is no advert and no banner, without analytics no event;
// nothing fails.

#include <functional>

#include "foundation/ItemCategory.h"
#include "platform/signal/Signal.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class BoardAdverts;
class BoardAnalytics;
class BoardTutorial;

class BoardServices {
  public:
    using LiveTutorial = BoardTutorial* (*)();
    using LiveAdverts = BoardAdverts* (*)();
    using LiveAnalytics = BoardAnalytics* (*)();

    // --- registration, once each at start-up; every call returns true
    // The live step machine (null while none lives).
    static bool SetTutorial(LiveTutorial live);
    static bool SetAdverts(LiveAdverts live);
    static bool SetAnalytics(LiveAnalytics live);
    // Whether an interstitial is on its way, and the signal raised just before one is.
    static bool SetInterstitial(const bool* showing, Signal<>* aboutToShow);

    // --- tutorial
    [[nodiscard]] static BoardTutorial* Tutorial();  // the live one, or null
    [[nodiscard]] static bool HasTutorial();
    [[nodiscard]] static int TutorialStep();  // a very large step without a tutorial
    static void CompleteTutorialStep(int step);
    [[nodiscard]] static bool IsTutorialCompleted();        // true without a tutorial
    [[nodiscard]] static bool IsRaceTutorialReadyToShow();  // false without a tutorial
    static void ShowRaceTutorial();
    static void CompleteRaceTutorial();
    [[nodiscard]] static bool IsRaceTutorialCompleted();  // the saved flag, live tutorial or not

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
