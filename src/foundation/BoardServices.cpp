/*
 * Forwards the board's calls to the tutorial, advert and analytics singletons, each looked up anew
 * through Live on the call. A service counts as absent in two ways: its header is missing at build
 * time, so its BT_HAS_ macro stays undefined, or its instance is null at run time. Both ways end
 * in the same fallback value or in no action. The interstitial calls have no such guard, because
 * they use static members of a header that is included unconditionally.
 */
#include "foundation/BoardServices.h"

#include <climits>
#include <type_traits>
#include <utility>

#include "services/InterstitialAdController.h"

#if __has_include("tutorial/TutorialManager.h")
#include "tutorial/TutorialManager.h"
#define BT_HAS_TUTORIAL 1
#endif
#if __has_include("services/AdController.h")
#include "services/AdController.h"
#define BT_HAS_AD_CONTROLLER 1
#endif
#if __has_include("services/FBAnalytics.h")
#include "services/FBAnalytics.h"
#define BT_HAS_ANALYTICS 1
#endif

namespace bt {
namespace {

// The singletons are weak handles; a raw pointer works the same.
template <class P>
auto* Live(const P& p) {
    // The test must be made at compile time: a raw pointer has no Get(), so the other branch would
    // not compile for it.
    if constexpr (std::is_pointer_v<P>)
        return p;
    else
        return p.Get();
}

}  // namespace

bool BoardServices::HasTutorial() {
#ifdef BT_HAS_TUTORIAL
    return Live(TutorialManager::Instance) != nullptr;
#else
    return false;
#endif
}

int BoardServices::TutorialStep() {
#ifdef BT_HAS_TUTORIAL
    if (auto* t = Live(TutorialManager::Instance)) return t->CurrentStep();
#endif
    // The largest int passes a gate written as "step >= n" for any n, so callers need no separate
    // test for a missing tutorial.
    return INT_MAX;
}

void BoardServices::CompleteTutorialStep(int step) {
#ifdef BT_HAS_TUTORIAL
    if (auto* t = Live(TutorialManager::Instance)) t->TutorialIsCompleted(step);
#else
    (void)step;
#endif
}

bool BoardServices::IsTutorialCompleted() {
#ifdef BT_HAS_TUTORIAL
    if (auto* t = Live(TutorialManager::Instance)) return t->IsTutorialCompleted();
#endif
    return true;
}

bool BoardServices::IsRaceTutorialReadyToShow() {
#ifdef BT_HAS_TUTORIAL
    if (auto* t = Live(TutorialManager::Instance)) return t->IsRaceTutorialReadyToShow();
#endif
    return false;
}

void BoardServices::ShowRaceTutorial() {
#ifdef BT_HAS_TUTORIAL
    if (auto* t = Live(TutorialManager::Instance)) t->ShowRaceTutorial();
#endif
}

bool BoardServices::IsRewardedAdAvailable() {
#ifdef BT_HAS_AD_CONTROLLER
    if (auto* a = Live(AdController::Instance)) return a->IsRewardedAdAvailable();
#endif
    return false;
}

void BoardServices::ShowRewardedAd(std::function<void(bool)> onRewarded) {
#ifdef BT_HAS_AD_CONTROLLER
    // Without a live controller the handler is dropped uncalled, so a caller cannot count on
    // hearing back.
    if (auto* a = Live(AdController::Instance)) a->ShowRewardedAd(std::move(onRewarded));
#else
    (void)onRewarded;
#endif
}

void BoardServices::ShowBanner() {
#ifdef BT_HAS_AD_CONTROLLER
    if (auto* a = Live(AdController::Instance)) a->ShowBanner();
#endif
}

bool BoardServices::IsInterShowing() {
    return InterstitialAdController::IsInterShowing;
}

SignalConnection BoardServices::ConnectInterShowing(std::function<void()> handler) {
    return InterstitialAdController::OnInterShowing.Connect(std::move(handler));
}

void BoardServices::ReportUnlockingMergeBlock(int queueIndex) {
#ifdef BT_HAS_ANALYTICS
    if (auto* f = Live(FBAnalytics::ins)) f->OnUnlockingMergeBlock(queueIndex);
#else
    (void)queueIndex;
#endif
}

void BoardServices::ReportUnlockingNewPart(int level, types category) {
#ifdef BT_HAS_ANALYTICS
    // A scoped enum does not convert by itself; the cast sends CAP as 0, DUMBBELL as 1 and
    // TREDMILL as 2.
    if (auto* f = Live(FBAnalytics::ins)) f->OnUnlockingNewPart(level, static_cast<int>(category));
#else
    (void)level;
    (void)category;
#endif
}

}  // namespace bt
