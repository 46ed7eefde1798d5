// Dragging on the real merge scene: selling, fitting, the tutorial's gates, and a held part that
// is never lost, whatever ends the drag.

#include <filesystem>

#include "economy/BuyManager.h"
#include "merge/MergeSceneFixture.h"
#include "platform/store/PrefsStore.h"
#include "services/InterstitialAdController.h"
#include "tutorial/TutorialManager.h"

namespace bt::test {
namespace {

using DragTest = MergeSceneTest;

// Each family refills its own counter: caps the frame count, dumbbells the wheel count, treadmills
// the engine count. In these cases the refill is twice the level, 3 to 6 and 5 to 10, while level
// 0 still gives 1. The payment is 25 for all three.
TEST_F(DragTest, SellingPaysHalfThePartPriceAndRefillsTheBag) {
    struct Case {
        types type;
        int level;
        const char* key;
        int back;
    };
    for (Case c : {Case{types::CAP, 3, "FramePartsForRace", 6},
                   Case{types::DUMBBELL, 0, "WheelPartsForRace", 1},
                   Case{types::TREDMILL, 5, "EnginePartsForRace", 10}}) {
        SCOPED_TRACE(c.key);
        // The default of -100 marks a count that has no record yet. The sum below then starts from
        // the fresh bag: for the cap, 4 + 6 = 10.
        int before = SaveStore::GetInt(c.key, -100);
        double cash = CashManager::Instance->CurrentCash();
        Put(0, 2, c.type, c.level);
        Drag(cell(0, 2).sceneObject(), bin());
        EXPECT_EQ(Stored(0, 2), "free");
        EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), cash + 25);
        int defaults = c.type == types::CAP ? 4 : c.type == types::DUMBBELL ? 2 : 3;
        EXPECT_EQ(SaveStore::GetInt(c.key, -100), (before == -100 ? defaults : before) + c.back);
        Step();
        EXPECT_EQ(LiveParts(c.type, c.level), 0);
    }
    EXPECT_EQ(BuyManager::Instance->sellCashText->text, "Sell Back $25");
}

// Outside this tutorial state the same level 3 cap would raise the frame count from 4 to 10. Here
// the cash still arrives, but the count must stay at 4.
TEST_F(DragTest, WhileTheFightTutorialIsDueSellingPaysButRefillsNothing) {
    world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
    TutorialManager::SetIsRaceTutorialReadyToShow(true);
    TutorialManager::SetIsTutorialCompleted(true);
    TutorialManager::SetCurrentStep(20);
    Step();
    Put(0, 0, types::CAP, 3);
    Drag(cell(0, 0).sceneObject(), bin());
    EXPECT_EQ(Stored(0, 0), "free");
    EXPECT_EQ(board().FramePartsForRace(), 4);
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 25);
}

// At step 1 a refused cap goes back to its cell and the loadout stays at -1, which means nothing
// is fitted. The treadmill is accepted at the same step, and fitting it is what moves the tutorial
// on.
TEST_F(DragTest, TheTutorialGatesTheCharacterForCapsButNotForTreadmills) {
    world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
    TutorialManager::SetCurrentStep(1);
    Step();
    Put(0, 0, types::CAP, 2);
    Put(0, 1, types::TREDMILL, 2);
    Drag(cell(0, 0).sceneObject(), character());
    EXPECT_EQ(Stored(0, 0), "Cap 2");
    EXPECT_EQ(loadout().CapPartToIndex(), -1);
    Drag(cell(0, 1).sceneObject(), character());
    EXPECT_EQ(Stored(0, 1), "free");
    EXPECT_EQ(loadout().TreadMillsPartToIndex(), 2);
    EXPECT_EQ(TutorialManager::CurrentStep(),
              2 + 2);  // step 1 done; the switched-off steps skipped
    // The bin opens later still.
    Drag(cell(0, 0).sceneObject(), bin());
    EXPECT_EQ(Stored(0, 0), "Cap 2");
}

// The dropped part's cell does not end up free: treadmill 6 goes onto the character and the fitted
// 4 takes its place. The record changes at the drop, while the live parts are counted only after
// the wait, when the flight is over.
TEST_F(DragTest, FittingReplacesAndSendsTheOldPartToTheDroppedPartsHome) {
    Put(0, 3, types::TREDMILL, 6);
    loadout().SetTreadMillsPartToIndex(4);
    Drag(cell(0, 3).sceneObject(), character());
    EXPECT_EQ(loadout().TreadMillsPartToIndex(), 6);
    EXPECT_EQ(Stored(0, 3), "TreadMill 4");  // the old treadmill flies back into that cell
    Wait(0.7f);
    EXPECT_EQ(LiveParts(types::TREDMILL, 4), 1);
    EXPECT_EQ(LiveParts(types::TREDMILL, 6), 0);
}

// The fault mended: a save taken while a part is in the hand must still hold the part.
TEST(DragSaveTest, ASaveTakenMidDragKeepsTheHeldPart) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders. The
    // removal clears what an earlier run with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("brisktide-drag-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // What a launch after a kill right now would read: a copy of the file as it stands (the
    // running game keeps its folder to itself).
    auto launchAfterKill = [&] {
        fs::path copy = dir.string() + "-launch";
        fs::remove_all(copy);
        fs::create_directories(copy);
        // SQLite keeps recent commits in the -wal file until they are moved into the database, so
        // copying save.db alone could miss the newest ones. That file need not exist, hence the
        // check.
        for (const char* name : {"save.db", "save.db-wal"}) {
            if (fs::exists(dir / name)) fs::copy_file(dir / name, copy / name);
        }
        return PrefsStore::Open(copy);
    };
    {
        LogCapture log;
        // The store is declared before the world so that it is destroyed after it: the world uses
        // a bare pointer to the store until its own end.
        auto store = PrefsStore::Open(dir);
        World world;
        world.SetStore(store.get());
        ASSERT_TRUE(world.OpenSceneNow("Merge"));
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
        GridController& board = *GridController::Instance.Get();
        GridPointData& home = *board.CellAt(0, 0);
        board.SpawnPartToReturn(&home, types::DUMBBELL, 5, &home.sceneObject(), 0.1f);
        for (int i = 0; i < 90; ++i) world.Step(1.0f / 60);  // paced commits have saved it
        // The file must hold the part at home before the drag starts, or the check after the
        // simulated kill would have nothing to find.
        store->Flush();

        InputState& input = world.Service<InputState>();
        Camera* camera = Camera::current();
        Vector3 a = camera->WorldToScreenPoint(home.transform().position());
        Vector3 b = camera->WorldToScreenPoint(board.CellAt(0, 2)->transform().position());
        input.QueuePointer(true, {a.x, a.y});
        world.Step(1.0f / 60);
        input.QueuePointerMove({b.x, b.y});
        for (int i = 0; i < 150; ++i)
            world.Step(1.0f / 60);  // 2.5 s held: no commit reaches the file
        EXPECT_EQ(SaveStore::GetInt("isOccupied0,0", 0), 0);  // free in memory while held
        // Even a direct flush must not write the free cell while the part is held. Memory now says
        // 0 for this cell and the file must still say 1, which is the gap that the relaunch below
        // checks.
        store->Flush();

        auto relaunch = launchAfterKill();
        EXPECT_EQ(relaunch->GetInt("isOccupied0,0", 0), 1);
        EXPECT_EQ(relaunch->GetInt("levelNumber0,0", 0), 5);
        // Closes the copied store before the next call to launchAfterKill deletes and refills the
        // same folder.
        relaunch.reset();

        input.QueuePointer(false, {b.x, b.y});
        world.Step(1.0f / 60);
        for (int i = 0; i < 90; ++i) world.Step(1.0f / 60);
        store->Flush();
        // After the release both changes must be in the file together: the old cell free and the
        // new one holding level 5. Only one of them would lose the part or double it.
        auto after = launchAfterKill();
        EXPECT_EQ(after->GetInt("isOccupied0,0", 0), 0);
        EXPECT_EQ(after->GetInt("isOccupied0,2", 0), 1);
        EXPECT_EQ(after->GetInt("levelNumber0,2", 0), 5);
    }
    {
        // A real restart: a new world on the saved file shows the part in its new cell.
        LogCapture log;
        // The first store closed at the end of the block above, so the original folder can be
        // opened again here instead of a copy.
        auto store = PrefsStore::Open(dir);
        World world;
        world.SetStore(store.get());
        ASSERT_TRUE(world.OpenSceneNow("Merge"));
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
        GridPointData& moved = *GridController::Instance->CellAt(0, 2);
        ASSERT_NE(moved.characterPlacedHere.Get(), nullptr);
        EXPECT_EQ(moved.characterPlacedHere->myType, types::DUMBBELL);
        EXPECT_EQ(moved.characterPlacedHere->characterLevelNumber, 5);
        EXPECT_EQ(GridController::Instance->CellAt(0, 0)->characterPlacedHere.Get(), nullptr);
    }
    fs::remove_all(dir);
    fs::remove_all(dir.string() + "-launch");
}

// Only the player's own release drops a part. A pause, focus loss, quit or an interstitial
// about to show sends it back to its cell, whatever it hovers over: no sale, no fit, no merge.
enum class Interruption { Pause, FocusLoss, Quit, Interstitial };
enum class Hover { EqualPart, Bin, Character };
// Both name tables are indexed by the enum's value, so their order must match the enums. A new
// enumerator needs its name in the same position.
const char* const kInterruptions[] = {"Pause", "FocusLoss", "Quit", "Interstitial"};
const char* const kHovers[] = {"OverAnEqualPart", "OverTheBin", "OverTheCharacter"};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of a raw value.
void PrintTo(Interruption i, std::ostream* os) {
    *os << kInterruptions[static_cast<int>(i)];
}
void PrintTo(Hover h, std::ostream* os) {
    *os << kHovers[static_cast<int>(h)];
}

class DragInterruptedTest : public MergeSceneTest,
                            public ::testing::WithParamInterface<std::tuple<Interruption, Hover>> {
};

// Each hover target would act on a real release: the equal part would merge into level 13, the bin
// would add cash and refill the engine count, and the character would fit index 12. The closing
// checks rule out each of these, whichever target the case uses.
TEST_P(DragInterruptedTest, SendsThePartBackToItsCell) {
    auto [interruption, hover] = GetParam();
    SetCash(500);
    Put(0, 0, types::TREDMILL, 12);
    Put(0, 1, types::TREDMILL, 12);
    SceneObject& over = hover == Hover::EqualPart ? cell(0, 1).sceneObject()
                        : hover == Hover::Bin     ? bin()
                                                  : character();
    int bag = board().EnginePartsForRace();
    Drag(cell(0, 0).sceneObject(), over, /*release=*/false);
    // A Ref and not a raw pointer, because the test asks again after the wait whether the part
    // still exists.
    Ref<CharacterControllerGrid> held = board().currentSelectedCharacter;
    ASSERT_NE(held.Get(), nullptr);
    // While this is true the store puts off its commits, so the cell that reads free in memory
    // does not reach the file. It must be false again once the part is home, or saving would stay
    // blocked.
    EXPECT_TRUE(held->holdsCommits());
    switch (interruption) {
        case Interruption::Pause:
            world.ApplicationPause(true);
            break;
        case Interruption::FocusLoss:
            world.ApplicationFocus(false);
            break;
        case Interruption::Quit:
            world.ApplicationQuit();
            break;
        case Interruption::Interstitial:
            // Raises the event itself, so the case needs no advert to be loaded or shown.
            InterstitialAdController::OnInterShowing.Invoke();
            break;
    }
    // Home again, stored before the store's forced commit.
    EXPECT_EQ(Stored(0, 0), "TreadMill 12");
    EXPECT_EQ(Stored(0, 1), "TreadMill 12");
    // No frame has run since the interruption, so the return must be complete within the call
    // itself. A pause or quit may give the game no further frame to finish it in.
    EXPECT_EQ(board().currentSelectedCharacter.Get(), nullptr);
    EXPECT_FALSE(held->holdsCommits());
    EXPECT_FALSE(held->isSelected);
    Release(ScreenOf(over));  // the late release changes nothing
    Wait(0.8f);
    EXPECT_EQ(Stored(0, 0), "TreadMill 12");
    ASSERT_NE(held.Get(), nullptr);
    // It must be the same object that was picked up, not a new part built from the record.
    EXPECT_EQ(cell(0, 0).characterPlacedHere.Get(), held.Get());
    EXPECT_EQ(held->transform().position(), cell(0, 0).RestPosition());
    EXPECT_EQ(LiveParts(types::TREDMILL, 12), 2);
    EXPECT_EQ(LiveParts(types::TREDMILL, 13), 0);
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 500);
    EXPECT_EQ(board().EnginePartsForRace(), bag);
    EXPECT_EQ(loadout().TreadMillsPartToIndex(), -1);
}

// Joins the two names, as in "PauseOverTheBin". GoogleTest needs case names that are unique and
// made of letters, digits and underscores.
std::string InterruptionCaseName(
    const ::testing::TestParamInfo<std::tuple<Interruption, Hover>>& info) {
    return std::string(kInterruptions[static_cast<int>(std::get<0>(info.param))]) +
           kHovers[static_cast<int>(std::get<1>(info.param))];
}

// Combine crosses the four interruptions with the three hover targets, which gives twelve cases.
INSTANTIATE_TEST_SUITE_P(
    Interruptions, DragInterruptedTest,
    ::testing::Combine(::testing::Values(Interruption::Pause, Interruption::FocusLoss,
                                         Interruption::Quit, Interruption::Interstitial),
                       ::testing::Values(Hover::EqualPart, Hover::Bin, Hover::Character)),
    InterruptionCaseName);

// The scene is replaced in mid-drag with no release at all. The part has to write itself back to
// its home cell as the old scene goes, because the new one builds its parts from the records. The
// cell it hovered over must stay free.
TEST_F(DragTest, APartTakenAwayWithItsSceneIsStoredBackHome) {
    Put(0, 2, types::TREDMILL, 7);
    Drag(cell(0, 2).sceneObject(), cell(0, 3).sceneObject(), /*release=*/false);
    EXPECT_EQ(Stored(0, 2), "free");
    world.OpenScene("Merge");
    Step(3);
    EXPECT_EQ(Stored(0, 2), "TreadMill 7");
    EXPECT_EQ(Stored(0, 3), "free");
    EXPECT_EQ(LiveParts(types::TREDMILL, 7), 1);
}

}  // namespace
}  // namespace bt::test
