/*
 * Applies single animations straight to a skeleton at chosen times, without tracks or a clock, and
 * compares bones and slots with values worked out by hand. It covers linear and stepped keys,
 * times past the last key, scaling, and keys that hide an attachment.
 */
#include "engine/anim/Animation.hpp"

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.hpp"
#include "engine/anim/SkeletonFixture.hpp"

namespace engine {
namespace {

struct Pose {
    float armRotation;
    float rootX;
    const char* handAttachment;
    float handRed;
    float handAlpha;
};

TEST(AnimationTest, PosesBetweenKeysLinearlyOrSteppedAndHoldsOutsideThem) {
    auto data = test::TestSkeletonData();
    const Animation& swing = *data->FindAnimation("swing");
    struct Case {
        float time;
        Pose expected;
    };
    // Arm: setup 90 plus 0 → −90 linearly. Root: stepped, so 0 until its second key at 0.5.
    // Hand: "fist" until 0.75; white → transparent black linearly.
    const Case cases[] = {
        {0.0f, {90.0f, 0.0f, "fist", 1.0f, 1.0f}},    {0.25f, {67.5f, 0.0f, "fist", 0.75f, 0.75f}},
        {0.49f, {45.9f, 0.0f, "fist", 0.51f, 0.51f}}, {0.5f, {45.0f, 1.0f, "fist", 0.5f, 0.5f}},
        {0.75f, {22.5f, 1.0f, "open", 0.25f, 0.25f}}, {1.0f, {0.0f, 1.0f, "open", 0.0f, 0.0f}},
        {3.0f, {0.0f, 1.0f, "open", 0.0f, 0.0f}},
    };
    // At 0.49 the arm is at 90 − 90 × 0.49 = 45.9 while the root has not moved; at 0.5, exactly on
    // its key, the root already has the new value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // A new skeleton for each time, so no value can be left over from the case before.
        Skeleton skeleton(data);
        swing.Apply(skeleton, c.time);
        EXPECT_NEAR(skeleton.FindBone("arm")->rotation, c.expected.armRotation, 1e-4);
        EXPECT_NEAR(skeleton.FindBone("root")->x, c.expected.rootX, 1e-6);
        const Slot& hand = *skeleton.FindSlot("hand");
        EXPECT_EQ(data->AttachmentName(hand.attachmentName), c.expected.handAttachment);
        EXPECT_NEAR(hand.color.r, c.expected.handRed, 1e-5);
        EXPECT_NEAR(hand.color.a, c.expected.handAlpha, 1e-5);
    }
}

TEST(AnimationTest, ScaleMultipliesTheSetupScaleAndAnEmptyKeyHidesTheAttachment) {
    auto data = test::TestSkeletonData();
    Skeleton skeleton(data);
    Bone& hand = *skeleton.FindBone("hand");
    // 0.25 s is half of wave, so the x scale is halfway between 1 and 2.
    data->FindAnimation("wave")->Apply(skeleton, 0.25f);
    EXPECT_FLOAT_EQ(hand.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(hand.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(hand.rotation, 0.0f);  // not keyed: left alone

    const Animation& blink = *data->FindAnimation("blink");
    Slot& slot = *skeleton.FindSlot("hand");
    blink.Apply(skeleton, 0.1f);
    EXPECT_EQ(slot.attachment, nullptr);
    // Same skeleton as the call before, which left the slot empty, so this later key must bring
    // the fist back.
    blink.Apply(skeleton, 0.25f);
    ASSERT_NE(slot.attachment, nullptr);
    EXPECT_EQ(data->AttachmentName(slot.attachment->name), "fist");
}

}  // namespace
}  // namespace engine
