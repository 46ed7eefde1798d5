/*
 * Pins the random generator: exact sequences for a seed, and the mapping of raw 32-bit draws to
 * integer and float ranges. Edge draws are forced by a helper that sets the state, so range ends
 * are tested directly and not left to chance. Integer ranges exclude their upper end, float ranges
 * include both. The static Random front end is compared with an instance of the same seed.
 */
#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace bt {
namespace {

// A state whose next raw draw is `bits`: x = 0 makes the draw w ^ (w >> 19), which one
// xorshift step inverts.
RandomSource NextDrawIs(uint32_t bits) {
    RandomSource r;
    // Since bits >> 19 alters only the low 13 bits, shifting w by 19 gives that same value again
    // and the two cancel. For all ones, w is 0xFFFFE000, w >> 19 is 0x1FFF, and their xor is
    // 0xFFFFFFFF. The 1 and 2 keep the state from being all zero when bits is 0.
    r.SetState({0u, 1u, 2u, bits ^ (bits >> 19)});
    return r;
}

TEST(RandomSeed, FixedSeedGivesFixedSequence) {
    RandomSource r(12345);
    EXPECT_EQ(r.NextUInt(), 692788716u);
    EXPECT_EQ(r.NextUInt(), 3673367756u);
    EXPECT_EQ(r.NextUInt(), 558115199u);
    EXPECT_EQ(r.NextUInt(), 1391799970u);
    RandomSource ints(12345);
    for (int expected : {16, 85, 12, 32}) EXPECT_EQ(ints.Range(0, 100), expected);
    RandomSource floats(7);
    EXPECT_FLOAT_EQ(floats.Value(), 0.360332459f);
    EXPECT_FLOAT_EQ(floats.Value(), 0.0560063757f);
}

TEST(RandomSeed, GlobalForwardsToASeededInstance) {
    Random::Reseed(42);
    RandomSource same(42);
    // Both sides must make the same calls in the same order, as each draw advances the state.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
    EXPECT_EQ(Random::Range(0.0f, 1.0f), same.Range(0.0f, 1.0f));
    EXPECT_EQ(Random::Value(), same.Value());
}

TEST(RandomIntRange, UpperEndIsNeverReached) {
    EXPECT_EQ(NextDrawIs(0xFFFFFFFFu).Range(0, 10), 9);
    EXPECT_EQ(NextDrawIs(0u).Range(0, 10), 0);
    EXPECT_EQ(NextDrawIs(0xFFFFFFFFu).Range(9000, 39063), 39062);
    RandomSource r(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(r.Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LT(v, 5);
    }
}

TEST(RandomIntRange, EmptyOrReversedRangeGivesMinimum) {
    RandomSource r(3);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    // The span is 4294967295, too wide for an int, so the width cannot be computed in signed
    // 32-bit arithmetic.
    int full = NextDrawIs(0xFFFFFFFFu).Range(INT_MIN, INT_MAX);
    EXPECT_EQ(full, INT_MAX - 1);
}

TEST(RandomFloatRange, BothEndsAreReachable) {
    EXPECT_EQ(RandomSource::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomSource::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(NextDrawIs(0u).Range(0.3f, 0.49f), 0.3f);
    EXPECT_EQ(NextDrawIs(0xFFFFFFFFu).Range(0.3f, 0.49f), 0.49f);
    EXPECT_EQ(NextDrawIs(0xFFFFFFFFu).Range(0.85f, 1.0f), 1.0f);
    EXPECT_EQ(NextDrawIs(0xFFFFFFFFu).Value(), 1.0f);
    RandomSource r(5);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(0.3f, 0.5f);
        ASSERT_GE(v, 0.3f);
        ASSERT_LE(v, 0.5f);
    }
}

TEST(RandomFloatRange, ReversedRangeStaysBetweenTheEnds) {
    // The lowest draw gives the first argument and the highest the second, even when they are
    // reversed.
    EXPECT_EQ(NextDrawIs(0u).Range(1.0f, 0.0f), 1.0f);
    EXPECT_EQ(NextDrawIs(0xFFFFFFFFu).Range(1.0f, 0.0f), 0.0f);
    RandomSource r(9);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(2.0f, -2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
    }
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomState, AllZeroStateIsRefused) {
    RandomSource r;
    r.SetState({0u, 0u, 0u, 0u});
    EXPECT_NE(r.GetState(), (RandomSource::State{0u, 0u, 0u, 0u}));
    // Xorshift can never leave an all-zero state, and the OR is zero only if all three draws are.
    EXPECT_NE(r.NextUInt() | r.NextUInt() | r.NextUInt(), 0u);
}

}  // namespace
}  // namespace bt
