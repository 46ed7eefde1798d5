// The character's loadout on the real merge scene: the fitting table, its display and tier, the
// spawn level it sets, and the body and animation that follow it.

#include "loadout/BoyAnimationController.h"
#include "loadout/SetPlayerBodyBlendShapesBasedOnUpgrade.h"
#include "merge/MergeSceneFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ui/Text.h"
#include "platform/visual/BlendShapeMesh.h"
#include "platform/visual/ParticleSystem.h"

namespace bt::test {
namespace {

// Fits parts to the character and checks what follows from it: the slot, the cell the part came
// from, the displays, the tier text, the spawn level, the body shape and the animation flags. The
// table cases and the cap test drag a part from a board cell onto the character, the full path of
// a player's move. Other tests set slots directly and then call UpdateUI, or step the world, to
// let the change take effect. In slots and in the table -1 means empty, and levels count from 0.
// The animation test builds a small world of its own instead of using the merge scene.
struct FitCase {
    const char* name;
    types type;
    int fitted;  // -1: empty
    int dropped;
    int expected;  // the slot afterwards
    int returned;  // level flying back to the dropped part's cell, -1 for none
};

// Makes a failing case print its name instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

using LoadoutTest = MergeSceneTest;

// MergeSceneTest already is a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class LoadoutFitTest : public MergeSceneTest, public ::testing::WithParamInterface<FitCase> {};

// Fills the slot without a drag, so a case can start from any level, and -1 leaves it empty. A
// type without a case here would change nothing.
void SetFitted(IdleCarConfigureController& l, types type, int level) {
    switch (type) {
        case types::CAP:
            l.SetCapPartToIndex(level);
            break;
        case types::DUMBBELL:
            l.SetDumbBellsPartToIndex(level);
            break;
        case types::TREDMILL:
            l.SetTreadMillsPartToIndex(level);
            break;
    }
}

// Any type other than CAP or DUMBBELL gets the treadmill list. The reference points into the
// loadout and is valid only as long as it is.
const std::vector<Ref<SceneObject>>& Displays(IdleCarConfigureController& l, types type) {
    return type == types::CAP        ? l.allCaps
           : type == types::DUMBBELL ? l.allDumbBells
                                     : l.allTreadMills;
}

TEST_P(LoadoutFitTest, FollowsTheTable) {
    const FitCase& c = GetParam();
    SetFitted(loadout(), c.type, c.fitted);
    Put(0, 1, c.type, c.dropped);
    Drag(cell(0, 1).sceneObject(), character());
    EXPECT_EQ(loadout().FittedLevel(c.type), c.expected);
    // With nothing returned the part is used up and its cell is free; otherwise the cell holds the
    // old part, stored as category name, space and level.
    if (c.returned < 0) {
        EXPECT_EQ(Stored(0, 1), "free");
    } else {
        EXPECT_EQ(Stored(0, 1),
                  std::string(CategoryName(c.type)) + " " + std::to_string(c.returned));
    }
    // Slot and cell are checked right after the drop, but the displays and the remaining parts
    // only after this pause.
    Wait(0.7f);
    const auto& displays = Displays(loadout(), c.type);
    for (size_t i = 0; i < displays.size(); ++i) {
        // Exactly one display may be on, the one at the slot's level; this also catches an old
        // display that was left showing.
        EXPECT_EQ(displays[i]->liveSelf(), static_cast<int>(i) == c.expected) << i;
    }
    // The dragged part must be gone. One of its level may remain only if the returned part has
    // that same level; in the rows below 4 comes back against 6 and 1, so the count is 0.
    EXPECT_EQ(LiveParts(c.type, c.dropped), c.returned == c.dropped ? 1 : 0);
}

// An empty slot takes any level. An equal level merges, 4 and 4 giving 5, except at the last cap,
// 17, where the part is used up without a gain. A different level replaces the fitted one, even
// when it is lower, and the old part goes back to the cell.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadoutFitTest,
    ::testing::Values(FitCase{"EmptyCapTakesTheDropped", types::CAP, -1, 2, 2, -1},
                      FitCase{"EqualDumbbellRaises", types::DUMBBELL, 4, 4, 5, -1},
                      FitCase{"HigherTreadmillReplaces", types::TREDMILL, 4, 6, 6, 4},
                      FitCase{"LowerTreadmillReplaces", types::TREDMILL, 4, 1, 1, 4},
                      FitCase{"LastCapStaysAndUsesThePartUp", types::CAP, 17, 17, 17, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadoutTest, AFittedCapHidesTheInitialCapAndShowsItsTier) {
    IdleCarConfigureController& l = loadout();
    // The tier shown is the cap's index plus one: an empty slot (-1) reads TIER0 and index 2 reads
    // TIER3. The last cap, 17, reads MAX instead of TIER18.
    EXPECT_EQ(l.bodyTierText->text, "TIER0");
    EXPECT_TRUE(l.initialCap->liveSelf());
    EXPECT_TRUE(l.pushDriver->liveSelf());
    Put(0, 0, types::CAP, 2);
    Drag(cell(0, 0).sceneObject(), character());
    EXPECT_EQ(l.CapPartToIndex(), 2);
    EXPECT_EQ(l.bodyTierText->text, "TIER3");
    EXPECT_FALSE(l.initialCap->liveSelf());
    EXPECT_FALSE(l.pushDriver->liveSelf());
    EXPECT_TRUE(l.carDriver->liveSelf());
    EXPECT_TRUE(l.capUpdateParticles->isPlaying());
    EXPECT_EQ(l.bodyText->color, l.levelMidColor);
    l.SetCapPartToIndex(17);
    // The setter alone is followed by an explicit refresh here; after the drag above, the text was
    // already up to date.
    l.UpdateUI();
    EXPECT_EQ(l.bodyTierText->text, "MAX");
    EXPECT_EQ(l.bodyTierText->color, l.levelMaxColor);
}

TEST_F(LoadoutTest, TheSpawnLevelFollowsTheLoadout) {
    IdleCarConfigureController& l = loadout();
    // A starting level that the untouched case can be recognised by.
    board().SetPartsToSpawnIndex(3);
    l.SetCapPartToIndex(1);
    l.UpdateUI();
    EXPECT_EQ(board().PartsToSpawnIndex(), 3);  // no condition holds: kept
    struct Step {
        int cap, dumbBell, treadMill, spawn;
    };
    // Starting from 2, 2, 2, raising one slot moves the spawn level: cap 6 gives 2, dumbbell 8
    // gives 3, treadmill 10 gives 4. The board is not reset between rows, so their order matters:
    // the last row starts from the 4 that the row before it left.
    for (Step s : {Step{2, 2, 2, 1}, Step{6, 2, 2, 2}, Step{2, 8, 2, 3}, Step{2, 2, 10, 4},
                   Step{0, 10, 2, 4}}) {
        l.SetCapPartToIndex(s.cap);
        l.SetDumbBellsPartToIndex(s.dumbBell);
        l.SetTreadMillsPartToIndex(s.treadMill);
        // Called once after all three setters, so the level is worked out from the whole
        // combination and not from a half-changed one.
        l.UpdateUI();
        EXPECT_EQ(board().PartsToSpawnIndex(), s.spawn)
            << s.cap << " " << s.dumbBell << " " << s.treadMill;
    }
    // Bought parts take that level.
    ASSERT_TRUE(board().SpawnRandomParts());
    // The test does not know which cell was filled, so it looks through all of them for a part of
    // level 4, the level set by the last row.
    bool found = false;
    for (GridPointData* c : board().AllCells())
        found = found || (c->isOccupied() && c->StoredLevel() == 4);
    EXPECT_TRUE(found);
}

TEST_F(LoadoutTest, TheBodyWeightFollowsTheLoadoutAtItsSpeed) {
    auto* body = world.FindFirst<SetPlayerBodyBlendShapesBasedOnUpgrade>();
    ASSERT_NE(body, nullptr);
    BlendShapeMesh* mesh = body->allBody.front().Get();
    // The weight runs against the progress: progress 0 is weight 100 and progress 1 is weight 0.
    EXPECT_FLOAT_EQ(body->currentProgress, 0);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 100);
    // The expected fractions rest on these sizes, 20 + 19 = 39 levels in all. If the scene gains a
    // part, this fails first and points to the cause.
    ASSERT_EQ(loadout().allDumbBells.size(), 20u);
    ASSERT_EQ(loadout().allTreadMills.size(), 19u);
    loadout().SetDumbBellsPartToIndex(4);
    loadout().SetTreadMillsPartToIndex(8);
    Step();
    // Indexes count from 0, so 4 and 8 stand for 5 + 9 = 14 levels out of 39, about 0.36. The
    // progress takes this value in one frame, while the mesh follows at its speed.
    EXPECT_NEAR(body->currentProgress, 14.0f / 39, 1e-5);
    EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 100 - body->speed * kFrame, 1e-3);  // moves, no jump
    Wait(2.0f);
    // After two seconds the weight has arrived at about 64.1 and stopped there, without
    // overshooting.
    EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 100 * (1 - 14.0f / 39), 1e-3);
}

TEST_F(LoadoutTest, ALoadedBodyStartsAtItsTarget) {
    // The last index in both lists: (20 + 19) / 39 = 1. The levels are set before the scene is
    // opened again and have to outlast that.
    loadout().SetDumbBellsPartToIndex(19);
    loadout().SetTreadMillsPartToIndex(18);
    world.OpenScene("Merge");
    // Two frames are too few for a gradual change from 100, so a weight of 0 shows that the new
    // body began at its target.
    Step(2);
    // Looked up after the scene was opened, to get the body that belongs to it.
    auto* body = world.FindFirst<SetPlayerBodyBlendShapesBasedOnUpgrade>();
    EXPECT_FLOAT_EQ(body->currentProgress, 1);
    EXPECT_FLOAT_EQ(body->allBody.front()->GetBlendShapeWeight(0), 0);
}

TEST(BoyAnimation, TheFlagsFollowTheFittedSlots) {
    std::string error;
    // The smallest controller that will do: the two flags under test and a single state to rest
    // in.
    auto controller = AnimatorController::Parse(R"({"parameters": [
        {"name": "startRunning", "type": "bool"}, {"name": "dumbBellEquipped", "type": "bool"}],
        "defaultState": "Idle", "states": [{"name": "Idle", "clip": {"length": 1}}]})",
                                                "BoyTest", error);
    ASSERT_TRUE(controller) << error;
    // Registers the controller under the name that the animator is given below; this has to happen
    // before the first step.
    AnimatorController::Provide("BoyTest", controller);
    World world;
    SceneObject* boy = world.CreateObject("Boy");
    auto* loadout = boy->AttachComponent<IdleCarConfigureController>();
    auto* animator = boy->AttachComponent<Animator>();
    animator->controller = "BoyTest";
    auto* flags = boy->AttachComponent<BoyAnimationController>();
    flags->myAnimator = animator;
    flags->idleCarConfigureController = loadout;
    world.Step(1.0f / 60);
    EXPECT_FALSE(animator->GetBool("startRunning"));
    EXPECT_FALSE(animator->GetBool("dumbBellEquipped"));
    // Index 0 counts as fitted, so a check for "greater than 0" would fail here. Each slot drives
    // its own flag, and the dumbbell flag must stay off.
    loadout->SetTreadMillsPartToIndex(0);
    world.Step(1.0f / 60);
    EXPECT_TRUE(animator->GetBool("startRunning"));
    EXPECT_FALSE(animator->GetBool("dumbBellEquipped"));
    loadout->SetDumbBellsPartToIndex(3);
    world.Step(1.0f / 60);
    EXPECT_TRUE(animator->GetBool("dumbBellEquipped"));
}

}  // namespace
}  // namespace bt::test
