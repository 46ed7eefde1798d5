// The turn loop end to end on a fight built in code: who may slap when, damage through the
// animation event, the opponent's scheduled slap, knockouts, cameras and result windows.

#include <cmath>
#include <set>
#include <utility>

#include "fight/FightFixture.h"

namespace bt::test {
namespace {

class SlapTurnManagerTest : public FightWorldTest {
  protected:
    void Build(int playerPower, int playerHealth, int aiPower, int aiHealth) {
        SetStats(playerPower, playerHealth, aiPower, aiHealth);
        rig = std::make_unique<FightRig>(world);
    }
    // Runs until the condition holds; false after `limit` seconds.
    bool RunUntil(const std::function<bool()>& condition, double limit) {
        for (double t = 0; t < limit; t += kFrame) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    std::unique_ptr<FightRig> rig;
};

TEST_F(SlapTurnManagerTest, FirstSlapOnlyOnceTheBarHasGrownThenTheOpponentAnswers) {
    Build(40, 200, 30, 200);
    Step(2);  // 0.25 s: the bar is still growing
    EXPECT_TRUE(rig->turns->playerCamera->liveSelf());
    EXPECT_FALSE(rig->turns->aiCamera->liveSelf());
    // Only the bar of the fighter whose turn it is shows.
    auto barsShown = [&] {
        return std::pair{rig->player.bar->sceneObject().liveSelf(),
                         rig->ai.bar->sceneObject().liveSelf()};
    };
    EXPECT_EQ(barsShown(), std::pair(true, false));
    Release();  // released at 0.5 s, before the grow tween completes
    EXPECT_TRUE(rig->player.slap->isMyTurn);
    EXPECT_FLOAT_EQ(rig->ai.health->currentHealth, 200);

    Run(0.5);
    ASSERT_TRUE(rig->player.slap->allowSlap);
    Release();
    EXPECT_FALSE(rig->player.slap->isMyTurn);
    const float factor = rig->player.bar->currentTForPower;
    EXPECT_EQ(rig->player.bar->hitPowerText->text,
              std::to_string(static_cast<int>(std::floor(40 * factor))));
    // The hand lands 0.4 s into the slap clip: only then does the opponent lose health.
    ASSERT_TRUE(RunUntil([&] { return rig->ai.health->currentHealth < 200; }, 1));
    EXPECT_FLOAT_EQ(rig->ai.health->currentHealth, 200 - factor * 40);
    EXPECT_EQ(rig->ai.ui->damageHealthText->text,
              "-" + std::to_string(static_cast<int>(std::floor(factor * 40))));
    EXPECT_TRUE(log.Contains("Player Hit the Ai"));
    EXPECT_FALSE(rig->turns->isPlayerTurn);
    EXPECT_TRUE(rig->ai.slap->isMyTurn);

    // Cameras follow 2.5 s later; the opponent slaps by itself 5 s after its turn began.
    Run(2.5);
    EXPECT_FALSE(rig->turns->playerCamera->liveSelf());
    EXPECT_TRUE(rig->turns->aiCamera->liveSelf());
    EXPECT_EQ(barsShown(), std::pair(false, true));
    EXPECT_EQ(rig->ai.bar->transform().relativeScale, rig->ai.bar->_localScale);
    Run(2.25);
    EXPECT_FLOAT_EQ(rig->player.health->currentHealth, 200);
    ASSERT_TRUE(RunUntil([&] { return rig->player.health->currentHealth < 200; }, 1.5));
    const float aiFactor = rig->ai.bar->currentTForPower;
    EXPECT_FLOAT_EQ(rig->player.health->currentHealth, 200 - aiFactor * 30);
    EXPECT_TRUE(rig->turns->isPlayerTurn);

    // The player's bar comes back 3 s later and is ready 0.5 s after that.
    Run(2.75);
    EXPECT_EQ(barsShown(), std::pair(true, false));
    Run(0.5);
    EXPECT_FALSE(rig->player.slap->allowSlap);
    Run(0.5);
    EXPECT_TRUE(rig->player.slap->allowSlap);
}

TEST_F(SlapTurnManagerTest, KnockoutByThePlayerShowsTheWinWindowAndRagdollsTheOpponent) {
    Build(100, 100, 10, 40);  // any factor (at least 0.5) knocks out
    Run(1);
    Release();
    ASSERT_TRUE(RunUntil([&] { return !rig->ai.slap->IsAlive(); }, 1));
    EXPECT_FLOAT_EQ(rig->ai.health->currentHealth, 0);
    EXPECT_EQ(rig->ai.ui->currentHealthText->text, "0");
    EXPECT_FALSE(rig->ai.body->isKinematic);
    EXPECT_FALSE(rig->ai.animator->enabled());
    EXPECT_TRUE(rig->turns->isPlayerTurn);  // not flipped by the knockout
    Step();
    EXPECT_TRUE(rig->player.animator->IsInState("Win"));
    EXPECT_FALSE(rig->progress->levelCompleteUI->liveSelf());
    Run(1.5);
    EXPECT_TRUE(rig->progress->levelCompleteUI->liveSelf());
    EXPECT_FALSE(rig->progress->levelFailUI->liveSelf());
    EXPECT_FALSE(rig->player.bar->sceneObject().liveSelf()) << "the spent bar goes with the result";
    EXPECT_FALSE(rig->progress->sceneObject().liveSelf());
    EXPECT_TRUE(rig->turns->winPlayerCamera->liveSelf());
    EXPECT_FALSE(rig->turns->winAiCamera->liveSelf());
    EXPECT_FALSE(rig->turns->playerCamera->liveSelf());
    EXPECT_FALSE(rig->turns->aiCamera->liveSelf());
    // The loop is over: no opponent turn was handed out.
    EXPECT_FALSE(rig->ai.slap->isMyTurn);
    Run(6);
    EXPECT_FLOAT_EQ(rig->player.health->currentHealth, 100);
}

TEST_F(SlapTurnManagerTest, KnockoutByTheOpponentShowsTheLossWindow) {
    Build(10, 20, 100, 1000);
    Run(1);
    Release();
    Run(9);  // the opponent slaps 5 s after the player's slap lands; the window 1.5 s later
    EXPECT_FALSE(rig->player.slap->IsAlive());
    EXPECT_FALSE(rig->player.body->isKinematic);
    EXPECT_FALSE(rig->turns->isPlayerTurn);
    EXPECT_TRUE(rig->progress->levelFailUI->liveSelf());
    EXPECT_FALSE(rig->progress->levelCompleteUI->liveSelf());
    EXPECT_TRUE(rig->turns->winAiCamera->liveSelf());
    EXPECT_FALSE(rig->turns->winPlayerCamera->liveSelf());
    EXPECT_EQ(rig->player.ui->damageHealthText->text.substr(0, 1), "-");
    EXPECT_FLOAT_EQ(rig->player.ui->firstSlider->value, 0);
    EXPECT_FLOAT_EQ(rig->player.ui->secondSlider->value, 0);
}

TEST_F(SlapTurnManagerTest, OpponentWithoutHealthFallsToTheFirstSlap) {
    Build(10, 100, 10, 0);
    Run(1);
    Release();
    Run(1);
    EXPECT_FALSE(rig->ai.slap->IsAlive());
    Run(1.5);
    EXPECT_TRUE(rig->progress->levelCompleteUI->liveSelf());
}

TEST_F(SlapTurnManagerTest, RagdollBodiesFollowTheAnimationUntilTheKnockout) {
    Build(10, 100, 10, 100);
    rig->player.body->isKinematic = false;
    Step();
    EXPECT_TRUE(rig->player.body->isKinematic);
    EXPECT_TRUE(rig->player.animator->enabled());
    rig->player.die->forceVector = {0, 0, -3};
    rig->player.die->TriggerDieEffect();
    EXPECT_FALSE(rig->player.body->isKinematic);
    EXPECT_FALSE(rig->player.animator->enabled());
}

TEST_F(SlapTurnManagerTest, SlapParametersFollowTheBar) {
    Build(10, 100, 10, 100);
    Step();
    CharacterSlapController* slap = rig->player.slap;
    slap->maxSlapAnimations = 4;
    slap->maxReactionAnimations = 3;
    slap->powerLevel = 0.5f;
    struct Case {
        float power, animation, good, intensity, reaction;
    };
    for (const Case& c : {Case{0.75f, 0.5f, 1, 1, 1}, Case{0.7499f, 0.4998f, 0, 0, 1},
                          Case{1, 1, 1, 2, 3}, Case{0.5f, 0, 0, 0, 0}}) {
        rig->player.bar->currentTForPower = c.power;
        rig->player.bar->currentTForAnimation = c.animation;
        slap->SetTurn(rig->player.bar, rig->turns);
        slap->SlapTheAi();
        SCOPED_TRACE(c.power);
        EXPECT_EQ(rig->player.animator->GetFloat("GoodSlapLevel"), c.good);
        EXPECT_EQ(rig->player.animator->GetFloat("SlapIntensity"), c.intensity);
        EXPECT_EQ(rig->player.animator->GetFloat("ReactionAfterHitLevel"), c.reaction);
        EXPECT_FALSE(slap->isMyTurn);
    }
}

TEST_F(SlapTurnManagerTest, VictoryAnimationCoversAllTwelve) {
    Build(10, 100, 10, 100);
    Step();
    std::set<float> seen;
    for (int i = 0; i < 600; ++i) {
        rig->player.slap->PlayCharacterWinAnimation();
        seen.insert(rig->player.animator->GetFloat("WinAnimationLevel"));
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 11);
}

}  // namespace
}  // namespace bt::test
