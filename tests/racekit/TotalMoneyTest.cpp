// The kit's money label of the car race menus: "$" and the integer, following every change,
// and shown only while a window is stacked over the main menu.

#include <gtest/gtest.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "racekit/TotalMoney.h"
#include "ui/WindowWithShowHideAnimators.h"
#include "ui/WindowsController.h"

namespace bt {
namespace {

class TotalMoneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerProfile::SetMoney(250);
        window = world.CreateObject("Garage")->AttachComponent<WindowWithShowHideAnimators>();
        controller = world.CreateObject("Windows")->AttachComponent<WindowsController>();
        SceneObject* holder = world.CreateObject("Money");
        holder->SetLive(false);  // wired before it wakes, as a scene does
        label = world.CreateObject("Label", &holder->transform())->AttachComponent<Text>();
        money = holder->AttachComponent<TotalMoney>();
        money->TotalMoneyText = label;
        holder->SetLive(true);
        world.Step(0.05f);
    }

    World world;
    WindowWithShowHideAnimators* window = nullptr;
    WindowsController* controller = nullptr;
    Text* label = nullptr;
    TotalMoney* money = nullptr;
};

TEST_F(TotalMoneyTest, ShowsTheKitMoneyAndFollowsChanges) {
    EXPECT_EQ(label->text, "$250");
    PlayerProfile::AddMoney(1250);
    EXPECT_EQ(label->text, "$1500");
}

TEST_F(TotalMoneyTest, HiddenWithoutWindowHistory) {
    EXPECT_FALSE(label->sceneObject().liveSelf());
    controller->OpenWindow(window);
    world.Step(0.05f);
    EXPECT_TRUE(label->sceneObject().liveSelf());
    controller->OnBack(false);
    world.Step(0.05f);
    EXPECT_FALSE(label->sceneObject().liveSelf());
}

TEST_F(TotalMoneyTest, StopsListeningWhenDestroyed) {
    Ref<Text> kept(label);
    world.Destroy(&money->sceneObject());
    world.Step(0.05f);
    PlayerProfile::AddMoney(1);  // must not reach the destroyed label
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace bt
