// The board controller on the real merge scene: the spawn bag, the free-cell search, the unlock
// queue and the tutorial's hint queries.

#include <map>

#include "merge/MergeSceneFixture.h"

namespace bt::test {
namespace {

using BoardTest = MergeSceneTest;

// The order of the nine draws may vary, but a fresh bag holds 4 + 3 + 2 = 9 parts, so nine spawns
// must empty it exactly and the totals per kind are fixed.
TEST_F(BoardTest, AFreshBagDealsFourCapsThreeTreadmillsTwoDumbbellsThenAnyKind) {
    std::map<types, int> dealt;
    for (int i = 0; i < 9; ++i) {
        // Unlock room as needed: the scene opens four cells.
        if (!board().CanSpawnObject()) {
            GridPointData* next = board().CurrentUnlockingGridPointData();
            // Opens the cell directly, without a press or a price. The queue index is moved on by
            // hand as well, so that the next time the board is full a further cell opens.
            next->SetIsLockedInternal(false);
            board().SetCurrentGrindPointUnlockingQueueIndex(
                board().CurrentGrindPointUnlockingQueueIndex() + 1);
        }
        ASSERT_TRUE(board().SpawnRandomParts());
        Wait(0.6f);
    }
    for (GridPointData* c : board().AllCells()) {
        if (c->isOccupied()) {
            ++dealt[c->StoredType()];
            EXPECT_EQ(c->StoredLevel(), board().PartsToSpawnIndex());
        }
    }
    EXPECT_EQ(dealt[types::CAP], 4);
    EXPECT_EQ(dealt[types::TREDMILL], 3);
    EXPECT_EQ(dealt[types::DUMBBELL], 2);
    EXPECT_EQ(board().FramePartsForRace(), 0);
    EXPECT_EQ(board().EnginePartsForRace(), 0);
    EXPECT_EQ(board().WheelPartsForRace(), 0);

    // An empty bag draws every kind; the counts go below zero.
    board().SetCurrentGrindPointUnlockingQueueIndex(0);
    std::map<types, int> later;
    // With the bag at zero, 60 more draws share out 60 counts below zero, about 20 a kind. The
    // bounds further down need only six draws of each, which leaves wide room for chance.
    for (int i = 0; i < 60; ++i) {
        for (GridPointData* c : board().AllCells()) c->SetIsLockedInternal(false);
        GridPointData* any = nullptr;
        // The loop has no break, so this ends on the last occupied cell in board order.
        for (GridPointData* c : board().AllCells()) {
            if (c->isOccupied()) any = c;
        }
        if (!board().CanSpawnObject() && any) {
            world.Destroy(&any->characterPlacedHere->sceneObject());
            any->SetIsOccupied(false);
        }
        ASSERT_TRUE(board().SpawnRandomParts());
    }
    EXPECT_LT(board().FramePartsForRace(), -5);
    EXPECT_LT(board().EnginePartsForRace(), -5);
    EXPECT_LT(board().WheelPartsForRace(), -5);
}

// Put fills the four open cells without drawing from the bag, so 4, 3 and 2 are still the fresh
// counts. A refused spawn must not take a part out first.
TEST_F(BoardTest, AFullBoardSpawnsNothingAndKeepsTheBag) {
    for (int c = 0; c < 4; ++c) Put(0, c, types::CAP, 0);
    EXPECT_FALSE(board().CanSpawnObject());
    EXPECT_FALSE(board().SpawnRandomParts());
    EXPECT_EQ(board().FramePartsForRace(), 4);
    EXPECT_EQ(board().EnginePartsForRace(), 3);
    EXPECT_EQ(board().WheelPartsForRace(), 2);
}

// The held part's cell is stored as free, so the occupied flag alone would offer it. The search
// must also look at isFoodInHand, or a new part could land in the cell the held one returns to.
TEST_F(BoardTest, TheHeldPartsCellIsNeverChosenForANewPart) {
    for (int c = 1; c < 4; ++c) Put(0, c, types::CAP, 0);
    Put(0, 0, types::TREDMILL, 2);
    Drag(cell(0, 0).sceneObject(), cell(0, 1).sceneObject(), /*release=*/false);
    EXPECT_FALSE(cell(0, 0).isOccupied());  // stored free while held
    EXPECT_TRUE(cell(0, 0).isFoodInHand);
    EXPECT_FALSE(board().CanSpawnObject());
    EXPECT_FALSE(board().SpawnRandomParts());
}

TEST_F(BoardTest, TheUnlockQueueEndsOnItsLastCell) {
    const auto& queue = board().allGrindPointUnlockingQueue;
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(board().CurrentUnlockingGridPointData(), queue.front().Get());
    // The last valid index is size - 1, so this lies four past it. The getter must stop at the
    // last cell and not read beyond the queue.
    board().SetCurrentGrindPointUnlockingQueueIndex(static_cast<int>(queue.size()) + 3);
    EXPECT_EQ(board().CurrentUnlockingGridPointData(), queue.back().Get());
}

TEST_F(BoardTest, HintsFindTheFirstEqualPairAndTheHighestPart) {
    for (int r = 0; r < 3; ++r) {
        for (GridPointData* c : board().AllCells()) {
            if (c->rowIndex == r) c->SetIsLockedInternal(false);
        }
    }
    Put(0, 0, types::CAP, 1);
    Put(0, 1, types::DUMBBELL, 4);
    Put(1, 2, types::TREDMILL, 6);
    Put(2, 0, types::DUMBBELL, 4);
    GridPointData* p0 = nullptr;
    GridPointData* p1 = nullptr;
    // The two level 4 dumbbells are the only equal pair, and they come back in board order, row 0
    // before row 2.
    ASSERT_TRUE(board().IsMergePossible(p0, p1));
    EXPECT_EQ(p0, &cell(0, 1));
    EXPECT_EQ(p1, &cell(2, 0));

    GridPointData* best = nullptr;
    ASSERT_TRUE(board().IsPlacingPossible(best, &loadout()));
    EXPECT_EQ(best, &cell(1, 2));
    // Treadmill 6 no longer beats the fitted 8, so it drops out and level 4 is the best left. Two
    // dumbbells have that level, and the earlier cell wins the tie.
    loadout().SetTreadMillsPartToIndex(8);  // nothing on the board reaches the fitted treadmill
    ASSERT_TRUE(board().IsPlacingPossible(best, &loadout()));
    EXPECT_EQ(best, &cell(0, 1));
}

TEST_F(BoardTest, ARestartShowsTheSamePartsInTheSameCells) {
    Put(0, 0, types::CAP, 3);
    Put(0, 2, types::DUMBBELL, 7);
    world.OpenScene("Merge");
    Step(3);
    EXPECT_EQ(Stored(0, 0), "Cap 3");
    EXPECT_EQ(Stored(0, 1), "free");
    EXPECT_EQ(Stored(0, 2), "DumbBell 7");
    // Exactly one live part of each shows that the old scene's parts are gone and that no record
    // was restored twice.
    EXPECT_EQ(LiveParts(types::CAP, 3), 1);
    EXPECT_EQ(LiveParts(types::DUMBBELL, 7), 1);
    ASSERT_NE(cell(0, 2).characterPlacedHere.Get(), nullptr);
    EXPECT_EQ(cell(0, 2).characterPlacedHere->characterLevelNumber, 7);
}

}  // namespace
}  // namespace bt::test
