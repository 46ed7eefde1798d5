// The hint line's choice on the real merge scene: nothing before step 7; from then on a part that
// fits on the character wins over a pair that merges, and the merge shows when nothing fits.

#include "merge/MergeSceneFixture.h"
#include "tutorial/MergeTutorialArrowPartToCar.h"
#include "tutorial/MergeTutorialArrowPartToPart.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPathController.h"

namespace bt::test {
namespace {

struct HintCase {
    const char* name;
    int step;
    // False puts the worn parts above those on the board, leaving the merge as the one possible
    // hint.
    bool somethingFits;
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintChoiceTest : public MergeSceneTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintChoiceTest, AFitBeatsAMergeFromStepSeven) {
    const HintCase& c = GetParam();
    auto* toCar = world.FindFirst<MergeTutorialArrowPartToCar>();
    auto* toPart = world.FindFirst<MergeTutorialArrowPartToPart>();
    ASSERT_NE(toCar, nullptr);
    ASSERT_NE(toPart, nullptr);
    // showLine is checked on both controllers and must differ when a line is due, which a shared
    // one could not satisfy.
    ASSERT_NE(toCar->tutorialPathController.Get(), toPart->tutorialPathController.Get());
    Put(0, 0, types::CAP, 2);
    Put(0, 1, types::CAP, 2);
    Put(0, 2, types::DUMBBELL, 4);  // the highest part: the one to fit
    if (!c.somethingFits) {
        // Index 10 lies above the caps' 2 and the dumbbell's 4, so neither kind fits any more.
        loadout().SetCapPartToIndex(10);
        loadout().SetDumbBellsPartToIndex(10);
    }
    TutorialManager::SetCurrentStep(c.step);
    Step(2);

    const bool late = c.step >= MergeTutorialArrowPartToCar::kFirstStep;
    // At step 7 exactly one of fit and merge is true; at step 6 both are false.
    const bool fit = late && c.somethingFits;
    const bool merge = late && !c.somethingFits;
    EXPECT_EQ(toCar->isPlacingPossible, fit);
    EXPECT_EQ(toCar->p0Grid.Get(), fit ? &cell(0, 2) : nullptr);
    EXPECT_EQ(toCar->tutorialPathController->showLine, fit);
    // Expected whenever the merge must not show, so at step 6 too, where no line is drawn at all.
    EXPECT_EQ(toPart->isOverRiddingTutorial, !merge);
    EXPECT_EQ(toPart->isMergePossible, merge);
    // The cells must be null when no merge is shown, so one left from an earlier choice fails.
    EXPECT_EQ(toPart->p0Grid.Get(), merge ? &cell(0, 0) : nullptr);
    EXPECT_EQ(toPart->p1Grid.Get(), merge ? &cell(0, 1) : nullptr);
    EXPECT_EQ(toPart->tutorialPathController->showLine, merge);
}

// The last step without a line and the first with one, each with both boards.
INSTANTIATE_TEST_SUITE_P(Boards, HintChoiceTest,
                         ::testing::Values(HintCase{"StepSixShowsNoLine", 6, true},
                                           HintCase{"StepSixShowsNoLineEvenForAMerge", 6, false},
                                           HintCase{"AFittablePartWins", 7, true},
                                           HintCase{"NothingFitsSoTheMergeShows", 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
