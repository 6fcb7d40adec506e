/*
 * Checks that an effect pool hands out instances built by a registered callback, takes them back
 * when their lifetime ends or on an early return, and shows them again rather than building new
 * ones. The tests drive a real runtime in fixed frames, since lifetimes and tweens advance only as
 * it steps. An effect has to be registered under a name before it can be spawned or preloaded,
 * either directly or through a component built from scene JSON. The later tests cover replayed
 * tweens, instances lost with their parent, unknown names and unregistration.
 */
#include "engine/pool/EffectPool.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/pool/PooledEffects.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "support/AuthoredComponent.hpp"
#include "support/TempAssets.hpp"

namespace engine {
namespace {

// Counts how often its object is shown: a reused instance reads 2 on its second spawn, where a
// newly built one would read 1.
struct Puff : Component {
    void OnEnable() override { ++enables; }
    int enables = 0;
};

class EffectPoolTest : public ::testing::Test {
protected:
    // A power of two, so frame times add up without rounding: four frames are exactly 0.5 s. The
    // frame counts in the tests depend on this value.
    static constexpr double kFrame = 0.125;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    // Builds an instance on the object it is given. It also serves the "teleport" effect, so the
    // object's name need not match the name it is registered under.
    static void Dust(Object& o) {
        o.name = "YutDust";
        o.AddComponent<Puff>();
    }

    // Must stay declared above pool: members are initialised in this order, and the runtime has to
    // exist before the current pool is asked for.
    Runtime runtime;
    EffectPool& pool = EffectPool::Current();
};

TEST_F(EffectPoolTest, SpawnReusesTheIdleInstanceOnceItsLifetimeIsOver) {
    pool.Register("YutDust", Dust, 0.5);
    Object* first = pool.Spawn("YutDust", {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));
    Object* second = pool.Spawn("YutDust", {0, 0, 0});
    EXPECT_NE(second, first) << "the first is still out";

    // The spawn frame does not count towards the lifetime, so four frames make an age of 3 × 0.125
    // = 0.375 s, still short of 0.5.
    Frames(1 + 3);
    EXPECT_TRUE(first->activeSelf());
    Frames(1);  // 0.5 s after the spawn frame
    EXPECT_FALSE(first->activeSelf());
    // Both were spawned before the same frame, so both expire together.
    EXPECT_EQ(pool.CountIdle("YutDust"), 2);

    Object& parent = runtime.CreateObject("stick");
    // Away from the origin, so that the position asked for, x = 4, is seen to be a world position
    // and not an offset from the parent, which would give 14.
    parent.transform().SetPosition({10, 0, 0});
    Object* again = pool.Spawn("YutDust", {4, 0, 0}, glm::quat(1, 0, 0, 0), &parent);
    EXPECT_TRUE(again == first || again == second);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), &parent);
    EXPECT_EQ(again->transform().position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(again->GetComponent<Puff>()->enables, 2) << "shown again, not made again";
    EXPECT_EQ(pool.CountActive("YutDust"), 1);

    // An early return, and the idle instance no longer hangs under the stick.
    pool.Despawn(*again);
    EXPECT_FALSE(again->activeSelf());
    EXPECT_EQ(again->parent(), nullptr);
}

TEST_F(EffectPoolTest, AReusedInstancePlaysItsAuthoredTweensAgainFromTheStartWhereItIsPlacedNow) {
    // The dust puff's tweens: it spreads from a small scale and rises a little from where it lands.
    pool.Register(
        "Puff",
        [](Object& o) {
            auto* tweens = o.AddComponent<TweenAnimation>();
            TweenAnimation::Track grow;
            grow.hasFrom = true;
            grow.from = glm::vec4(0.1f);
            grow.to = glm::vec4(1.0f);
            grow.duration = 0.5;
            tweens->tweens.push_back(grow);
            TweenAnimation::Track rise;
            rise.type = TweenAnimation::TweenType::LocalMove;
            // The end value is an offset from where the tween starts, so a start remembered from
            // the preload or an earlier spawn would show up in the positions below.
            rise.relative = true;
            rise.to = glm::vec4(0, 0.5f, 0, 0);
            rise.duration = 0.5;
            tweens->tweens.push_back(rise);
        },
        0.75);
    pool.Preload("Puff", 1);  // made, and its tweens run, at the origin
    Frames(2);
    Object* puff = pool.Spawn("Puff", {1, 0, 0});
    ASSERT_NE(puff, nullptr);
    ASSERT_EQ(pool.CountIdle("Puff"), 0) << "the preloaded instance is the one spawned";
    Frames(1);
    EXPECT_LT(puff->transform().localScale().x, 0.5f) << "grows again from its start";
    EXPECT_EQ(puff->transform().position().x, 1.0f) << "stays where it was placed, not where it was preloaded";
    // Eight frames since the spawn: the spawn frame and 7 × 0.125 = 0.875 s, past both the 0.5 s
    // tweens and the 0.75 s lifetime.
    Frames(7);  // risen, then back in the pool
    ASSERT_FALSE(puff->activeSelf());
    EXPECT_FLOAT_EQ(puff->transform().localScale().x, 1.0f);
    EXPECT_EQ(puff->transform().position(), glm::vec3(1, 0.5f, 0));

    ASSERT_EQ(pool.Spawn("Puff", {4, 0, 2}), puff);
    Frames(2);
    EXPECT_LT(puff->transform().localScale().x, 0.5f);
    const glm::vec3 rising = puff->transform().position();
    EXPECT_EQ(rising.x, 4.0f);
    EXPECT_EQ(rising.z, 2.0f);
    EXPECT_GT(rising.y, 0.0f);
    EXPECT_LT(rising.y, 0.5f);
    // Five frames in all, so 0.5 s: the rise has ended but the lifetime has not. A height of 1
    // would mean the last play's rise had been carried over.
    Frames(3);
    EXPECT_EQ(puff->transform().position(), glm::vec3(4, 0.5f, 2)) << "rises by its amount from the new place";
}

TEST_F(EffectPoolTest, DestroyedInstancesAreReplacedAndUnknownNamesAreNamedInTheError) {
    pool.Register("teleport", Dust, 0);  // out until despawned
    Object& piece = runtime.CreateObject("piece");
    Object* effect = pool.Spawn("teleport", {0, 0, 0}, glm::quat(1, 0, 0, 0), &piece);
    // The effect hangs under the piece and goes with it, so the pool must drop it from its count
    // without a Despawn.
    runtime.Destroy(piece);
    Frames(10);
    EXPECT_EQ(pool.CountActive("teleport"), 0);
    Object* fresh = pool.Spawn("teleport", {1, 0, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    (void)effect;

    LogCapture capture;
    EXPECT_EQ(pool.Spawn("witch", {0, 0, 0}), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no effect named \"witch\""));
}

TEST_F(EffectPoolTest, PooledEffectsRegisterFromTheSceneFileAndPreload) {
    support::TempAssets assets;
    // Written before the component is built, because preloading needs the template at once: two
    // idle instances are expected before any frame runs.
    assets.Write("templates/yut_dust.json", R"({"objects": [{"name": "YutDust"}]})");
    Object& holder = runtime.CreateObject("Effects");
    const auto built = support::BuildAuthored<PooledEffects>(runtime, holder, R"({"component": "PooledEffects",
        "effects": [
            {"name": "YutDust", "template": "templates/yut_dust.json", "lifetime": 1.5, "preload": 2},
            {"name": "finished", "template": "templates/finished.json", "lifetime": "long"}]})");
    // The bad lifetime is the one problem reported, by its zero-based index, and it does not stop
    // the valid entry beside it from registering.
    ASSERT_EQ(built.problems.size(), 1u) << built.Describe();
    EXPECT_EQ(built.problems[0].field, "PooledEffects.effects[1].lifetime");
    EXPECT_EQ(pool.CountIdle("YutDust"), 2);
    EXPECT_FALSE(pool.IsRegistered("finished")) << "its template was never loaded";

    runtime.Destroy(*built.component);
    Frames(1);
    EXPECT_FALSE(pool.IsRegistered("YutDust"));
}

}  // namespace
}  // namespace engine
