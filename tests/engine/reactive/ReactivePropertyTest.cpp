#include "engine/reactive/ReactiveProperty.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/reactive/ReactiveCollection.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(ReactivePropertyTest, GivesCurrentValueAtOnceAndNotifiesOnlyOnChange) {
    ReactiveProperty<int> round(1);
    std::vector<int> seen;
    auto sub = round.Subscribe([&](int v) { seen.push_back(v); });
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
    runtime.Step(0.02);
    value.SetValue(2);
    EXPECT_THAT(seen, ElementsAre(0, 1));
}

TEST(ReactivePropertyTest, RaiiSubscriptionEndsWithItsScope) {
    ReactiveProperty<int> value(0);
    int calls = 0;
    {
        auto sub = value.Subscribe([&](int) { ++calls; });
    }
    value.SetValue(1);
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
    lines.Clear();
    lines.Add("c");
    EXPECT_THAT(seen, ElementsAre("0=a", "1=b", "reset", "0=c"));
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines[0], "c");
}

}  // namespace
}  // namespace engine
