// The one owned handle: every kind of registration ends when its handle is disposed or dropped,
// or with the component it was handed to, and a handle that outlives its registry is inert.
#include "engine/core/OwnedHandle.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {
namespace {

TEST(OwnedHandleTest, AnEventSubscriptionEndsWhenItsHandleGoesOrWithItsComponent) {
    Runtime runtime;
    Event<int> changed;
    int kept = 0, tied = 0, dropped = 0;
    OwnedHandle keep = changed.Subscribe([&](int v) { kept += v; });
    {
        // This handle dies at the closing brace, before the first Invoke, so its callback adds
        // nothing.
        OwnedHandle gone = changed.Subscribe([&](int v) { dropped += v; });
    }
    auto& owner = runtime.CreateObject("owner");
    // No local handle is left here; the component holds the subscription. With keep that makes the
    // count of 2.
    changed.Subscribe([&](int v) { tied += v; }).AddTo(*owner.AddComponent<Component>());
    changed.Invoke(1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(tied, 1);
    EXPECT_EQ(dropped, 0) << "a dropped handle ended its subscription";
    EXPECT_EQ(changed.Count(), 2u);

    Destroy(owner);
    // Destroy takes effect during a step, so the component's subscription ends here and not on the
    // line above.
    runtime.Step(0.02);
    keep.Dispose();
    EXPECT_FALSE(keep);
    changed.Invoke(1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(tied, 1);
    EXPECT_TRUE(changed.Empty());

    OwnedHandle outlived;
    {
        // The event is declared inside the block and the handle outside, so the event goes first.
        Event<> shortLived;
        outlived = shortLived.Subscribe([] {});
        EXPECT_TRUE(outlived.Owns());
    }
    EXPECT_FALSE(outlived.Owns()) << "the event is gone";
    // Must do nothing, since there is no event left to unsubscribe from.
    outlived.Dispose();
}

TEST(OwnedHandleTest, MovingCombiningAndTheTweensOwnedHandle) {
    Runtime runtime;
    int ended = 0;
    OwnedHandle a([&] { ++ended; });
    OwnedHandle moved = std::move(a);
    EXPECT_FALSE(a.Owns());
    // Both actions now hang on one handle. The moved-from a owns nothing and adds no third call.
    OwnedHandle both = OwnedHandle::Combine(std::move(moved), OwnedHandle([&] { ++ended; }));
    both = {};
    EXPECT_EQ(ended, 2) << "assigning over a handle ends what it owned, once";

    auto& thing = runtime.CreateObject("thing");
    TweenHandle move = Tweens::Move(thing.transform(), {10, 0, 0}, 1.0);
    OwnedHandle owned = move.Owned();
    // Half of the one-second move, so the tween is still running when its handle is disposed.
    runtime.Step(0.5);
    owned.Dispose();
    EXPECT_FALSE(move.IsActive()) << "disposing the owned handle killed the tween";
    // Taken after the kill and compared after the tween's remaining half second, so the test needs
    // no assumption about easing.
    const float stoppedAt = thing.transform().position().x;
    runtime.Step(0.5);
    EXPECT_FLOAT_EQ(thing.transform().position().x, stoppedAt);
}

}  // namespace
}  // namespace engine
