#pragma once
// The merge tutorial's checkpoints, by what the player does at each. The step machine keeps the
// current one; the board, the shop, the income and the character read it through their seams.

namespace bt::TutorialSteps {

inline constexpr int kFitTreadMill = 1;  // fit the first treadmill on the character
inline constexpr int kTap = 2;           // tap: taps count and income is paid
inline constexpr int kIncome = 3;        // buy an income upgrade (the pop effect)
inline constexpr int kMerge = 6;         // merge two parts on the board
inline constexpr int kFitDumbBell = 7;   // fit a dumbbell; the arrow to the character from here
inline constexpr int kFreePlay = 8;      // from here on income is paid and the meter runs

}  // namespace bt::TutorialSteps
