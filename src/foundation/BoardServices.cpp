/*
 * Forwards the board's calls through five static pointers that the services fill in at start-up.
 * Three of them hold functions, so the live object is asked for anew on each call and is never
 * kept here. The other two point at the interstitial's flag and signal. Each call tests its
 * pointer and falls back to a neutral answer or does nothing.
 */
#include "foundation/BoardServices.h"

#include <climits>
#include <utility>

#include "foundation/BoardAdverts.h"
#include "foundation/BoardAnalytics.h"
#include "foundation/BoardTutorial.h"
#include "foundation/TutorialProgress.h"
#include "platform/store/KeyLookup.h"

namespace bt {
namespace {

// Plain pointers, set before main by the registering folders: constant-initialised, so the
// order in which the start-up registrations run does not matter.
constinit BoardServices::LiveTutorial gLiveTutorial = nullptr;
constinit BoardServices::LiveAdverts gLiveAdverts = nullptr;
constinit BoardServices::LiveAnalytics gLiveAnalytics = nullptr;
// These are addresses of the registering side's own data, so that data must outlive every call
// made here.
constinit const bool* gInterShowing = nullptr;
constinit Signal<>* gInterAboutToShow = nullptr;

// Null in two cases: nothing was registered, or the registered function has no live object at the
// moment.
BoardAdverts* Adverts() {
    return gLiveAdverts ? gLiveAdverts() : nullptr;
}

BoardAnalytics* Analytics() {
    return gLiveAnalytics ? gLiveAnalytics() : nullptr;
}

}  // namespace

// The returned value lets a registration initialise a static variable, which is how it runs at
// start-up. A second call replaces the first.
bool BoardServices::SetTutorial(LiveTutorial live) {
    gLiveTutorial = live;
    return true;
}

bool BoardServices::SetAdverts(LiveAdverts live) {
    gLiveAdverts = live;
    return true;
}

bool BoardServices::SetAnalytics(LiveAnalytics live) {
    gLiveAnalytics = live;
    return true;
}

bool BoardServices::SetInterstitial(const bool* showing, Signal<>* aboutToShow) {
    gInterShowing = showing;
    gInterAboutToShow = aboutToShow;
    return true;
}

BoardTutorial* BoardServices::Tutorial() {
    return gLiveTutorial ? gLiveTutorial() : nullptr;
}

bool BoardServices::HasTutorial() {
    return Tutorial() != nullptr;
}

int BoardServices::TutorialStep() {
    if (BoardTutorial* t = Tutorial()) return t->Step();
    // Large enough that a test such as step >= 5 passes for whatever step is asked about.
    return INT_MAX;
}

void BoardServices::CompleteTutorialStep(int step) {
    if (BoardTutorial* t = Tutorial()) t->TutorialIsCompleted(step);
}

bool BoardServices::IsTutorialCompleted() {
    if (BoardTutorial* t = Tutorial()) return t->IsDone();
    return true;
}

bool BoardServices::IsRaceTutorialReadyToShow() {
    if (BoardTutorial* t = Tutorial()) return t->IsRaceTutorialWaiting();
    return false;
}

void BoardServices::ShowRaceTutorial() {
    if (BoardTutorial* t = Tutorial()) t->ShowRaceTutorial();
}

void BoardServices::CompleteRaceTutorial() {
    if (BoardTutorial* t = Tutorial()) t->OnRaceTutorialCompleted();
}

bool BoardServices::IsRaceTutorialCompleted() {
    static KeyLookup lookup;
    return TutorialProgress::kIsRaceTutorialCompleted.Get(lookup);
}

bool BoardServices::IsRewardedAdAvailable() {
    if (BoardAdverts* a = Adverts()) return a->IsRewardedAdAvailable();
    return false;
}

void BoardServices::ShowRewardedAd(std::function<void(bool)> onRewarded) {
    // Without a facade the callback is dropped and receives neither true nor false, so callers
    // must not count on an answer.
    if (BoardAdverts* a = Adverts()) a->ShowRewardedAd(std::move(onRewarded));
}

void BoardServices::ShowBanner() {
    if (BoardAdverts* a = Adverts()) a->ShowBanner();
}

bool BoardServices::IsInterShowing() {
    return gInterShowing && *gInterShowing;
}

SignalConnection BoardServices::ConnectInterShowing(std::function<void()> handler) {
    // The empty connection stays empty: a signal registered afterwards does not pick up this
    // handler.
    if (!gInterAboutToShow) return {};
    return gInterAboutToShow->Connect(std::move(handler));
}

void BoardServices::ReportUnlockingMergeBlock(int queueIndex) {
    if (BoardAnalytics* f = Analytics()) f->OnUnlockingMergeBlock(queueIndex);
}

void BoardServices::ReportUnlockingNewPart(int level, types category) {
    // The category travels as its enumerator's number, so reordering the enum would change what
    // the events report.
    if (BoardAnalytics* f = Analytics()) f->OnUnlockingNewPart(level, static_cast<int>(category));
}

}  // namespace bt
