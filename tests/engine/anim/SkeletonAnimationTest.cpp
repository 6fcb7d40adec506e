/*
 * Runs the component that ties a skeleton and its animation state to a scene object. Data, skin
 * and starting animation are plain fields that Initialize reads; from then on runtime steps
 * advance the pose, and Quads turns it into textured rectangles placed by the object's transform.
 * The fixture starts with small test data and the red skin. The last test calls Advance and Quads
 * directly to count allocations.
 */
#include "engine/anim/SkeletonAnimation.hpp"

#include <gtest/gtest.h>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonFixture.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "support/AllocationCounter.hpp"

namespace engine {
namespace {

class SkeletonAnimationTest : public ::testing::Test {
protected:
    Runtime runtime;
    Object& object = runtime.CreateObject("Character_1_0");
    SkeletonAnimation* anim = object.AddComponent<SkeletonAnimation>();  // no data yet, as a template leaves it

    void SetUp() override {
        anim->skeletonDataAsset = test::TestSkeletonData();
        anim->initialSkinName = "red";
        // Comes after the fields are set, because it builds the skeleton and the state from them.
        anim->Initialize(true);
        ASSERT_TRUE(anim->valid());
    }
    float ArmRotation() { return anim->skeleton().FindBone("arm")->rotation; }
};

TEST_F(SkeletonAnimationTest, AdvancesWithTheFrameClockTimesItsTimeScale) {
    anim->state().SetAnimation(0, "swing", false);
    runtime.Step(0.25);
    EXPECT_NEAR(ArmRotation(), 67.5f, 1e-4);

    anim->timeScale = 2;
    // 0.125 s at double speed adds 0.25 s, so swing stands at 0.5 s: 90 − 45 = 45 degrees.
    runtime.Step(0.125);
    EXPECT_NEAR(ArmRotation(), 45.0f, 1e-4);

    anim->timeScale = 0;  // frozen
    runtime.Step(0.5);
    EXPECT_NEAR(ArmRotation(), 45.0f, 1e-4);
}

TEST_F(SkeletonAnimationTest, QuadsArePosedInDrawOrderAndPlacedThroughTheTransform) {
    object.transform().SetLocalPosition({5, 0, 0});
    object.transform().SetLocalScale({-2, 2, 1});  // facing the other way, twice the size

    // With this transform a point (x, y) lands at (5 − 2x, 2y): the corner (−2, 0) goes to (9, 0)
    // and (2, 2) goes to (1, 4). The negative scale puts the left corners on the right.
    const auto quads = anim->Quads();
    ASSERT_EQ(quads.size(), 2u);
    const SkeletonQuad& body = quads[0];
    EXPECT_EQ(body.drawOrder, 0);
    EXPECT_EQ(body.image->name, "sprites/body_red.svg");
    // The quad points into the image list of the skeleton data and holds no copy, so that data
    // must outlive it.
    EXPECT_EQ(body.image, &anim->skeleton().data().images[static_cast<std::size_t>(body.imageIndex)]);
    // 4 × 2 units standing on the root at (0, 0): corners (±2, 0) and (±2, 2), mirrored and doubled.
    const glm::vec3 expected[4] = {{9, 0, 0}, {1, 0, 0}, {1, 4, 0}, {9, 4, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::distance(body.positions[i], expected[i]), 0.0f, 1e-4) << i;
    }
    // Corner 0 is the picture's bottom left. Its v is 1 because v runs downwards from the top
    // edge.
    EXPECT_EQ(body.texCoords[0], glm::vec2(0, 1));
    EXPECT_EQ(body.texCoords[2], glm::vec2(1, 0));

    const SkeletonQuad& fist = quads[1];
    EXPECT_EQ(fist.drawOrder, 1);
    EXPECT_NEAR(fist.color.r, 1.0f, 1e-6);
    EXPECT_NEAR(fist.color.g, 0.0f, 1e-6);
    EXPECT_NEAR(fist.color.a, 128.0f / 255.0f, 1e-6);
    // The fist (2 × 1) is centred on the hand at (1, 2) and turned with the arm: 1 wide along y.
    const glm::vec2 centre = (fist.skeletonPositions[0] + fist.skeletonPositions[2]) / 2.0f;
    EXPECT_NEAR(centre.x, 1.0f, 1e-5);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5);
    // From the centre this corner is (−1, −0.5). A quarter turn makes it (0.5, −1), and adding (1,
    // 2) gives (1.5, 1).
    EXPECT_NEAR(fist.skeletonPositions[0].x, 1.5f, 1e-5);  // bottom-left of the picture, turned a quarter
    EXPECT_NEAR(fist.skeletonPositions[0].y, 1.0f, 1e-5);

    object.transform().SetLocalPosition({0, 10, 0});  // moved after posing: the next read follows it
    EXPECT_NEAR(anim->Quads()[0].positions[0].y, 10.0f, 1e-4);
}

TEST_F(SkeletonAnimationTest, InitializeAgainDropsThePoseTheStateAndTheSkinSwitch) {
    anim->state().SetAnimation(0, "swing", true);
    runtime.Step(0.5);
    // Leaves the starting skin, so that the forced call below has a switch to undo.
    anim->skeleton().SetSkin("blue");

    // Without force an initialised component is left alone, so the looping swing survives.
    anim->Initialize(false);  // already initialised: kept
    EXPECT_NE(anim->state().GetCurrent(0), nullptr);

    anim->Initialize(true);
    EXPECT_EQ(anim->state().GetCurrent(0), nullptr);
    EXPECT_EQ(anim->skeleton().skin()->name, "red");
    EXPECT_FLOAT_EQ(ArmRotation(), 90.0f);
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(ArmRotation(), 90.0f);  // nothing plays any more

    // After this there is no skeleton or state to ask, so the checks go through valid and Quads.
    anim->ClearState();
    EXPECT_FALSE(anim->valid());
    EXPECT_TRUE(anim->Quads().empty());
    runtime.Step(0.25);  // an empty component just waits
}

TEST_F(SkeletonAnimationTest, NewDataAndSkinTakeEffectAtInitializeWithTheStartingAnimation) {
    std::shared_ptr<const SkeletonData> frog;
    std::string error;
    ASSERT_TRUE(SkeletonData::Load(base::AssetPath("skeletons/frog.json"), frog, error)) << error;
    anim->skeletonDataAsset = frog;
    anim->initialSkinName = "blue";
    anim->animationName = "idle";
    anim->loop = true;
    anim->Initialize(true);
    // Compares addresses: the component uses the shared data itself and not a copy.
    EXPECT_EQ(&anim->skeleton().data(), frog.get());
    EXPECT_EQ(anim->state().GetCurrent(0)->animationName(), "idle");
    EXPECT_TRUE(anim->state().GetCurrent(0)->loop);
    EXPECT_EQ(anim->Quads().size(), frog->slots.size());
}

TEST_F(SkeletonAnimationTest, UnknownSkinOrMissingDataIsReported) {
    LogCapture capture;
    anim->initialSkinName = "purple";
    anim->Initialize(true);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "test.json: no skin \"purple\""));
    // An unknown skin is not fatal: the component falls back to the default skin, while missing
    // data below leaves it invalid.
    EXPECT_EQ(anim->skeleton().skin()->name, "default");

    anim->skeletonDataAsset = nullptr;
    anim->Initialize(true);
    EXPECT_FALSE(anim->valid());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Character_1_0\": no skeleton data"));
}

TEST(SkeletonAnimationAllocationTest, SteadyFramesOfEightPiecesAllocateNothing) {
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting is off under sanitizers";
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    ASSERT_TRUE(SkeletonData::Load(base::AssetPath("skeletons/piece.json"), data, error)) << error;
    Runtime runtime;
    std::vector<SkeletonAnimation*> pieces;
    for (int i = 0; i < 8; ++i) {
        auto* anim = runtime.CreateObject("piece").AddComponent<SkeletonAnimation>();
        anim->skeletonDataAsset = data;
        // Alternates two skins, so the pieces do not all show the same pictures.
        anim->initialSkinName = i % 2 ? "red1" : "blue2";
        anim->Initialize(true);
        anim->state().SetAnimation(0, "move", false);
        anim->state().AddAnimation(0, "idle", true, 0);
        pieces.push_back(anim);
    }
    // Calls the component directly and leaves the runtime out, so allocations by the runtime's own
    // step are not counted.
    const auto frame = [&] {
        for (SkeletonAnimation* anim : pieces) {
            anim->Advance(1.0f / 60);
            (void)anim->Quads();
        }
    };
    // One frame before counting lets buffers grow to their working size; the counter must start
    // after it.
    frame();
    support::AllocationCounter counter;
    for (int i = 0; i < 600; ++i) frame();  // through the switch to idle and several of its loops
    EXPECT_EQ(counter.Count(), 0u);
    // Shows that the counted frames really included the change from move to idle.
    EXPECT_EQ(pieces[0]->state().GetCurrent(0)->animationName(), "idle");
}

}  // namespace
}  // namespace engine
