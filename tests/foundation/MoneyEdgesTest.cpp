// Money at its edges: sums held at the largest finite amount, amounts that are not finite
// refused, and stored negatives treated as damage.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/CashManager.h"
#include "foundation/Utilities.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"

namespace bt {
namespace {

// Checks the money rules at three levels: the bare sum, the amount in the save and the wallet on
// top of both. An overflowing sum is held at the largest finite double without a word, while NaN
// and infinities are refused with a warning and leave the old amount in place. Each test captures
// the log, because the number of warnings is part of the expected result.
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The warned flag separates the two outcomes. 1e308 + 1e308 exceeds the largest double, about
// 1.8e308, and is capped silently; a change of NaN returns the balance of 5 and warns once.
struct SumCase {
    const char* name;
    double balance, change, sum;
    bool warned;
};

void PrintTo(const SumCase& c, std::ostream* os) {
    *os << c.name;
}

class MoneySumTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(MoneySumTest, StaysFinite) {
    const SumCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(Utilities::AddMoney(c.balance, c.change), c.sum);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, MoneySumTest,
    ::testing::Values(SumCase{"Plain", 5, 2, 7, false},
                      SumCase{"OverflowHoldsAtTheTop", 1e308, 1e308, kMax, false},
                      SumCase{"OverflowDownHoldsAtTheBottom", -1e308, -1e308, -kMax, false},
                      SumCase{"NotANumberIsRefused", 5, std::nan(""), 5, true},
                      SumCase{"InfinityIsRefused", 5, kInf, 5, true},
                      SumCase{"MinusInfinityIsRefused", 5, -kInf, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoneyInTheSave, ANonFiniteWriteIsRefusedAndTheAmountKept) {
    World world;
    LogCapture log;
    Utilities::SetDouble("currentCash", 40);
    for (double bad : {std::nan(""), kInf, -kInf}) Utilities::SetDouble("currentCash", bad);
    EXPECT_EQ(Utilities::GetDouble("currentCash", 0), 40);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("refused NaN for \"currentCash\"; it keeps 40"));
}

TEST(MoneyInTheSave, AStoredNegativeAmountReadsAsTheDefaultWithOneWarning) {
    World world;
    LogCapture log;
    SaveStore::SetString("initialPriceIncome", "-100");
    // Sixty reads of the same damaged text give the default each time but only one warning, so a
    // read on every frame does not flood the log.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(Utilities::GetAmount("initialPriceIncome", 140), 140);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"initialPriceIncome\" holds -100, below 0; using 140"));
    // A good value stored later is used at once, so the fallback does not stick to the key.
    SaveStore::SetString("initialPriceIncome", "175");
    EXPECT_EQ(Utilities::GetAmount("initialPriceIncome", 140), 175);
}

TEST(Wallet, TakesNoNonFiniteAmountAndHoldsAtTheLargest) {
    World world;
    LogCapture log;
    auto* cash = world.CreateObject("Cash")->AttachComponent<CashManager>();
    cash->SetCurrentCash(100);
    cash->AddCashInstant(std::nan(""));
    cash->SetCurrentCash(kInf);
    // Removing minus infinity would add infinity, so removal needs the same check as adding.
    cash->RemoveCash(-kInf);
    EXPECT_EQ(cash->CurrentCash(), 100);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // 100 + kMax already rounds to kMax. The second call is the one that overflows and has to be
    // held.
    cash->AddCashInstant(kMax);
    cash->AddCashInstant(kMax);
    EXPECT_EQ(cash->CurrentCash(), kMax);
    EXPECT_EQ(SaveStore::GetString("currentCash", ""), Utilities::DoubleToString(kMax));
    EXPECT_EQ(Utilities::CashFormatter(kMax, true, "F2").substr(0, 2), "$1");
    EXPECT_NE(Utilities::CashFormatter(kMax, true, "F2").find(" AB"), std::string::npos);
}

TEST(Wallet, AStartFindsANegativeStoredBalanceDamagedAndStartsAtZero) {
    World world;
    LogCapture log;
    // Stored before the wallet is attached, because the balance is expected to be 0 straight after
    // attaching, without a step.
    SaveStore::SetString("currentCash", "-2500");
    auto* cash = world.CreateObject("Cash")->AttachComponent<CashManager>();
    EXPECT_EQ(cash->CurrentCash(), 0);
    EXPECT_TRUE(log.Contains("\"currentCash\" holds -2500, below 0"));
    // In play a removal the caller did not test still goes below 0, as before.
    cash->RemoveCash(60);
    EXPECT_EQ(cash->CurrentCash(), -60);
}

}  // namespace
}  // namespace bt
