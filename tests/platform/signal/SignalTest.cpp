// A signal's listeners live exactly as long as their connections, whatever happens while it
// is being raised.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/signal/Signal.h"

namespace bt {
namespace {

TEST(SignalTest, AListenerLastsAsLongAsItsConnection) {
    Signal<int> changed;
    int seen = 0;
    {
        SignalConnection held = changed.Connect([&](int v) { seen = v; });
        changed.Invoke(3);
        EXPECT_EQ(seen, 3);
        EXPECT_EQ(changed.size(), 1u);
        SignalConnection moved = std::move(held);
        EXPECT_FALSE(held.Connected());
        changed.Invoke(4);
        EXPECT_EQ(seen, 4);
    }
    EXPECT_TRUE(changed.empty());
    changed.Invoke(5);
    EXPECT_EQ(seen, 4);

    SignalConnection reassigned = changed.Connect([&](int) { seen = 1; });
    reassigned = changed.Connect([&](int) { seen = 2; });  // the first is dropped
    changed.Invoke(0);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(changed.size(), 1u);
}

TEST(SignalTest, ListenersMayDisconnectAndConnectWhileItIsRaised) {
    Signal<> raised;
    int first = 0, second = 0, late = 0;
    SignalConnection a, b, c;
    a = raised.Connect([&] {
        ++first;
        a.Reset();                            // itself
        b.Reset();                            // one still to come: not called this time
        c = raised.Connect([&] { ++late; });  // joins from the next raise
    });
    b = raised.Connect([&] { ++second; });
    raised.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);
    raised.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(raised.size(), 1u);
}

TEST(SignalTest, TheOwnerMayDieWhileItIsRaisedAndItsConnectionsOutliveIt) {
    auto owner = std::make_unique<Signal<>>();
    int calls = 0;
    SignalConnection killer = owner->Connect([&] {
        ++calls;
        owner.reset();
    });
    SignalConnection after = owner->Connect([&] { ++calls; });
    owner->Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(after.Connected());
    after.Reset();  // harmless once the signal is gone
}

TEST(SignalTest, ACopyStartsWithoutListeners) {
    Signal<> original;
    int calls = 0;
    SignalConnection held = original.Connect([&] { ++calls; });
    Signal<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(copy.empty());
    SignalConnection copiedHold = held;  // a copied holder holds nothing
    EXPECT_FALSE(copiedHold.Connected());
    original.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace bt
