#include "economy/CashRewardController.h"

#include <algorithm>
#include <limits>

#include "economy/IdleMoneyGenerator.h"
#include "foundation/BoardServices.h"
#include "foundation/Utilities.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt {

// --- persisted

double CashRewardController::MinimumRevenue() {
    return IdleMoneyGenerator::kMinimumRevenue.Get();
}
std::string CashRewardController::QuiteTime() {
    return kQuiteTime.Get();
}
void CashRewardController::SetQuiteTime(const std::string& value) {
    kQuiteTime.Set(value);
}
void CashRewardController::RecordQuiteTime() {
    kQuiteTime.SetTime(Clock::Now());
}

// --- lifecycle

void CashRewardController::Awake() {
    if (CashRewardController* first = instance.Get(); first && first != this) {
        duplicate_ = true;
        world().Destroy(&sceneObject());
        return;
    }
    instance = this;
    world().KeepAcrossScenes(&sceneObject());
}

void CashRewardController::Start() {
    if (duplicate_) return;
    Offer();
    // From here on the save knows when it was last written, however the game ends.
    kLastCommitTime.StampEveryCommit(&Clock::Now);
}

SceneObject* CashRewardController::Popup() {
    auto& children = transform().children();
    if (children.empty() || !children.front()) return nullptr;
    return &children.front()->sceneObject();
}

void CashRewardController::PayKeptClaim() {
    double claim = kClaim.Get();
    if (!(claim > 0)) return;
    kClaim.Set(0);
    Log::Info("CashRewardController: paying the offline reward claimed before the game ended");
    if (IdleMoneyGenerator* generator = IdleMoneyGenerator::Instance.Get())
        generator->ShowDollarGainedFromIdleWait(claim);
}

void CashRewardController::Offer() {
    PayKeptClaim();
    if (BoardServices::HasTutorial() && !BoardServices::IsTutorialCompleted()) return;
    SceneObject* popup = Popup();
    const double kept = kKeptOffer.Get();
    std::string stored = QuiteTime();
    std::optional<DateTime> left = FixedDateEntry::Parse(stored);
    // A game that was killed never wrote its time of leaving: its last save is the later one.
    if (auto committed = kLastCommitTime.Time()) {
        if (!left || *committed - *left > 0) left = committed;
    }
    double earned = 0;
    if (!left) {
        // A lost or damaged time cannot be measured against: nothing for this time away.
        const std::string key(kQuiteTime.Key());
        if (kQuiteTime.Stored())
            Log::Warning("CashRewardController: \"" + key + "\" '" + stored +
                         "' is not a readable time; no offline reward");
        else
            Log::Warning("CashRewardController: no \"" + key + "\" stored; no offline reward");
    } else {
        // Measured at the stored time's resolution (whole seconds); negative when the clock
        // was set back.
        DateTime now = Clock::Now();
        now = DateTime::FromTicks(now.Ticks() - now.Ticks() % DateTime::kTicksPerSecond);
        double away = now - *left;
        if (away > giveAfterMinutes * 60.0)
            earned = std::min(MinimumRevenue() * away * kRewardPerSecondFactor,
                              std::numeric_limits<double>::max());
    }
    // An offer the last start showed and nobody claimed comes back, with this time's on top.
    if (!(kept + earned > 0)) {
        if (popup) popup->SetLive(false);
        return;
    }
    if (popup) popup->SetLive(true);
    rewardCashTextAmount = Utilities::AddMoney(kept, earned);
    kKeptOffer.Set(rewardCashTextAmount);
    if (Text* text = rewardCashText.Get())
        text->SetText(Utilities::CashFormatter(rewardCashTextAmount, true, "F2"));
}

void CashRewardController::Update() {
    // Follows advert availability every frame, while the plain claim button below is only ever
    // switched off here.
    if (Button* button = claim2XButton.Get())
        button->SetInteractable(!claiming_ && BoardServices::IsRewardedAdAvailable());
    if (Button* button = claimButton.Get(); button && claiming_) button->SetInteractable(false);
}

void CashRewardController::OnAppPause(bool paused) {
    if (paused) RecordQuiteTime();
}

void CashRewardController::OnAppFocus(bool focused) {
    if (!focused) RecordQuiteTime();
}

void CashRewardController::OnAppQuit() {
    RecordQuiteTime();
}

// --- controls

void CashRewardController::OnClickCloseBtn() {
    if (claiming_) return;
    StartClaim(rewardCashTextAmount);
    GiveReward();
}

void CashRewardController::OnClick2XBtn() {
    if (claiming_) return;
    // Until the advert answers nothing is locked: one closed without an answer changes nothing.
    Ref<CashRewardController> self(this);
    BoardServices::ShowRewardedAd([self](bool rewarded) {
        CashRewardController* c = self.Get();
        if (!c || c->claiming_) return;
        c->StartClaim(c->Doubled(rewarded));
        c->CallLater(rewarded ? "GiveReward2X" : "GiveReward", kClaimDelay);
    });
}

void CashRewardController::StartClaim(double amount) {
    // From here the claim is the save's: a game ended before the payment pays it next start.
    if (!claiming_ && !paid_) {
        kClaim.Set(amount);
        kKeptOffer.Set(0);
        SaveStore::CommitAtFrameEnd();
    }
    claiming_ = true;
    for (Button* button : {claimButton.Get(), claim2XButton.Get()}) {
        if (button) button->SetInteractable(false);
    }
}

void CashRewardController::Pay(double amount) {
    if (paid_) return;
    StartClaim(amount);
    paid_ = true;
    // The payment and the end of the claim (and of the offer) land in one commit.
    kClaim.Set(0);
    kKeptOffer.Set(0);
    SaveStore::CommitAtFrameEnd();
    SoundEffects::Play("claim");
    // Everything under the controller goes; the controller itself stays active so that leaving
    // the game is still recorded after a claim (a hidden object hears no pause or quit).
    for (Transform* child : transform().children()) {
        if (child) child->sceneObject().SetLive(false);
    }
    if (IdleMoneyGenerator* generator = IdleMoneyGenerator::Instance.Get())
        generator->ShowDollarGainedFromIdleWait(amount);
}

void CashRewardController::GiveReward() {
    Pay(rewardCashTextAmount);
}
void CashRewardController::GiveReward2X() {
    Pay(Doubled(true));
}
double CashRewardController::Doubled(bool twice) const {
    return twice ? Utilities::AddMoney(rewardCashTextAmount, rewardCashTextAmount)
                 : rewardCashTextAmount;
}

namespace {
// GiveReward and GiveReward2X must stay listed for the delayed calls to find them. QuiteTime has a
// getter only, so it cannot be set through this table.
[[maybe_unused]] const bool kRegistered =
    Reflect<CashRewardController>("CashRewardController")
        .Field("giveAfterMinutes", &CashRewardController::giveAfterMinutes)
        .Field("rewardCashText", &CashRewardController::rewardCashText)
        .Field("claim2XButton", &CashRewardController::claim2XButton)
        .Field("claimButton", &CashRewardController::claimButton)
        .Field("rewardCashTextAmount", &CashRewardController::rewardCashTextAmount)
        .Property("QuiteTime",
                  [](const CashRewardController&) { return CashRewardController::QuiteTime(); })
        .Method("OnClickCloseBtn", &CashRewardController::OnClickCloseBtn)
        .Method("OnClick2XBtn", &CashRewardController::OnClick2XBtn)
        .Method("GiveReward", &CashRewardController::GiveReward)
        .Method("GiveReward2X", &CashRewardController::GiveReward2X)
        .Register();
}  // namespace

}  // namespace bt
