// The fight's displays: health numbers and bars, damage texts, level number and rewards.

#include "fight/FightFixture.h"
#include "foundation/Utilities.h"

namespace bt::test {
namespace {

class CharacterUIStatControllerTest : public FightWorldTest {
  protected:
    // Gives the two bars different timings: the first starts at once and takes 0.5 s, the second
    // waits 0.5 s and then takes 1 s. A hit has therefore settled on both after 1.5 s.
    void SetUp() override {
        FightWorldTest::SetUp();
        rig = std::make_unique<FightRig>(world);
        ui = rig->player.ui;
        ui->firstSliderTime = 0.5f;
        ui->firstSliderTimeDelay = 0;
        ui->secondSliderTime = 1;
        ui->secondSliderTimeDelay = 0.5f;
    }
    std::unique_ptr<FightRig> rig;
    CharacterUIStatController* ui = nullptr;
};

TEST_F(CharacterUIStatControllerTest, HitShowsHealthDamageAndRunsTheBarsApart) {
    ui->SetHealthValue(120.7f);
    EXPECT_EQ(ui->currentHealthText->text, "120");
    // The arguments are the health left and the damage done. The bars aim for the share of the
    // start health, here 60.35 / 120.7 = 0.5, while the texts drop the fraction.
    ui->DecreaseHealth(60.35f, 60.35f);
    EXPECT_EQ(ui->currentHealthText->text, "60");
    EXPECT_EQ(ui->damageHealthText->text, "-60");
    EXPECT_TRUE(ui->damageHealthText->sceneObject().liveSelf());
    Run(0.375);
    EXPECT_GT(ui->firstSlider->value, 0.5f);
    EXPECT_LT(ui->firstSlider->value, 1.0f);
    EXPECT_FLOAT_EQ(ui->secondSlider->value, 1);  // still waiting out its delay
    Run(0.25);
    EXPECT_FLOAT_EQ(ui->firstSlider->value, 0.5f);
    // Now 1.625 s after the hit, past the 1.5 s at which the second bar arrives.
    Run(1);
    EXPECT_FLOAT_EQ(ui->secondSlider->value, 0.5f);
}

TEST_F(CharacterUIStatControllerTest, OverkillAndTinyHits) {
    ui->SetHealthValue(30);
    // The damage text shows the whole hit, even though only 30 health was there to lose.
    ui->DecreaseHealth(0, 45.9f);
    EXPECT_EQ(ui->currentHealthText->text, "0");
    EXPECT_EQ(ui->damageHealthText->text, "-45");
    Run(2);
    EXPECT_FLOAT_EQ(ui->firstSlider->value, 0);
    EXPECT_FLOAT_EQ(ui->secondSlider->value, 0);
    ui->DecreaseHealth(0, 0.4f);
    EXPECT_EQ(ui->damageHealthText->text, "-0");
    ui->SetHealthValue(0);  // no start health: the bars go to 0 rather than dividing by it
    ui->DecreaseHealth(0, 1);
    Run(2);
    EXPECT_FLOAT_EQ(ui->firstSlider->value, 0);
}

TEST_F(CharacterUIStatControllerTest, ProgressShowsLevelAndRewardsOfThePartPrice) {
    SaveStore::SetInt("NumberOfRacesUserHasCompleted", 1);
    // The rig leaves these three texts unset, so they are attached before the first Step, which
    // fills them.
    rig->progress->levelNo = world.CreateObject("Level")->AttachComponent<Text>();
    rig->progress->levelCompleteUIRewardText =
        world.CreateObject("WinReward")->AttachComponent<Text>();
    rig->progress->levelFailUIRewardText =
        world.CreateObject("LossReward")->AttachComponent<Text>();
    Step();
    EXPECT_EQ(rig->progress->levelNo->text, "LEVEL 1");
    EXPECT_EQ(rig->progress->levelCompleteUIRewardText->text, "Reward: $175");
    EXPECT_EQ(rig->progress->levelFailUIRewardText->text, "Reward: $17");
    // The rig creates both windows without hiding them, so this checks that the first step has
    // done it.
    EXPECT_FALSE(rig->progress->levelCompleteUI->liveSelf());
    EXPECT_FALSE(rig->progress->levelFailUI->liveSelf());
}

}  // namespace
}  // namespace bt::test
