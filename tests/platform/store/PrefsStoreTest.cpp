// Values and commit pacing, on a store with no file.

#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Log.h"

namespace bt {
namespace {

using Type = PrefsStore::Type;

// --- a read under another type gives the default

struct MismatchCase {
    // Becomes the suffix of the generated test name, so it must be unique in the list and hold
    // only letters, digits and underscores.
    const char* name;
    // Runs once on an empty store; where it writes twice, only the second write may still be
    // readable.
    std::function<void(PrefsStore&)> store;  // writes "k" under one type
    // The type expected after the last write. It also decides which of the three reads below must
    // give the real value and which must give their default.
    Type storedAs;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const MismatchCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreTypeTest : public testing::TestWithParam<MismatchCase> {};

// Every reader asks for the same key with a default unlike any stored value, so a converting read
// would show. With the int 7 stored, GetInt gives 7, while GetFloat gives -1 and GetString gives
// "def" rather than "7".
TEST_P(PrefsStoreTypeTest, OnlyTheStoredTypeReadsTheValue) {
    auto store = PrefsStore::InMemory();
    GetParam().store(*store);
    Type t = GetParam().storedAs;
    // An assert, because every expectation below is chosen by this type and would mean nothing if
    // it were wrong.
    ASSERT_EQ(store->TypeOf("k"), t);
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), t == Type::Int ? 7 : -1);
    EXPECT_EQ(store->GetFloat("k", -1.0f), t == Type::Float ? 2.5f : -1.0f);
    EXPECT_EQ(store->GetString("k", "def"), t == Type::Text ? "seven" : "def");
    // A missing key reads as the default under every type.
    EXPECT_FALSE(store->HasKey("other"));
    EXPECT_EQ(store->TypeOf("other"), std::nullopt);
    EXPECT_EQ(store->GetInt("other", 3), 3);
}

// The two double-write cases end on the same values as Int and Float, 7 and 2.5, so the same
// expectations serve all five.
INSTANTIATE_TEST_SUITE_P(
    StoredAs, PrefsStoreTypeTest,
    testing::Values(
        MismatchCase{"Int", [](PrefsStore& s) { s.SetInt("k", 7); }, Type::Int},
        MismatchCase{"Float", [](PrefsStore& s) { s.SetFloat("k", 2.5f); }, Type::Float},
        MismatchCase{"Text", [](PrefsStore& s) { s.SetString("k", "seven"); }, Type::Text},
        // the last write's type wins
        MismatchCase{"TextThenInt",
                     [](PrefsStore& s) {
                         s.SetString("k", "seven");
                         s.SetInt("k", 7);
                     },
                     Type::Int},
        MismatchCase{"IntThenFloat",
                     [](PrefsStore& s) {
                         s.SetInt("k", 7);
                         s.SetFloat("k", 2.5f);
                     },
                     Type::Float}),
    [](const auto& info) { return std::string(info.param.name); });

// Each entry is flattened to key:type:int:float:text. Only the slot of the entry's own type is
// filled; the other numbers arrive as 0 and the text as empty. The middle number is the
// enumerator, here 0 for Int, 1 for Float and 2 for Text, so reordering the enum breaks this test.
TEST(PrefsStoreValues, ForEachVisitsInKeyOrderWithTypedValues) {
    auto store = PrefsStore::InMemory();
    // Written as b, c, a, so the expected a, b, c cannot come from the order of insertion.
    store->SetString("b", "text");
    store->SetInt("c", -4);
    store->SetFloat("a", 0.25f);
    std::vector<std::string> seen;
    store->ForEach([&](std::string_view key, Type type, int i, float f, std::string_view s) {
        seen.push_back(std::string(key) + ":" + std::to_string(static_cast<int>(type)) + ":" +
                       std::to_string(i) + ":" + std::to_string(f) + ":" + std::string(s));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a:1:0:0.250000:", "b:2:0:0.000000:text",
                                              "c:0:-4:0.000000:"}));
}

// A remembered entry reads what a plain read would, whatever happened since it was found.
TEST(PrefsStoreValues, ARememberedKeyReadsEveryLaterWriteAndOnlyItsOwnStore) {
    auto store = PrefsStore::InMemory();
    // One lookup for each key and type read. Both are first used on absent keys, so a remembered
    // miss must not hide the entry added later.
    KeyLookup intAt, floatAt;
    EXPECT_EQ(store->GetInt("n", 3, intAt), 3) << "absent";
    EXPECT_EQ(store->GetFloat("f", 0.5f, floatAt), 0.5f);
    store->SetInt("n", 4);
    store->SetFloat("f", 1.5f);
    EXPECT_EQ(store->GetInt("n", 3, intAt), 4) << "added after the first read";
    EXPECT_EQ(store->GetFloat("f", 0.5f, floatAt), 1.5f);
    store->SetInt("n", 5);
    store->SetFloat("f", 2.5f);
    EXPECT_EQ(store->GetInt("n", 3, intAt), 5) << "written again";
    EXPECT_EQ(store->GetFloat("f", 0.5f, floatAt), 2.5f);
    // The entry that intAt found now holds a float. The read has to check the type again and fall
    // back to 3, not return the old 5 or a converted 9.
    store->SetFloat("n", 9.0f);
    EXPECT_EQ(store->GetInt("n", 3, intAt), 3) << "now of another type";

    // floatAt was last used on the first store, where "f" is 2.5. Getting 7.5 here and 2.5 again
    // afterwards shows that a lookup is tied to the store it was filled from and is renewed when
    // another one is asked.
    auto other = PrefsStore::InMemory();
    other->SetFloat("f", 7.5f);
    EXPECT_EQ(other->GetFloat("f", 0.5f, floatAt), 7.5f) << "another store";
    EXPECT_EQ(store->GetFloat("f", 0.5f, floatAt), 2.5f) << "and back";
}

TEST(PrefsStoreValues, NanIsRefusedAndThePreviousValueKept) {
    LogCapture log;
    auto store = PrefsStore::InMemory();
    store->SetFloat("speed", 1.5f);
    // Empties the pending set, so the zero count below can only mean that the refused write queued
    // nothing.
    store->CommitNow();
    store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("speed", 0.0f), 1.5f);
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_TRUE(log.Contains("speed"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// --- a write of an unchanged value costs nothing

struct RewriteCase {
    const char* name;
    // Sets the baseline, which is committed before the second write is made.
    std::function<void(PrefsStore&)> first;
    std::function<void(PrefsStore&)> second;
    // Whether the second write leaves the key different from the committed baseline in value, bits
    // or type.
    bool changes;
};

void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsStoreRewriteTest : public testing::TestWithParam<RewriteCase> {};

// The baseline accounts for commit 1. The second write then gets every chance to be committed, by
// request and by elapsed time, so a count that stays at 1 means there was nothing to write.
TEST_P(PrefsStoreRewriteTest, OnlyRealChangesProduceACommit) {
    auto store = PrefsStore::InMemory();
    GetParam().first(*store);
    store->CommitNow();
    ASSERT_EQ(store->GetFigures().commits, 1u);

    GetParam().second(*store);
    // Pending changes are counted by key, not by write: the hundred writes of ManyWritesOneKey
    // still give 1.
    EXPECT_EQ(store->PendingCount(), GetParam().changes ? 1u : 0u);
    store->RequestCommit();
    store->EndFrame(2.0);
    EXPECT_EQ(store->GetFigures().commits, GetParam().changes ? 2u : 1u);
}

// The cases pair each kind of rewrite with its near miss. A zero under another type is a change,
// since a read under the old type would now give its default, and an empty text is a value of its
// own, not an absent key.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsStoreRewriteTest,
    testing::Values(RewriteCase{"SameInt", [](PrefsStore& s) { s.SetInt("k", 5); },
                                [](PrefsStore& s) { s.SetInt("k", 5); }, false},
                    RewriteCase{"OtherInt", [](PrefsStore& s) { s.SetInt("k", 5); },
                                [](PrefsStore& s) { s.SetInt("k", 6); }, true},
                    RewriteCase{"SameFloat", [](PrefsStore& s) { s.SetFloat("k", 0.1f); },
                                [](PrefsStore& s) { s.SetFloat("k", 0.1f); }, false},
                    // equal as numbers, different bits: the sign of zero is kept
                    RewriteCase{"NegativeZero", [](PrefsStore& s) { s.SetFloat("k", 0.0f); },
                                [](PrefsStore& s) { s.SetFloat("k", -0.0f); }, true},
                    RewriteCase{"SameText", [](PrefsStore& s) { s.SetString("k", "abc"); },
                                [](PrefsStore& s) { s.SetString("k", "abc"); }, false},
                    RewriteCase{"SameNumberOtherType", [](PrefsStore& s) { s.SetInt("k", 0); },
                                [](PrefsStore& s) { s.SetFloat("k", 0.0f); }, true},
                    RewriteCase{"EmptyTextOverInt", [](PrefsStore& s) { s.SetInt("k", 0); },
                                [](PrefsStore& s) { s.SetString("k", ""); }, true},
                    RewriteCase{"ManyWritesOneKey", [](PrefsStore& s) { s.SetInt("k", 1); },
                                [](PrefsStore& s) {
                                    for (int i = 0; i < 100; ++i) s.SetInt("k", i);
                                },
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- pacing

TEST(PrefsStoreCommits, PacedCommitAfterOneSecondOfUnscaledTime) {
    auto store = PrefsStore::InMemory();
    std::vector<int> commitFrames;
    for (int frame = 1; frame <= 180; ++frame) {
        store->SetInt("frame", frame);
        std::uint64_t before = store->GetFigures().commits;
        store->EndFrame(1.0 / 60.0);
        if (store->GetFigures().commits != before) commitFrames.push_back(frame);
    }
    EXPECT_EQ(commitFrames, (std::vector<int>{60, 120, 180}));
    // Each commit carried one row: the key written 60 times in that second.
    EXPECT_EQ(store->GetFigures().rowsCommitted, 3u);
}

// A minute of one change a frame with a scene load and a pause: every forced commit pushes
// the paced ones back, so the minute holds no more commits (and WAL syncs) than seconds.
TEST(PrefsStoreCommits, ForcedCommitsDoNotAddToAMinute) {
    // The pairs fall on a paced frame (600, 2400), inside a second (617, 2445), and just after or
    // just before a paced frame. Restarting the second at each forced commit would not be enough:
    // 617 and 2445 would give 10 commits up to 600, one at 617, 30 up to 2417, one at 2445 and 19
    // up to 3585, which is 61.
    const std::pair<int, int> forcedFrames[] = {{600, 2400}, {617, 2445}, {601, 2459}, {659, 2401}};
    for (auto [load, pause] : forcedFrames) {
        auto store = PrefsStore::InMemory();
        for (int frame = 1; frame <= 3600; ++frame) {
            store->SetInt("frame", frame);
            if (frame == load || frame == pause) store->RequestCommit();
            store->EndFrame(1.0 / 60.0);
        }
        EXPECT_LE(store->GetFigures().commits, 60u) << "forced at frames " << load << ", " << pause;
        // The lower bound allows each of the two forced commits to cost at most one paced commit.
        EXPECT_GE(store->GetFigures().commits, 58u) << "forced at frames " << load << ", " << pause;
    }
}

// Ten forced commits fall within a sixth of a second. If each pushed the pace back by a full
// second without a limit, the next change would wait about ten seconds, or 600 frames.
TEST(PrefsStoreCommits, ABurstOfForcedCommitsDelaysThePaceOnlyALittle) {
    auto store = PrefsStore::InMemory();
    for (int i = 0; i < 10; ++i) {
        store->SetInt("k", i);
        store->RequestCommit();
        store->EndFrame(1.0 / 60.0);
    }
    ASSERT_EQ(store->GetFigures().commits, 10u);
    int frames = 0;
    // The cap of 1000 frames ends the loop if no commit ever comes. The values start at 100, so
    // none repeats the 0 to 9 of the burst and each frame holds a real change.
    for (; store->GetFigures().commits == 10u && frames < 1000; ++frames) {
        store->SetInt("k", 100 + frames);
        store->EndFrame(1.0 / 60.0);
    }
    EXPECT_LE(frames, 3 * 60 + 1) << "a change never waits more than three seconds";
}

// Two idle seconds pass before the change, more than the pace asks for, so the change goes out at
// the end of its own frame instead of waiting another second.
TEST(PrefsStoreCommits, IdleTimeCountsTowardsTheNextChange) {
    auto store = PrefsStore::InMemory();
    for (int i = 0; i < 120; ++i) store->EndFrame(1.0 / 60.0);
    EXPECT_EQ(store->GetFigures().commits, 0u);  // nothing to write
    store->SetInt("k", 1);
    store->EndFrame(1.0 / 60.0);
    EXPECT_EQ(store->GetFigures().commits, 1u);
}

// RequestCommit only sets a mark that EndFrame acts on. Frames of 0.001 seconds keep the pace out
// of it, so the request alone explains the first commit and its absence explains why the last
// frame makes none.
TEST(PrefsStoreCommits, RequestedCommitRunsAtThisFramesEnd) {
    auto store = PrefsStore::InMemory();
    store->SetInt("a", 1);
    store->RequestCommit();
    store->SetInt("b", 2);  // later in the same frame: same batch
    EXPECT_EQ(store->GetFigures().commits, 0u);
    store->EndFrame(0.001);
    EXPECT_EQ(store->GetFigures().commits, 1u);
    EXPECT_EQ(store->GetFigures().rowsCommitted, 2u);
    // the request is used up: the next frame waits for the pace again
    store->SetInt("a", 3);
    store->EndFrame(0.001);
    EXPECT_EQ(store->GetFigures().commits, 1u);
}

// Holds are counted, so two of them need two releases.
TEST(PrefsStoreCommits, HeldCommitsWaitForTheLastRelease) {
    auto store = PrefsStore::InMemory();
    store->SetInt("part", 1);
    store->HoldCommits();
    store->HoldCommits();
    store->RequestCommit();
    // The request and the five seconds would each be enough for a commit, so a count of 0 shows
    // that a hold stops both.
    store->EndFrame(5.0);
    store->ReleaseCommits();
    store->EndFrame(5.0);
    EXPECT_EQ(store->GetFigures().commits, 0u) << "still held once";
    store->ReleaseCommits();
    store->EndFrame(0.001);  // the request made while held runs now
    EXPECT_EQ(store->GetFigures().commits, 1u);
}

// If the stray release took the count to -1, the hold after it would only bring it back to 0 and
// two seconds would then commit. No commit means the count stayed at 0 and the hold took effect.
TEST(PrefsStoreCommits, UnbalancedReleaseIsLoggedAndIgnored) {
    LogCapture log;
    auto store = PrefsStore::InMemory();
    store->ReleaseCommits();
    store->HoldCommits();
    store->SetInt("k", 1);
    store->EndFrame(2.0);
    EXPECT_EQ(store->GetFigures().commits, 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace bt
