/*
 * Checks when a ReactiveProperty and a ReactiveCollection tell their subscribers about a change,
 * and when a subscription ends. Subscribing to a property delivers its current value at once, so
 * the expected sequences and counts include that first call. Subscriptions end here by Dispose, by
 * the end of their scope or with the component they are tied to, and a later change must then go
 * unheard.
 */
#include "engine/reactive/ReactiveProperty.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/reactive/ReactiveCollection.hpp"
#include "support/AllocationCounter.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(ReactivePropertyTest, GivesCurrentValueAtOnceAndNotifiesOnlyOnChange) {
    ReactiveProperty<int> round(1);
    std::vector<int> seen;
    auto sub = round.Subscribe([&](int v) { seen.push_back(v); });
    // Setting an equal value is silent, so of these four calls the first and third add nothing;
    // the forced one repeats 2.
    round.SetValue(1);
    round.SetValue(2);
    round.SetValue(2);
    round.SetValueAndForceNotify(2);
    EXPECT_THAT(seen, ElementsAre(1, 2, 2));
    sub.Dispose();
    round.SetValue(3);
    EXPECT_THAT(seen, ElementsAre(1, 2, 2));
    EXPECT_FALSE(round.HasObservers());
}

TEST(ReactivePropertyTest, SharedPointersCompareByIdentity) {
    auto a = std::make_shared<int>(5);
    auto sameContent = std::make_shared<int>(5);
    ReactiveProperty<std::shared_ptr<int>> unit(a);
    int notified = 0;
    // Skip(1) drops the value given on subscribing, so the counter holds changes alone.
    auto sub = unit.Skip(1).Subscribe([&](const std::shared_ptr<int>&) { ++notified; });
    unit.SetValue(a);
    EXPECT_EQ(notified, 0);
    unit.SetValue(sameContent);
    EXPECT_EQ(notified, 1);
}

TEST(ReactivePropertyTest, SubscriptionTiedToAComponentEndsWithIt) {
    Runtime runtime;
    ReactiveProperty<int> value(0);
    std::vector<int> seen;
    Object& obj = runtime.CreateObject("listener");
    auto* owner = obj.AddComponent<Component>();
    value.Subscribe([&](int v) { seen.push_back(v); }).AddTo(*owner);
    value.SetValue(1);
    Destroy(obj);
    // The step lets the destruction take effect before the next change is made.
    runtime.Step(0.02);
    value.SetValue(2);
    EXPECT_THAT(seen, ElementsAre(0, 1));
}

// A gauge changes every frame: telling its subscribers must not touch the heap. One that leaves
// during a notification is skipped from then on; the others still hear it.
TEST(ReactivePropertyTest, NotifyingAllocatesNothingAndSkipsThoseDisposedMeanwhile) {
    ReactiveProperty<float> gauge(0.0f);
    // Declared ahead of the first subscriber, whose lambda captures it by reference and disposes
    // it from inside a notification.
    Subscription second;
    float last = 0;
    int secondCalls = 0;
    auto first = gauge.Subscribe([&](float v) {
        if (v > 3.5f) second.Dispose();
    });
    second = gauge.Subscribe([&](float) { ++secondCalls; });
    auto third = gauge.Subscribe([&](float v) { last = v; });
    {
        // Counting starts once the three subscriptions exist, so their own setup is left out. The
        // values 1 to 3 stay below 3.5 and do not trigger the disposal.
        support::AllocationCounter counter;
        for (int i = 1; i <= 3; ++i) gauge.SetValue(static_cast<float>(i));
        if (support::AllocationCounter::Available()) {
            EXPECT_EQ(counter.Count(), 0u);
        }
    }
    // The first subscriber runs before the second and disposes it, so the second misses this 4; it
    // has heard 0, 1, 2 and 3.
    gauge.SetValue(4.0f);
    gauge.SetValue(5.0f);
    EXPECT_EQ(secondCalls, 4) << "its first value and three changes";
    EXPECT_EQ(last, 5.0f);
}

TEST(ReactivePropertyTest, RaiiSubscriptionEndsWithItsScope) {
    ReactiveProperty<int> value(0);
    int calls = 0;
    {
        auto sub = value.Subscribe([&](int) { ++calls; });
    }
    value.SetValue(1);
    // The one call is the value 0 given on subscribing.
    EXPECT_EQ(calls, 1);
}

TEST(ReactiveCollectionTest, ReportsAdditionsWithIndexAndResets) {
    ReactiveCollection<std::string> lines;
    std::vector<std::string> seen;
    auto added = lines.ObserveAdd().Subscribe(
        [&](const CollectionAddEvent<std::string>& e) { seen.push_back(std::to_string(e.index) + "=" + e.value); });
    auto reset = lines.ObserveReset().Subscribe([&](const Unit&) { seen.push_back("reset"); });
    lines.Add("a");
    lines.Add("b");
    // Clearing empties the list as well as reporting the reset, so the next addition is numbered
    // from 0 again.
    lines.Clear();
    lines.Add("c");
    EXPECT_THAT(seen, ElementsAre("0=a", "1=b", "reset", "0=c"));
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines[0], "c");
}

}  // namespace
}  // namespace engine
