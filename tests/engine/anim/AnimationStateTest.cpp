/*
 * Plays animations on numbered tracks and checks which one is current, at what time, and what pose
 * results. The fixture shares one set of skeleton data between a Skeleton and an AnimationState,
 * and its Step first moves the tracks' time and then writes the pose. Most expected values come
 * from two clips: swing turns the arm from 90 to 0 degrees in 1 s, and wave scales the hand from 1
 * to 2 in 0.5 s. The last test drives a shipped skeleton frame by frame instead.
 */
#include "engine/anim/AnimationState.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/anim/SkeletonFixture.hpp"
#include "engine/log/Log.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Gives an empty track a text of its own, so a failed comparison prints something readable instead
// of following a null entry.
std::string_view Playing(const AnimationState& state, int track = 0) {
    const TrackEntry* entry = state.GetCurrent(track);
    return entry ? entry->animationName() : std::string_view("(nothing)");
}

class AnimationStateTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order, and the skeleton and the state are
    // both built from it.
    std::shared_ptr<const SkeletonData> data = test::TestSkeletonData();
    Skeleton skeleton{data};
    AnimationState state{data};

    // Update comes first so that Apply poses the skeleton for the time just reached; the other way
    // round the pose would lag one step behind.
    void Step(float dt) {
        state.Update(dt);
        state.Apply(skeleton);
    }
    float ArmRotation() { return skeleton.FindBone("arm")->rotation; }
    float HandScaleX() { return skeleton.FindBone("hand")->scaleX; }
};

TEST_F(AnimationStateTest, QueuedAnimationFollowsTheCurrentOneAfterItsDelayKeepingTheTimeCarriedOver) {
    ASSERT_TRUE(state.SetAnimation(0, "wave", false));         // 0.5 s
    // The delay counts from the end of wave: 0.5 + 0.25 = 0.75 s.
    ASSERT_TRUE(state.AddAnimation(0, "swing", true, 0.25f));  // from 0.75 s on
    EXPECT_EQ(state.QueuedCount(0), 1u);

    Step(0.5f);
    EXPECT_EQ(Playing(state), "wave");  // played through, holding its last pose during the delay
    EXPECT_FLOAT_EQ(HandScaleX(), 2.0f);
    Step(0.125f);
    EXPECT_EQ(Playing(state), "wave");

    Step(0.25f);  // 0.875 s: swing began at 0.75 s
    ASSERT_EQ(Playing(state), "swing");
    // 0.875 − 0.75 = 0.125: the part of the step that lies past the start is not lost.
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.125f);
    EXPECT_EQ(state.QueuedCount(0), 0u);
    EXPECT_NEAR(ArmRotation(), 90.0f - 90.0f * 0.125f, 1e-4);
    EXPECT_FLOAT_EQ(HandScaleX(), 1.0f);  // what wave keyed is back to the setup pose
}

TEST_F(AnimationStateTest, EntryQueuedWithoutDelayStartsWhenTheCurrentOneEndsAndOnlyThen) {
    state.SetAnimation(0, "swing", false);
    Step(0.75f);
    // Added at 0.75 s, it is due at the end of swing at 1 s. The steps reach 0.875 s, still swing,
    // and then 1.125 s, which is 0.125 s into wave.
    state.AddAnimation(0, "wave", false, 0);
    Step(0.125f);
    EXPECT_EQ(Playing(state), "swing");
    Step(0.25f);
    EXPECT_EQ(Playing(state), "wave");
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.125f);

    // Queued behind an entry that finished long ago, the new one starts from this step only.
    Step(5.0f);
    // Wave ended more than 4 s ago. Counting from that end would start swing far past its own
    // length, so its time is just this step's 0.25 s.
    state.AddAnimation(0, "swing", false, 0);
    Step(0.25f);
    EXPECT_EQ(Playing(state), "swing");
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.25f);
}

TEST_F(AnimationStateTest, EntryQueuedBehindALoopStartsAtTheEndOfTheRunningCycle) {
    state.SetAnimation(0, "swing", true);  // 1 s cycles
    Step(1.25f);
    // At 1.25 s the second cycle is running and ends at 2 s. The steps reach 1.75 s, still swing,
    // and then 2.25 s, which is 0.25 s into wave.
    state.AddAnimation(0, "wave", false, 0);
    Step(0.5f);
    EXPECT_EQ(Playing(state), "swing");
    Step(0.5f);
    ASSERT_EQ(Playing(state), "wave");
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.25f);
}

TEST_F(AnimationStateTest, LoopingEntryWrapsAndCountsEachCompletion) {
    std::vector<std::string> completed;
    state.completed.Add([&](const TrackEntry& entry) { completed.emplace_back(entry.animationName()); });
    state.SetAnimation(0, "swing", true);
    Step(0.75f);
    EXPECT_TRUE(completed.empty());
    Step(0.75f);  // 1.5 s: half-way through the second cycle
    EXPECT_NEAR(ArmRotation(), 45.0f, 1e-4);
    EXPECT_EQ(state.GetCurrent(0)->completions, 1);
    // One step from 1.5 to 3.5 s passes the cycle ends at 2 s and 3 s, and each raises its own
    // event.
    Step(2.0f);
    EXPECT_EQ(state.GetCurrent(0)->completions, 3);
    EXPECT_THAT(completed, ElementsAre("swing", "swing", "swing"));

    state.SetAnimation(0, "wave", false);  // a one-shot completes once and holds
    // Landing exactly on the end at 0.5 s is enough to complete; the second step adds no event, so
    // the total is 3 + 1 = 4.
    Step(0.5f);
    Step(1.0f);
    EXPECT_EQ(completed.size(), 4u);
    EXPECT_EQ(Playing(state), "wave");
}

TEST_F(AnimationStateTest, TellsWhichAnimationEachTrackPlays) {
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    state.SetAnimation(0, "swing", true);
    // Track 1 is left out on purpose: a gap between used tracks must read as empty.
    state.SetAnimation(2, "wave", false);
    EXPECT_EQ(Playing(state, 0), "swing");
    EXPECT_EQ(Playing(state, 1), "(nothing)");
    EXPECT_EQ(Playing(state, 2), "wave");

    // Puts something in the queue, so that the next call has an entry to drop.
    state.AddAnimation(0, "wave", false, 0);
    state.SetAnimation(0, "blink", false);  // replaces the entry and empties the queue
    EXPECT_EQ(Playing(state, 0), "blink");
    EXPECT_EQ(state.QueuedCount(0), 0u);

    state.ClearTrack(2);
    EXPECT_EQ(state.GetCurrent(2), nullptr);
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, ClearedTrackReturnsWhatItKeyedToTheSetupPose) {
    state.SetAnimation(0, "swing", false);
    Step(0.5f);
    EXPECT_NEAR(ArmRotation(), 45.0f, 1e-4);
    state.ClearTrack(0);
    // The state holds no skeleton of its own, so the reset is checked after another Apply. By then
    // swing had also moved the root to x = 1, which has to go back to 0.
    Step(0.1f);
    EXPECT_FLOAT_EQ(ArmRotation(), 90.0f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("root")->x, 0.0f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideLowerOnes) {
    state.SetAnimation(0, "wave", false);
    state.SetAnimation(1, "swing", false);
    // Swing is a quarter through, 90 − 22.5 = 67.5 degrees, and wave is half through, a scale of
    // 1.5.
    Step(0.25f);
    EXPECT_NEAR(ArmRotation(), 67.5f, 1e-4);  // only track 1 keys the arm
    EXPECT_FLOAT_EQ(HandScaleX(), 1.5f);      // track 0 still poses the hand
}

TEST_F(AnimationStateTest, EntryAddedToAnEmptyTrackWaitsItsDelay) {
    // On an empty track the entry is current at once, but its own time waits for the delay. After
    // 0.75 s in all it has played 0.25 s.
    state.AddAnimation(0, "swing", false, 0.5f);
    EXPECT_EQ(Playing(state), "swing");
    Step(0.25f);
    EXPECT_FLOAT_EQ(ArmRotation(), 90.0f);  // not started yet
    Step(0.5f);
    EXPECT_NEAR(ArmRotation(), 90.0f - 90.0f * 0.25f, 1e-4);
}

TEST_F(AnimationStateTest, CompletionHandlerMayReplaceTheEntry) {
    state.completed.Add([&](const TrackEntry& entry) {
        // Changes the track from inside Update. The entry is not used after the call, which
        // replaces it.
        if (entry.animationName() == "wave") state.SetAnimation(0, "swing", false);
    });
    state.SetAnimation(0, "wave", false);
    state.AddAnimation(0, "blink", false, 0);
    Step(0.75f);
    EXPECT_EQ(Playing(state), "swing");  // the handler's choice, not the queued blink
    // The step went 0.25 s past the end of wave, but an entry set by the handler starts at zero
    // and does not inherit that rest.
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.0f);
}

TEST_F(AnimationStateTest, UnknownAnimationOrTrackIsRefusedWithAWarningNamingTheFile) {
    LogCapture capture;
    // Something must be playing, to show that the refused calls leave the track and its queue as
    // they were.
    state.SetAnimation(0, "swing", true);
    EXPECT_EQ(state.SetAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "dance", false, 0), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "swing", false), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "test.json: no animation \"dance\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "track -1"));
    EXPECT_EQ(Playing(state), "swing");
    EXPECT_EQ(state.QueuedCount(0), 0u);
}

// How a piece drives its skeleton: a one-shot with the idle loop queued behind it, on frames.
TEST(AnimationStatePieceTest, ShippedPieceMovesThenIdlesAndStaysDead) {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    ASSERT_TRUE(SkeletonData::Load(base::AssetPath("skeletons/piece.json"), data, error)) << error;
    Skeleton skeleton(data);
    AnimationState state(data);
    // Read from the data, so the test still fits if the shipped animation changes length.
    const float moveLength = data->FindAnimation("move")->duration;
    state.SetAnimation(0, "move", false);
    state.AddAnimation(0, "idle", true, 0);
    float elapsed = 0;
    while (elapsed + 1.0f / 60 < moveLength) {
        state.Update(1.0f / 60);
        elapsed += 1.0f / 60;
        ASSERT_EQ(Playing(state), "move") << elapsed;
    }
    // The loop stops one frame short of the end. The first update reaches or passes it, and the
    // second gives room for rounding in the summed frame times.
    state.Update(1.0f / 60);
    state.Update(1.0f / 60);
    EXPECT_EQ(Playing(state), "idle");
    EXPECT_TRUE(state.GetCurrent(0)->loop);

    state.SetAnimation(0, "dead", false);
    // 180 frames are 3 s. Setting dead replaced the idle loop, so nothing is left to take over
    // afterwards.
    for (int frame = 0; frame < 180; ++frame) state.Update(1.0f / 60);
    EXPECT_EQ(Playing(state), "dead");
    // The skeleton is posed just once, here, since the checks above needed only the state's time.
    state.Apply(skeleton);
    EXPECT_EQ(data->AttachmentName(skeleton.FindSlot("eyes")->attachmentName), "eyes_dead");
}

}  // namespace
}  // namespace engine
