/*
 * Pins the process-wide clock in its two modes: frozen at a given instant and moved by Advance, or
 * following the system. The mode is static state that outlives a test, so the fixture's TearDown
 * puts real time back after each case.
 */
#include "platform/services/Clock.h"

#include <gtest/gtest.h>

namespace bt {
namespace {

class ClockSource : public testing::Test {
  protected:
    void TearDown() override { Clock::UseRealTime(); }
};

TEST_F(ClockSource, FixedClockMovesOnlyWhenAdvanced) {
    DateTime start = *DateTime::FromParts(2024, 5, 17, 23, 59, 59, 500);
    Clock::SetFixed(start);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), start);
    EXPECT_EQ(Clock::Now(), start);
    Clock::Advance(0.5);
    // 23:59:59.500 plus half a second is exactly midnight, so the step has to carry through
    // seconds, minutes, hours and the day.
    EXPECT_EQ(Clock::Now(), *DateTime::FromParts(2024, 5, 18));
    for (int i = 0; i < 60; ++i) Clock::Advance(1.0 / 60.0);
    EXPECT_NEAR(Clock::Now() - start, 1.5, 1e-5);
}

TEST_F(ClockSource, RealTimeIgnoresAdvanceAndTracksTheSystem) {
    Clock::SetFixed(*DateTime::FromParts(2000, 1, 1));
    Clock::UseRealTime();
    EXPECT_FALSE(Clock::IsFixed());
    DateTime before = Clock::Now();
    Clock::Advance(3600);
    DateTime after = Clock::Now();
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 60.0);
    // Local and UTC differ by a zone offset, at most 14 hours.
    EXPECT_LT(std::abs(Clock::Now() - Clock::UtcNow()), 14.5 * 3600);
    EXPECT_GE(Clock::Now().Year(), 2024);
}

}  // namespace
}  // namespace bt
