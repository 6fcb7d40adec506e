/*
 * Tests single tweens end to end: a factory call makes a tween and returns a handle, the runtime's
 * steps advance it, and the test reads the driven value back. The first frame after creation takes
 * the start value and each later one adds 1/8 s, which is why counts are written as 1 + n. The
 * tests cover landing, loops, delays, relative ends, and death by handle, by target or with the
 * target. The last two look at the pool behind the handles: reuse of records, and stepping without
 * allocation.
 */
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "TweenFixture.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "support/AllocationCounter.hpp"

namespace engine::test {
namespace {

class TweensTest : public TweenFixture {};

TEST_F(TweensTest, MoveLandsExactlyOnItsEndAfterItsDurationAndCompletesOnce) {
    Object& piece = Make();
    piece.transform().SetLocalPosition({1, 2, 3});
    // Not exact in binary, so start + (end - start) could be off by a rounding step. The == below
    // needs the tween to land on the end value itself.
    const glm::vec3 end{0.1f, 0.7f, -3.3f};
    int completed = 0;
    TweenHandle move =
        Tweens::MoveLocal(piece.transform(), end, 0.5).SetEase(Ease::InOutBack).OnComplete([&] { ++completed; });

    Frames(1);  // the start value is taken; the clock runs from the next frame
    EXPECT_EQ(piece.transform().localPosition(), glm::vec3(1, 2, 3));
    Frames(3);
    // At 0.375 s of 0.5 s the tween has one frame left.
    EXPECT_NE(piece.transform().localPosition(), end);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(move.IsPlaying());
    Frames(1);
    EXPECT_EQ(piece.transform().localPosition(), end);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(move.IsActive()) << "a completed tween is gone";
    Frames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, EveryEaseEndsExactlyAndPassesItsCurveHalfway) {
    const Ease eases[] = {Ease::Linear,    Ease::OutQuad,     Ease::OutCubic,
                          Ease::InOutBack, Ease::InOutBounce, Ease::OutExpo};
    std::vector<float> values(std::size(eases), 0.0f);
    for (std::size_t i = 0; i < std::size(eases); ++i) {
        // The index is captured by value because the callbacks outlive this loop; the vector is
        // captured by reference and keeps its size.
        Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 10.0f, 1.0)
            .SetEase(eases[i]);
    }
    Frames(1 + 4);  // half of the second
    for (std::size_t i = 0; i < std::size(eases); ++i) {
        SCOPED_TRACE(std::string(EaseName(eases[i])));
        // Each value starts at 0 and heads for 10, so half time shows the bare curve scaled by 10.
        EXPECT_NEAR(values[i], 10.0f * EvaluateEase(eases[i], 0.5f), 1e-5f);
    }
    Frames(4);
    for (std::size_t i = 0; i < std::size(eases); ++i) EXPECT_EQ(values[i], 10.0f) << EaseName(eases[i]);
}

TEST_F(TweensTest, OutQuadIsTheDefaultEase) {
    Object& box = Make();
    box.transform().SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(box.transform(), 2.0f, 1.0);
    Frames(1 + 4);
    EXPECT_NEAR(box.transform().localScale().x, 1.5f, 1e-6f);  // 2 * (1 - 0.5^2)
}

TEST_F(TweensTest, YoyoLoopsRunEverySecondRoundBackwards) {
    Object& piece = Make();
    int rounds = 0;
    int completed = 0;
    Tweens::MoveLocal(piece.transform(), {4, 0, 0}, 0.5)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++rounds; })
        .OnComplete([&] { ++completed; });
    Frames(1);
    // Rounds of 0.5 s going up, down and up again. An odd number of rounds ends on the end value.
    const float expected[] = {2, 4, 2, 0, 2, 4};  // every 0.25 s
    for (float x : expected) {
        Frames(2);
        EXPECT_EQ(piece.transform().localPosition().x, x);
    }
    // The step callback fires for the final round too, and completion fires once, after all
    // rounds.
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(completed, 1);

    // For ever, as the turn glow pulses: back at the start exactly after every second round.
    Swatch& glow = *Make("glow").AddComponent<Swatch>();
    TweenHandle pulse = Tweens::Color(glow, {1, 1, 1, 0.5f}, 0.75).SetLoops(-1, LoopType::Yoyo);
    // A round of 0.75 s is six frames, so the first ends on 0.5 and the next is back at exactly 1.
    Frames(1 + 6);
    EXPECT_EQ(glow.color.a, 0.5f);
    Frames(6);
    EXPECT_EQ(glow.color, glm::vec4(1.0f));
    Frames(100);
    EXPECT_TRUE(pulse.IsPlaying());
    // 6 + 6 + 100 frames after the start make 112 / 6 = 18 whole rounds.
    EXPECT_EQ(pulse.CompletedLoops(), 18);
}

TEST_F(TweensTest, RestartLoopsJumpBackToTheStartValue) {
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5).SetEase(Ease::Linear).SetLoops(2);
    Frames(1 + 3);
    EXPECT_EQ(value, 0.75f);
    Frames(2);
    // At 0.625 s the second round is 0.125 / 0.5 = 0.25 along. The start value 0 is kept from the
    // first round; reading it again through the getter would give a larger number.
    EXPECT_EQ(value, 0.25f);
    Frames(3);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweensTest, KillStopsWhereTheTweenIsUnlessAskedToComplete) {
    Object& piece = Make();
    int completed = 0;
    int killed = 0;
    TweenHandle move = Tweens::MoveLocal(piece.transform(), {8, 0, 0}, 1.0)
                           .SetEase(Ease::Linear)
                           .OnComplete([&] { ++completed; })
                           .OnKill([&] { ++killed; });
    // Half of the second has run, so the piece is at 4, and that is where it must stay after the
    // kill.
    Frames(1 + 4);
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    Frames(8);
    EXPECT_EQ(piece.transform().localPosition().x, 4.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);

    // By target: every tween of the glow goes, others stay; with `complete` they land first.
    Swatch& glow = *Make("glow").AddComponent<Swatch>();
    Swatch& other = *Make("other").AddComponent<Swatch>();
    Tweens::Color(glow, {1, 0, 0, 1}, 1.0);
    Tweens::Fade(glow, 0.0f, 1.0);
    TweenHandle stays = Tweens::Color(other, {0, 0, 1, 1}, 1.0);
    Frames(2);
    // Colour and fade tweens both count the swatch as their target, and the return value is the
    // number killed.
    EXPECT_EQ(Tweens::Kill(glow), 2);
    const glm::vec4 left = glow.color;
    Frames(2);
    EXPECT_EQ(glow.color, left);
    EXPECT_TRUE(stays.IsPlaying());

    TweenHandle finishing = Tweens::Scale(piece.transform(), 3.0f, 1.0).OnComplete([&] { ++completed; });
    Frames(2);
    // The tween was made on the transform but is found through its object. The earlier move is
    // already dead, so the count is 1.
    EXPECT_EQ(Tweens::Kill(piece, true), 1);
    EXPECT_EQ(piece.transform().localScale(), glm::vec3(3.0f));
    // The killed move left this counter at 0, so the 1 comes from landing this tween.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(finishing.IsActive());
}

TEST_F(TweensTest, TweenDiesWithItsTargetWithoutCompletingOrWriting) {
    Object& piece = Make();
    Swatch& image = *Make("image").AddComponent<Swatch>();
    float volume = 1;
    int completed = 0;
    TweenHandle move = Tweens::Move(piece.transform(), {5, 0, 0}, 1.0).OnComplete([&] { ++completed; });
    TweenHandle fade = Tweens::Fade(image, 0.0f, 1.0).OnComplete([&] { ++completed; });
    // A getter and setter alone name no object. SetTarget ties this tween's life to the image, so
    // it stops with it although it writes an unrelated float.
    TweenHandle custom =
        Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 1.0).SetTarget(image).OnComplete([&] {
            ++completed;
        });
    Frames(3);
    runtime.Destroy(piece);
    runtime.Destroy(image);
    Frames(1);  // destroys run at the end of the frame
    const float volumeAtDeath = volume;
    // 1.5 s is longer than any of the three tweens had left, so a survivor would have completed
    // and raised the counter.
    Frames(12);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(volume, volumeAtDeath);
    EXPECT_EQ(TweenSystem::Current().pool().ActiveCount(), 0u);

    // A kept tween that finished (or is paused) goes with its target too.
    Object& label = Make("label");
    // Without auto-kill the finished tween stays active until something ends it, here the death of
    // its target.
    TweenHandle kept = Tweens::Scale(label.transform(), 2.0f, 0.25).SetAutoKill(false);
    Frames(3);
    ASSERT_TRUE(kept.IsComplete());
    runtime.Destroy(label);
    Frames(2);
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweensTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    Object& piece = Make();
    Tweens::MoveLocal(piece.transform(), {10, 0, 0}, 0.5).SetDelay(0.25).SetEase(Ease::Linear);
    // One frame into the two-frame delay.
    Frames(1 + 1);
    piece.transform().SetLocalPosition({6, 0, 0});  // moved by someone during the delay
    Frames(1);
    EXPECT_EQ(piece.transform().localPosition().x, 6.0f);
    Frames(2);
    // Halfway from 6 to 10. Had the start value been taken at creation, this would be 5.
    EXPECT_EQ(piece.transform().localPosition().x, 8.0f);
    Frames(2);
    EXPECT_EQ(piece.transform().localPosition().x, 10.0f);
}

TEST_F(TweensTest, FromAndRelativeChangeWhereTheTweenStartsAndEnds) {
    Object& label = Make();
    label.transform().SetLocalScale(glm::vec3(1.0f));
    // The label's scale is already 1, the end value, so only the explicit start makes any change
    // visible.
    Tweens::Scale(label.transform(), 1.0f, 0.5).From(glm::vec3(0.0f));
    Frames(1);
    EXPECT_EQ(label.transform().localScale(), glm::vec3(0.0f)) << "a From tween shows its start at once";

    Object& piece = Make();
    piece.transform().SetLocalPosition({2, 1, 0});
    // The target is an offset here: (2, 1, 0) + (3, 0, 0) = (5, 1, 0).
    Tweens::MoveLocal(piece.transform(), {3, 0, 0}, 0.25).SetRelative();
    Frames(3);
    EXPECT_EQ(piece.transform().localPosition(), glm::vec3(5, 1, 0));
    Frames(1);
    EXPECT_EQ(label.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweensTest, AnchoredXTweenLeavesYToOthers) {
    Object& panel = runtime.CreateObject("panel", nullptr, TransformKind::Rect);
    RectTransform& rect = *panel.rectTransform();
    rect.SetAnchoredPosition({-300, 40});
    Tweens::AnchorPositionX(rect, 0, 0.25);
    Frames(2);
    // Changes y halfway through the tween. An x tween that wrote the whole vector would put y back
    // to 40.
    rect.SetAnchoredPosition({rect.anchoredPosition().x, 55});
    Frames(1);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 55);

    Tweens::AnchorPosition(rect, {10, 20}, 0.25);
    Frames(3);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 10);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 20);
}

// Two shapes of camera: this one has a getter and a setter, the other a plain member with the
// getter's name. FieldOfView has to compile and work for both.
struct MethodCamera : Component {
    float fieldOfView() const { return fov; }
    void SetFieldOfView(float value) { fov = value; }
    float fov = 60;
};
struct FieldCamera : Component {
    float fieldOfView = 60;
};

TEST_F(TweensTest, FieldOfViewTweenDrivesAnyCameraAndDiesWithIt) {
    auto& a = *Make("a").AddComponent<MethodCamera>();
    auto& b = *Make("b").AddComponent<FieldCamera>();
    Tweens::FieldOfView(a, 48, 0.25);
    TweenHandle tb = Tweens::FieldOfView(b, 48, 0.25);
    Frames(3);
    EXPECT_EQ(a.fov, 48.0f);
    EXPECT_EQ(b.fieldOfView, 48.0f);
    // The first tween on this camera has finished and gone, so only the new one is left to be
    // counted by Kill.
    tb = Tweens::FieldOfView(b, 30, 1.0);
    EXPECT_EQ(Tweens::Kill(b), 1) << "killed by the camera it drives";
}

TEST_F(TweensTest, ChainedTweensStartFromWhereThePreviousEnded) {
    Object& box = Make();
    box.transform().SetLocalScale({1, 0, 1});
    Tweens::Scale(box.transform(), {1, 1.05f, 1}, 0.25).OnComplete([&] {
        // Runs inside the pool's step, so the pool must cope with a tween being added while it is
        // advancing.
        Tweens::Scale(box.transform(), 1.0f, 0.125);
    });
    Frames(3);  // the follow-up, made on completion, takes its start value in the same step
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1, 1.05f, 1));
    // One frame is enough for the 0.125 s follow-up. A tween made between frames would first need
    // a frame to take its start value.
    Frames(1);
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweensTest, StaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
    Object& piece = Make();
    TweenHandle first = Tweens::MoveLocal(piece.transform(), {1, 0, 0}, 1.0);
    first.Kill();
    Frames(1);  // the killed record is freed after the step
    // Equal counts before and after the next creation prove that the new tween took the freed
    // record and not a new one.
    const std::size_t records = TweenSystem::Current().pool().RecordCount();
    TweenHandle second = Tweens::MoveLocal(piece.transform(), {2, 0, 0}, 0.25);
    EXPECT_EQ(TweenSystem::Current().pool().RecordCount(), records) << "the record was reused";
    EXPECT_FALSE(first.IsActive());
    // The old handle now refers to a record that belongs to another tween, so both calls must do
    // nothing.
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying());
    Frames(3);
    EXPECT_EQ(piece.transform().localPosition().x, 2.0f);
}

TEST_F(TweensTest, SteppingRunningTweensAndRemakingOneEveryFrameAllocateNothing) {
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting is off under sanitizers";
    std::vector<Object*> objects;
    for (int i = 0; i < 64; ++i) objects.push_back(&Make());
    Object& panel = runtime.CreateObject("panel", nullptr, TransformKind::Rect);
    Swatch& swatch = *Make("swatch").AddComponent<Swatch>();
    float value = 0;
    // A mix of tween kinds, looping for ever so that they stay alive through the measurement.
    // Objects 0 to 7 move, 8 to 15 scale and 16 to 23 follow paths. Several tweens write the same
    // swatch and float, which is harmless because only allocations are checked.
    for (int i = 0; i < 8; ++i) {
        Tweens::Move(objects[i]->transform(), {1, 2, 3}, 0.5).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(objects[8 + i]->transform(), 2.0f, 0.75).SetLoops(-1, LoopType::Restart);
        Tweens::Path(objects[16 + i]->transform(), {{1, 1, 0}, {2, 0, 0}}, 0.5, PathType::CatmullRom,
                     PathMode::Sidescroller2D, 10)
            .SetLoops(-1, LoopType::Yoyo);
        Tweens::Color(swatch, {1, 1, 1, 0.5f}, 0.75).SetLoops(-1, LoopType::Yoyo);
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3).SetLoops(-1, LoopType::Yoyo);
        Tweens::AnchorPositionX(*panel.rectTransform(), 100, 0.4).SetLoops(-1, LoopType::Yoyo);
    }
    Sequence seq = Tweens::CreateSequence();
    seq.Insert(0, Tweens::MoveLocal(objects[40]->transform(), {0, 1, 0}, 0.5));
    // Changes nothing; it is there so that the sequence has a callback to fire.
    seq.InsertCallback(0.25, [&] { value += 0; });
    seq.SetLoops(-1, LoopType::Yoyo);
    Object& carried = *objects[50];
    auto follow = [&] { Tweens::MoveLocal(carried.transform(), glm::vec3(0.0f), 0.3); };
    // Warm-up: a 0.3 s tween is over within four frames, so after ten the pool has already grown
    // to the number of records this pattern needs. Without it, that growth would be counted below.
    for (int i = 0; i < 10; ++i) {
        follow();  // a carried piece restarts its slot tween every frame
        Frames(1);
    }
    // The tween step itself, apart from the rest of the frame.
    TweenPool& pool = TweenSystem::Current().pool();
    // Made after all the setup, so that only the loop below is measured.
    support::AllocationCounter counter;
    for (int i = 0; i < 30; ++i) {
        // Making the tween is inside the measured part, so creation must be free of allocation as
        // well as stepping.
        follow();
        // Advances the pool directly. Thirty steps are 3.75 s, so the loops wrap several times
        // while being counted.
        pool.Advance(kFrame);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace engine::test
