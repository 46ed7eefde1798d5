// Board cells on the real merge scene: the unlock offer and its price, merging, swapping and the
// locked cell that sends a part home.

#include <algorithm>

#include "economy/BuyManager.h"
#include "economy/RewardedAdverts.h"
#include "merge/MergeSceneFixture.h"
#include "platform/audio/SoundEffects.h"
#include "platform/ui/Text.h"
#include "platform/visual/JiggleBone.h"
#include "services/FBAnalytics.h"

namespace bt {
// Found beside the outcome's own type, so a failing case names its outcome.
void PrintTo(RewardedOutcome outcome, std::ostream* os) {
    *os << RewardedOutcomeName(outcome);
}
}  // namespace bt

namespace bt::test {
namespace {

using CellTest = MergeSceneTest;

void Press(World& world, Vector2 at) {
    InputState& input = world.Service<InputState>();
    input.QueuePointer(true, at);
    world.Step(1.0f / 60);
    input.QueuePointer(false, at);
    world.Step(1.0f / 60);
}

GridPointData& QueueCell(GridController& board, size_t i) {
    return *board.allGrindPointUnlockingQueue[i].Get();
}

TEST_F(CellTest, AFreshBoardOffersOnlyTheFirstQueueCell) {
    Step(2);
    GridPointData& first = QueueCell(board(), 0);
    GridPointData& third = QueueCell(board(), 2);
    EXPECT_TRUE(first.IsLockedInternal());
    EXPECT_FALSE(first.lockedImage->liveSelf());
    EXPECT_TRUE(first.unLockImageWithCash->liveSelf());  // free, so affordable with no cash
    EXPECT_TRUE(first.freeImage->liveSelf());
    EXPECT_FALSE(first.priceText->sceneObject().liveSelf());
    EXPECT_TRUE(third.lockedImage->liveSelf());
    EXPECT_FALSE(third.unLockImageWithCash->liveSelf());
    EXPECT_FALSE(third.lockedNoCashNoAd->liveSelf());
    EXPECT_FALSE(cell(0, 0).IsLockedInternal());
}

TEST_F(CellTest, UnlockingTakesExactlyThePriceAndMovesTheQueueOn) {
    GridPointData& free0 = QueueCell(board(), 0);
    GridPointData& free1 = QueueCell(board(), 1);
    GridPointData& paid = QueueCell(board(), 2);
    world.CreateObject("Analytics")->AttachComponent<FBAnalytics>();
    Step();
    SetCash(10);
    Press(world, ScreenOf(free0.sceneObject()));
    EXPECT_FALSE(free0.IsLockedInternal());
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 10);  // free costs nothing
    EXPECT_EQ(board().CurrentGrindPointUnlockingQueueIndex(), 1);
    Press(world, ScreenOf(free1.sceneObject()));
    EXPECT_EQ(board().CurrentGrindPointUnlockingQueueIndex(), 2);

    // Not enough cash and no advert: the offer says so and a press does nothing.
    ASSERT_GT(paid.price, 10);
    Step();
    EXPECT_TRUE(paid.lockedNoCashNoAd->liveSelf());
    EXPECT_EQ(paid.lockedNoCashNoAdText->text, "$25");
    Press(world, ScreenOf(paid.sceneObject()));
    EXPECT_TRUE(paid.IsLockedInternal());

    // A locked cell that is not next stays locked, whatever the cash.
    GridPointData& later = QueueCell(board(), 3);
    SetCash(1e6);
    Press(world, ScreenOf(later.sceneObject()));
    EXPECT_TRUE(later.IsLockedInternal());

    SetCash(paid.price);
    Step();
    EXPECT_TRUE(paid.unLockImageWithCash->liveSelf());
    Press(world, ScreenOf(paid.sceneObject()));
    EXPECT_FALSE(paid.IsLockedInternal());
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 0);
    EXPECT_EQ(board().CurrentGrindPointUnlockingQueueIndex(), 3);
    // Each unlock reports the queue position before its increment.
    EXPECT_TRUE(log.Contains("UnlockingMergeBlock_0"));
    EXPECT_TRUE(log.Contains("UnlockingMergeBlock_2"));
    EXPECT_FALSE(log.Contains("UnlockingMergeBlock_3"));
    Step();
    EXPECT_FALSE(later.lockedImage->liveSelf());  // the next cell now shows its offer
}

// Short of cash with an advert ready, the next cell offers the advert: a watched one unlocks it
// for nothing and moves the queue on; a refused or unanswered one leaves all as it was.
class CellAdvertUnlockTest : public MergeSceneTest,
                             public ::testing::WithParamInterface<RewardedOutcome> {};

TEST_P(CellAdvertUnlockTest, UnlocksForAWatchedAdvertOnly) {
    const bool earned = GetParam() == RewardedOutcome::Earn;
    world.CreateObject("Analytics")->AttachComponent<FBAnalytics>();
    AddRewardedAdverts(world, [this] { Step(); });
    Press(world, ScreenOf(QueueCell(board(), 0).sceneObject()));
    Press(world, ScreenOf(QueueCell(board(), 1).sceneObject()));
    GridPointData& paid = QueueCell(board(), 2);
    ASSERT_EQ(board().CurrentGrindPointUnlockingQueueIndex(), 2);
    SetCash(10);
    Step();
    ASSERT_GT(paid.price, 10);
    EXPECT_TRUE(paid.unLockImageWithAd->liveSelf());
    EXPECT_FALSE(paid.lockedNoCashNoAd->liveSelf());
    NextAdvert(world, GetParam());
    log.Clear();
    Press(world, ScreenOf(paid.sceneObject()));
    Wait(4);
    EXPECT_EQ(paid.IsLockedInternal(), !earned);
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 10);
    EXPECT_EQ(board().CurrentGrindPointUnlockingQueueIndex(), earned ? 3 : 2);
    EXPECT_EQ(log.Contains("UnlockingMergeBlock_2"), earned);
}

INSTANTIATE_TEST_SUITE_P(Adverts, CellAdvertUnlockTest,
                         ::testing::Values(RewardedOutcome::Earn, RewardedOutcome::Refuse,
                                           RewardedOutcome::FailOpen, RewardedOutcome::Close),
                         [](const auto& info) {
                             std::string name(RewardedOutcomeName(info.param));
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(CellTest, TwoLevelThreeDumbbellsMergeIntoOneLevelFourStoredFromTheDrop) {
    Put(0, 0, types::DUMBBELL, 3);
    Put(0, 1, types::DUMBBELL, 3);
    Drag(0, 0, 0, 1);
    // The store holds the merged part from the drop's frame on.
    EXPECT_EQ(Stored(0, 1), "DumbBell 4");
    // The merge sounds, higher for a higher level.
    const auto& played = world.Service<SoundEffects>().played();
    auto merge =
        std::find_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "merge"; });
    ASSERT_NE(merge, played.end());
    EXPECT_GT(merge->pitch, 1.2f);
    EXPECT_EQ(Stored(0, 0), "free");
    Wait(0.8f);
    EXPECT_EQ(LiveParts(types::DUMBBELL, 3), 0);
    EXPECT_EQ(LiveParts(types::DUMBBELL, 4), 1);
    ASSERT_NE(cell(0, 1).characterPlacedHere.Get(), nullptr);
    EXPECT_EQ(cell(0, 1).characterPlacedHere->characterLevelNumber, 4);
    EXPECT_EQ(Stored(0, 1), "DumbBell 4");
}

// Picked up during its 0.3 s settle, a merged part finishes the settle first: full size, and
// jiggling as a settled part does.
TEST_F(CellTest, AMergedPartPickedUpWhileSettlingFinishesItsSettleFirst) {
    Put(0, 0, types::DUMBBELL, 3);
    Put(0, 1, types::DUMBBELL, 3);
    Drag(0, 0, 0, 1);
    auto merged = [&]() -> CharacterControllerGrid* {
        CharacterControllerGrid* p = cell(0, 1).characterPlacedHere.Get();
        return p && p->characterLevelNumber == 4 ? p : nullptr;
    };
    for (int i = 0; i < 60 && !merged(); ++i) Step();
    ASSERT_NE(merged(), nullptr);
    Step(1);  // inside the settle
    Ref<CharacterControllerGrid> part = merged();
    const Vector3 full = board().allDumbBells[4]->transform().relativeScale;
    ASSERT_NE(part->transform().relativeScale,
              full);  // still growing (the scene's parts start near full size)
    auto* jiggle = part->FindComponent<JiggleBone>();
    ASSERT_NE(jiggle, nullptr);

    InputState& input = world.Service<InputState>();
    input.QueuePointerMove(ScreenOf(cell(0, 1).sceneObject()));
    Step();
    input.QueuePointer(true, ScreenOf(cell(0, 1).sceneObject()));
    Step();
    ASSERT_TRUE(part->isSelected);
    EXPECT_EQ(part->transform().relativeScale, full);
    EXPECT_TRUE(jiggle->jiggling);
    Drag(cell(0, 1).sceneObject(), cell(0, 2).sceneObject(), /*release=*/false);
    Release(ScreenOf(cell(0, 2).sceneObject()));
    Wait(0.5f);
    ASSERT_NE(part.Get(), nullptr);
    EXPECT_EQ(part->transform().relativeScale, full);
    EXPECT_EQ(Stored(0, 2), "DumbBell 4");
}

// A press on a cell whose part is still merging holds nothing: the sell area shows ready
// while the finger is down and goes back to its own look when it lifts.
TEST_F(CellTest, APressDuringAMergeLeavesTheSellAreaAsItWas) {
    BuyManager* shop = BuyManager::Instance.Get();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->sellCashReady && shop->sellCashDefault);
    Put(0, 0, types::DUMBBELL, 3);
    Put(0, 1, types::DUMBBELL, 3);
    Drag(0, 0, 0, 1);
    ASSERT_EQ(cell(0, 1).characterPlacedHere.Get(), nullptr);  // the merge is under way
    InputState& input = world.Service<InputState>();
    input.QueuePointerMove(ScreenOf(cell(0, 1).sceneObject()));
    Step();
    input.QueuePointer(true, ScreenOf(cell(0, 1).sceneObject()));
    Step();
    EXPECT_TRUE(shop->sellCashReady->liveSelf());
    Release(ScreenOf(cell(0, 1).sceneObject()));
    EXPECT_FALSE(shop->sellCashReady->liveSelf());
    EXPECT_TRUE(shop->sellCashDefault->liveSelf());
}

TEST_F(CellTest, TheHighestMergeableLevelMergesAndTheNextSwaps) {
    Put(0, 0, types::CAP, 16);
    Put(0, 1, types::CAP, 16);
    Drag(0, 0, 0, 1);
    Wait(0.8f);
    EXPECT_EQ(Stored(0, 1), "Cap 17");
    Put(0, 2, types::CAP, 17);
    Drag(0, 2, 0, 1);
    Wait(0.6f);
    EXPECT_EQ(Stored(0, 1), "Cap 17");
    EXPECT_EQ(Stored(0, 2), "Cap 17");
    EXPECT_EQ(LiveParts(types::CAP, 17), 2);
}

TEST_F(CellTest, ANonMergingDropSwapsTheTwoParts) {
    Put(0, 0, types::CAP, 2);
    Put(0, 1, types::TREDMILL, 5);
    CharacterControllerGrid* cap = cell(0, 0).characterPlacedHere.Get();
    CharacterControllerGrid* treadmill = cell(0, 1).characterPlacedHere.Get();
    Drag(0, 0, 0, 1);
    EXPECT_EQ(Stored(0, 0), "TreadMill 5");
    EXPECT_EQ(Stored(0, 1), "Cap 2");
    EXPECT_EQ(cell(0, 0).characterPlacedHere.Get(), treadmill);
    EXPECT_EQ(cell(0, 1).characterPlacedHere.Get(), cap);
    Wait(0.6f);
    Vector3 rest = cell(0, 0).RestPosition();
    EXPECT_NEAR(glm::distance(treadmill->transform().position(), rest), 0, 1e-3);
}

TEST_F(CellTest, ALockedCellTurnsRedAndSendsThePartHome) {
    Put(0, 1, types::CAP, 1);
    GridPointData& locked = cell(1, 1);
    ASSERT_TRUE(locked.IsLockedInternal());
    Drag(cell(0, 1).sceneObject(), locked.sceneObject(), /*release=*/false);
    EXPECT_EQ(locked.myMesh->material.name, "CellRed");
    EXPECT_EQ(cell(0, 1).myMesh->material.name, "CellGrey");
    Release(ScreenOf(locked.sceneObject()));
    EXPECT_EQ(Stored(0, 1), "Cap 1");
    EXPECT_EQ(Stored(1, 1), "locked");
    EXPECT_EQ(locked.myMesh->material.name, "CellGrey");
    EXPECT_NEAR(glm::distance(cell(0, 1).characterPlacedHere->transform().position(),
                              cell(0, 1).RestPosition()),
                0, 1e-3);
}

TEST_F(CellTest, AnOpenCellTurnsGreenAndTakesThePart) {
    Put(0, 0, types::TREDMILL, 0);
    Drag(cell(0, 0).sceneObject(), cell(0, 3).sceneObject(), /*release=*/false);
    EXPECT_EQ(cell(0, 3).myMesh->material.name, "CellGreen");
    Release(ScreenOf(cell(0, 3).sceneObject()));
    EXPECT_EQ(Stored(0, 3), "TreadMill 0");
    EXPECT_EQ(Stored(0, 0), "free");
    // Back onto its own cell: it reads free during the drag, so it simply goes there.
    Drag(0, 3, 0, 3);
    EXPECT_EQ(Stored(0, 3), "TreadMill 0");
}

// A damaged cell record reads free and is stored free, with one warning naming the key; the
// cells beside it restore as ever.
struct DamagedRecord {
    const char* name;
    int row, column;
    void (*write)(const std::string& at);  // the record under "...R,C"
    const char* key;                       // what the warning names
};

void PrintTo(const DamagedRecord& c, std::ostream* os) {
    *os << c.name;
}

void IntRecord(const std::string& at, int type, int level) {
    SaveStore::SetInt("isOccupied" + at, 1);
    SaveStore::SetInt("type" + at, type);
    SaveStore::SetInt("levelNumber" + at, level);
}

class DamagedCellTest : public MergeSceneTest,
                        public ::testing::WithParamInterface<DamagedRecord> {};

TEST_P(DamagedCellTest, ReadsFreeIsStoredFreeAndWarnsOnce) {
    const DamagedRecord& d = GetParam();
    Put(0, 0, types::CAP, 3);
    d.write(std::to_string(d.row) + "," + std::to_string(d.column));
    log.Clear();
    world.OpenScene("Merge");
    Step(3);
    const bool locked = cell(d.row, d.column).IsLockedInternal();
    EXPECT_EQ(Stored(d.row, d.column), locked ? "locked" : "free");
    EXPECT_FALSE(cell(d.row, d.column).isOccupied());
    EXPECT_EQ(cell(d.row, d.column).characterPlacedHere.Get(), nullptr);
    EXPECT_EQ(Stored(0, 0), "Cap 3");
    EXPECT_EQ(LiveParts(types::CAP, 3), 1);
    EXPECT_EQ(LiveParts(types::CAP, 5) + LiveParts(types::DUMBBELL, 0), 0);
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find(d.key) != std::string::npos) {
            ++warnings;
            EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
        }
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    if (locked) return;
    // The cell takes parts again: a drop there moves the cap in.
    Drag(0, 0, d.row, d.column);
    EXPECT_EQ(Stored(d.row, d.column), "Cap 3");
    EXPECT_EQ(Stored(0, 0), "free");
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedCellTest,
    ::testing::Values(
        DamagedRecord{"UnknownFamily", 0, 1, [](const std::string& at) { IntRecord(at, 7, 2); },
                      "\"type0,1\""},
        DamagedRecord{"NegativeFamily", 0, 1, [](const std::string& at) { IntRecord(at, -1, 2); },
                      "\"type0,1\""},
        DamagedRecord{"LevelAboveTheChain", 0, 1,
                      [](const std::string& at) { IntRecord(at, 1, 99); }, "\"levelNumber0,1\""},
        DamagedRecord{"NegativeLevel", 0, 1, [](const std::string& at) { IntRecord(at, 2, -2); },
                      "\"levelNumber0,1\""},
        // Records of another kind read as the default, which is some other part.
        DamagedRecord{"FamilyAsText", 0, 1,
                      [](const std::string& at) {
                          IntRecord(at, 0, 5);
                          SaveStore::SetString("type" + at, "2");
                      },
                      "\"type0,1\" holds the text \"2\""},
        DamagedRecord{"LevelAsFloat", 0, 1,
                      [](const std::string& at) {
                          IntRecord(at, 1, 0);
                          SaveStore::SetFloat("levelNumber" + at, 4.5f);
                      },
                      "\"levelNumber0,1\" holds the float 4.5"},
        DamagedRecord{"PartInALockedCell", 1, 0, [](const std::string& at) { IntRecord(at, 0, 2); },
                      "cell 1,0: a part is recorded in the locked cell"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
