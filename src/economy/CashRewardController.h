#pragma once
// The offline reward: records when the player leaves (pause, focus loss, quit) and, when the
// game starts again after more than `giveAfterMinutes` away, offers the base income for the
// time away times 1.5, or twice that after a rewarded advert. One copy per run survives scene
// loads; a copy a reloaded scene brings along removes itself.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/store/SavedValue.h"

namespace bt {

class Button;
class Text;

class CashRewardController : public Component {
  public:
    static inline Ref<CashRewardController> instance;  // the single surviving copy

    // When the player last left the game (local time).
    static constexpr SavedFixedDate kQuiteTime{"QuiteTime"};
    // Written with every save after this start's offer: the time of leaving after a kill.
    static constexpr SavedFixedDate kLastCommitTime{"LastCommitTime"};
    // An offer stays in the save until it is claimed, and a claim until it is paid: whatever
    // ends the game, the next start offers the one or pays the other. Each changes in the
    // frame that also moves the cash, so it reaches the file in the same commit. 0: none.
    static constexpr SavedAmount kKeptOffer{"OfflineRewardOffer", 0};
    static constexpr SavedAmount kClaim{"OfflineRewardClaim", 0};
    static constexpr double kRewardPerSecondFactor = 1.5;
    static constexpr float kClaimDelay = 0.4f;  // after the advert closes

    // --- scene-file fields
    float giveAfterMinutes = 5;
    Ref<Text> rewardCashText;
    Ref<Button> claim2XButton;
    Ref<Button> claimButton;  // the popup's close control, which takes the plain amount

    // --- runtime
    double rewardCashTextAmount = 0;  // the offered amount (1x), fixed when offered

    // --- persisted
    [[nodiscard]] static double MinimumRevenue();  // owned by the income generator
    [[nodiscard]] static std::string QuiteTime();  // "MM/dd/yyyy HH:mm:ss", local time
    static void SetQuiteTime(const std::string& value);
    static void RecordQuiteTime();  // now, in the fixed pattern

    // --- controls
    void OnClickCloseBtn();
    void OnClick2XBtn();
    void GiveReward();
    void GiveReward2X();

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

  private:
    [[nodiscard]] SceneObject* Popup();
    void Offer();
    void PayKeptClaim();  // a claim the last start began but did not pay
    void StartClaim(double amount);
    void Pay(double amount);
    [[nodiscard]] double Doubled(bool twice) const;  // the offer, twice over when TWICE

    bool duplicate_ = false;  // a later copy, already on its way out
    // From a CLAIM press or the advert's answer until the popup hides, neither button acts:
    // one offer is paid once, whatever is pressed meanwhile.
    bool claiming_ = false;
    bool paid_ = false;
};

}  // namespace bt
