#include "engine/anim/Skeleton.hpp"

#include <gtest/gtest.h>

#include "engine/anim/SkeletonFixture.hpp"

namespace engine {
namespace {

TEST(SkeletonTest, WorldTransformsFollowTheParentChain) {
    Skeleton skeleton(test::TestSkeletonData());
    const Bone& hand = *skeleton.FindBone("hand");
    // The arm at (1, 0) is turned a quarter: 2 along it is 2 up.
    EXPECT_NEAR(hand.worldX, 1.0f, 1e-5);
    EXPECT_NEAR(hand.worldY, 2.0f, 1e-5);

    Bone& root = skeleton.bones()[0];
    root.scaleX = -1;  // mirrored, as a piece facing the other way
    root.y = 3;
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(hand.worldX, -1.0f, 1e-5);
    EXPECT_NEAR(hand.worldY, 5.0f, 1e-5);
    const glm::vec2 tip = hand.LocalToWorld({1, 0});  // one further along the (mirrored) arm
    EXPECT_NEAR(tip.x, -1.0f, 1e-5);
    EXPECT_NEAR(tip.y, 6.0f, 1e-5);
}

TEST(SkeletonTest, SkinSwitchSwapsThePicturesAndKeepsWhatEachSlotShows) {
    auto data = test::TestSkeletonData();
    Skeleton skeleton(data);
    Slot& body = *skeleton.FindSlot("body");
    Slot& hand = *skeleton.FindSlot("hand");
    EXPECT_EQ(body.attachment, nullptr);  // only the colour skins dress the body
    ASSERT_NE(hand.attachment, nullptr);  // the default skin's fist

    ASSERT_TRUE(skeleton.SetSkin("blue"));
    ASSERT_NE(body.attachment, nullptr);
    EXPECT_EQ(data->images[static_cast<std::size_t>(body.attachment->image)].name, "sprites/body_blue.svg");

    skeleton.SetAttachment(hand, data->FindAttachmentName("open"));
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(data->images[static_cast<std::size_t>(body.attachment->image)].name, "sprites/body_red.svg");
    EXPECT_EQ(data->AttachmentName(hand.attachmentName), "open");  // still open, from the default skin
    EXPECT_EQ(data->images[static_cast<std::size_t>(hand.attachment->image)].name, "atlas");

    EXPECT_FALSE(skeleton.SetSkin("green"));
    EXPECT_EQ(skeleton.skin()->name, "red");

    skeleton.SetToSetupPose();
    EXPECT_EQ(data->AttachmentName(hand.attachmentName), "fist");
}

}  // namespace
}  // namespace engine
