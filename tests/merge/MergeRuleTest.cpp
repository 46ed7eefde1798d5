// Which two parts merge.

#include <gtest/gtest.h>

#include "merge/CharacterControllerGrid.h"

namespace bt {
namespace {

// Checks the rule that decides whether a held part merges with the one lying in a cell. A Case
// holds such a pair and the expected answer; the parameterised test copies it into two
// CharacterControllerGrid objects and asks CanMerge. No world or scene is made, so the answer has
// to come from the kind and level set here.
struct Case {
    types held;
    int heldLevel;
    types lying;
    int lyingLevel;
    bool merges;
};

// GoogleTest finds this by argument type and uses it to describe a failing case; without it the
// case would show as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "level " << c.heldLevel << " of kind " << static_cast<int>(c.held) << " on level "
        << c.lyingLevel << " of kind " << static_cast<int>(c.lying);
}

class MergeRuleTest : public ::testing::TestWithParam<Case> {};

TEST_P(MergeRuleTest, SameCategoryAndLevelUpToTheHighestMergeable) {
    CharacterControllerGrid a, b;
    a.myType = GetParam().held;
    a.characterLevelNumber = GetParam().heldLevel;
    b.myType = GetParam().lying;
    b.characterLevelNumber = GetParam().lyingLevel;
    EXPECT_EQ(CharacterControllerGrid::CanMerge(a, b), GetParam().merges);
}

// The pairs sit on both sides of each kind's limit: Cap merges at 16 but not at 17, DumbBell at 18
// but not at 19, TreadMill at 17 but not at 18.
INSTANTIATE_TEST_SUITE_P(Chains, MergeRuleTest,
                         ::testing::Values(Case{types::CAP, 16, types::CAP, 16, true},
                                           Case{types::CAP, 17, types::CAP, 17, false},
                                           Case{types::DUMBBELL, 18, types::DUMBBELL, 18, true},
                                           Case{types::DUMBBELL, 19, types::DUMBBELL, 19, false},
                                           Case{types::TREDMILL, 17, types::TREDMILL, 17, true},
                                           Case{types::TREDMILL, 18, types::TREDMILL, 18, false},
                                           Case{types::CAP, 3, types::DUMBBELL, 3, false},
                                           Case{types::CAP, 3, types::CAP, 4, false},
                                           Case{static_cast<types>(7), 18, static_cast<types>(7),
                                                18, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Catalogue, CategoryNames) {
    EXPECT_EQ(CategoryName(types::CAP), "Cap");
    EXPECT_EQ(CategoryName(types::DUMBBELL), "DumbBell");
    EXPECT_EQ(CategoryName(types::TREDMILL), "TreadMill");
    EXPECT_EQ(CategoryName(static_cast<types>(3)), "");
}

}  // namespace
}  // namespace bt
