/*
 * Checks how CanvasAnimator turns elapsed time into a sprite on an Image. The first test covers
 * the static FrameIndex arithmetic alone. The fixture then puts an animator with four named frames
 * over one second beside an Image, and its tests read the sprite back by name after advancing
 * time, either through the runtime or by hand.
 */
#include "screens/CanvasAnimator.hpp"

#include "ScreenFixture.hpp"
#include "engine/ui/Image.hpp"
#include "support/AllocationCounter.hpp"

namespace yut::test {
namespace {

using Kestrane::Common::CanvasAnimator;

TEST(CanvasAnimatorFrameTest, FrameIndexFollowsWholeMillisecondsAndClampsTheLastOne) {
    struct Case {
        std::size_t count;
        float duration, time;
        std::size_t expected;
    };
    // Time and duration count in whole milliseconds and so does the length of a frame. Three
    // frames over 1 s last 333 ms each, so 332 ms gives frame 0 and 333 ms frame 1; 999 / 333
    // would be 3, which is clamped to 2. Times past the end wrap: 7.76 s is 760 ms into a round,
    // and 760 / 250 gives frame 3.
    const Case cases[] = {
        {4, 1.0f, 0.0f, 0},  {4, 1.0f, 0.249f, 0}, {4, 1.0f, 0.26f, 1},  {4, 1.0f, 0.5f, 2},   {4, 1.0f, 0.999f, 3},
        {4, 1.0f, 1.01f, 0}, {4, 1.0f, 7.76f, 3},  {3, 1.0f, 0.332f, 0}, {3, 1.0f, 0.333f, 1}, {3, 1.0f, 0.999f, 2},
        {1, 0.5f, 0.3f, 0},  {2, 0.001f, 0.5f, 0},  // fewer milliseconds than frames: the first frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " frames over " << c.duration << " s at " << c.time);
        EXPECT_EQ(CanvasAnimator::FrameIndex(c.count, c.duration, c.time), c.expected);
    }
}

class CanvasAnimatorTest : public ScreenFixture {
protected:
    CanvasAnimatorTest() {
        image = Make<engine::Image>(*canvas, "Spinner", {0, 0, 100, 100});
        animator = image->gameObject().AddComponent<CanvasAnimator>();
        animator->duration = 1.0f;
        for (int i = 0; i < 4; ++i) frames.push_back(NamedSprite("frame" + std::to_string(i)));
    }
    engine::Image* image = nullptr;
    CanvasAnimator* animator = nullptr;
    std::vector<engine::SpritePtr> frames;
};

TEST_F(CanvasAnimatorTest, PlaysFramesInTurnLoopsAndRestartsOnPlay) {
    animator->SetAnimation(frames);
    EXPECT_EQ(animator->image.get(), image);  // found on its own object
    EXPECT_EQ(SpriteName(image->sprite), "frame0");

    for (int i = 0; i < 13; ++i) runtime.Step(0.02);  // 0.26 s
    EXPECT_EQ(SpriteName(image->sprite), "frame1");
    for (int i = 0; i < 38; ++i) runtime.Step(0.02);  // 1.02 s: round again
    EXPECT_EQ(SpriteName(image->sprite), "frame0");

    // 81 steps in all make 1.62 s, which is 620 ms into the second round and so frame 2. Play must
    // then show frame 0 at once, with no step in between.
    for (int i = 0; i < 30; ++i) runtime.Step(0.02);
    EXPECT_EQ(SpriteName(image->sprite), "frame2");
    animator->Play();
    EXPECT_FLOAT_EQ(animator->time, 0);
    EXPECT_EQ(SpriteName(image->sprite), "frame0");
}

TEST_F(CanvasAnimatorTest, RunningFramesAllocateNothing) {
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in this build";
    animator->SetAnimation(frames);
    // Created after SetAnimation so that the set-up stays out of the count. The loop moves time by
    // hand and calls UpdateFrame directly, which keeps the rest of a runtime step out of it too.
    support::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) {
        animator->time += 0.02f;
        animator->UpdateFrame();
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(SpriteName(image->sprite), "frame0");  // 1.2 s
}

}  // namespace
}  // namespace yut::test
