// The select button of a shop window in its three lock states, and buying a car for money.

#include <gtest/gtest.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PresetLockedContent.h"
#include "ui/WindowWithShopLogic.h"

namespace bt {
namespace {

// Builds a shop window by hand, gives it content through RefreshButtonState, and checks the
// holders, texts and select button that result. Content comes either from a car preset, whose
// purchase goes through PlayerProfile, or from a stub with a fixed lock. A click then runs
// whatever listener the last refresh left on the button: it buys while the car is locked by money,
// and reaches OnSelect, counted here, once the content is unlocked.
class CountingShopWindow : public WindowWithShopLogic {
  public:
    int selects = 0;
    void OnSelect() override { ++selects; }
};

// Content whose lock is set by the test and which can never be unlocked through the window, so the
// button's state follows from the two fields alone.
class FixedContent : public LockedContent {
  public:
    LockType lock = LockType::Free;
    bool unlocked = false;
    [[nodiscard]] LockType UnlockType() const override { return lock; }
    [[nodiscard]] int Price() const override { return 0; }
    [[nodiscard]] std::string UnlockTrackName() const override { return "Harbour"; }
    [[nodiscard]] std::string UnlockRegimeCaption() const override { return "Drift"; }
    [[nodiscard]] bool IsUnlocked() const override { return unlocked; }
    [[nodiscard]] bool CanUnlock() const override { return false; }
    bool TryUnlock() override { return false; }
};

class WindowWithShopLogicTest : public ::testing::Test {
  protected:
    // Every reference the tests read is filled here, since the window is built in code and not
    // loaded from a scene.
    void SetUp() override {
        window = world.CreateObject("Shop")->AttachComponent<CountingShopWindow>();
        auto child = [this](const char* name) {
            return world.CreateObject(name, &window->transform());
        };
        window->LockedHolder = child("Locked");
        window->PriceHolder = child("Price");
        window->PriceText = child("PriceText")->AttachComponent<Text>();
        window->CompleteTrackHolder = child("Track");
        window->CompleteTrackText = child("TrackText")->AttachComponent<Text>();
        window->SelectButton = child("Select")->AttachComponent<Button>();
        window->ButtonText = child("Caption")->AttachComponent<Text>();
        window->UnlockedState.ButtonStr = "Select";
        // Both colours have green at 1, so it is red that tells them apart: 0 for unlocked, 1 for
        // the money lock.
        window->UnlockedState.ColorBlock.normalColor = {0, 1, 0, 1};
        window->MoneyLockState.ButtonStr = "Buy";
        window->MoneyLockState.ColorBlock.normalColor = {1, 1, 0, 1};
        window->TrackLockState.ButtonStr = "Locked";
    }

    [[nodiscard]] Button& SelectButton() const { return *window->SelectButton; }
    [[nodiscard]] std::string Caption() const { return window->ButtonText->text; }
    // Looks at the object's own switch only; a hidden parent does not count.
    [[nodiscard]] bool Shown(const Ref<SceneObject>& o) const { return o->liveSelf(); }

    World world;
    CountingShopWindow* window = nullptr;
};

TEST_F(WindowWithShopLogicTest, AffordableCarShowsItsPriceAndBuyingSwitchesToSelect) {
    // 600 covers the price of 500 and leaves 100 after the purchase.
    PlayerProfile::SetMoney(600);
    CarPreset car;
    car.CarName = "Coupe";
    car.Lock = LockType::ByMoney;
    car.Price = 500;
    window->RefreshButtonState(PresetLockedContent::ForCar(car));

    EXPECT_TRUE(Shown(window->LockedHolder));
    EXPECT_TRUE(Shown(window->PriceHolder));
    EXPECT_FALSE(Shown(window->CompleteTrackHolder));
    EXPECT_EQ(window->PriceText->text, "$500");
    EXPECT_EQ(Caption(), "Buy");
    EXPECT_TRUE(SelectButton().IsInteractable());

    // The purchase, the saved ownership and the new look of the button all happen inside this
    // click; no step is run and the test does not refresh the window itself.
    EXPECT_TRUE(SelectButton().Click());
    EXPECT_EQ(PlayerProfile::Money(), 100);
    EXPECT_TRUE(PlayerProfile::IsCarBought("Coupe"));
    EXPECT_EQ(window->selects, 0);  // buying does not select yet
    EXPECT_FALSE(Shown(window->LockedHolder));
    EXPECT_FALSE(Shown(window->PriceHolder));
    EXPECT_EQ(Caption(), "Select");
    EXPECT_EQ(SelectButton().colors.normalColor.g, 1);
    EXPECT_EQ(SelectButton().colors.normalColor.r, 0);
    // The buying listener has been replaced, not joined, by the selecting one; with both in place
    // the next click would try to buy again.
    EXPECT_EQ(SelectButton().ListenerCount(), 1);

    SelectButton().Click();
    EXPECT_EQ(window->selects, 1);
}

TEST_F(WindowWithShopLogicTest, UnaffordableCarCannotBePressed) {
    // One short of the price, the closest case that must still be refused.
    PlayerProfile::SetMoney(499);
    CarPreset car;
    car.CarName = "Coupe";
    car.Lock = LockType::ByMoney;
    car.Price = 500;
    window->RefreshButtonState(PresetLockedContent::ForCar(car));
    // The price stays on show even when the player cannot pay it.
    EXPECT_EQ(window->PriceText->text, "$500");
    EXPECT_FALSE(SelectButton().IsInteractable());
    // A button that is not interactable refuses the click and returns false, so no listener runs
    // and the money stays at 499.
    EXPECT_FALSE(SelectButton().Click());
    EXPECT_EQ(PlayerProfile::Money(), 499);
}

TEST_F(WindowWithShopLogicTest, TrackLockNamesTheTrackAndItsRegime) {
    auto content = std::make_shared<FixedContent>();
    content->lock = LockType::ByTrack;
    window->RefreshButtonState(content);
    EXPECT_TRUE(Shown(window->LockedHolder));
    EXPECT_FALSE(Shown(window->PriceHolder));
    EXPECT_TRUE(Shown(window->CompleteTrackHolder));
    // The text is the track's name, a colon and the regime's caption, both taken from the content.
    EXPECT_EQ(window->CompleteTrackText->text, "Harbour: Drift");
    EXPECT_EQ(Caption(), "Locked");
    EXPECT_FALSE(SelectButton().IsInteractable());
    // A track lock cannot be bought off, so the button is given no listener at all besides being
    // disabled.
    EXPECT_EQ(SelectButton().ListenerCount(), 0);
}

TEST_F(WindowWithShopLogicTest, RefreshingReplacesTheOldListener) {
    auto content = std::make_shared<FixedContent>();
    // Unlocked content takes the select state whatever its lock type says.
    content->unlocked = true;
    window->RefreshButtonState(content);
    // The same content twice: listeners that piled up would make the one click below count two
    // selects.
    window->RefreshButtonState(content);
    EXPECT_EQ(SelectButton().ListenerCount(), 1);
    SelectButton().Click();
    EXPECT_EQ(window->selects, 1);
}

}  // namespace
}  // namespace bt
