#include "engine/tween/Sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine::test {
namespace {

class SequenceTest : public TweenFixture {};

TEST_F(SequenceTest, TweensAndCallbacksRunAtTheirTimesAndFinishedOnesStopWriting) {
    Object& box = Make("box");
    Object& digit = Make("digit");
    Object& mark = Make("mark");
    box.transform().SetLocalScale({1, 0, 1});
    digit.transform().SetLocalScale(glm::vec3(0.0f));
    std::vector<std::string> log;
    int sequenceDone = 0;

    // Timeline: the box at 0.5 with no length, the digit from 0.25 to 0.75, a callback at 0.5, and
    // the mark from 0.75 to 1.0. Append uses the latest end so far, which is the digit's.
    Sequence seq = Tweens::CreateSequence();
    // A zero-length tween at 0.5 whose completion starts a follow-up outside the sequence.
    seq.Insert(0.5, Tweens::Scale(box.transform(), {1, 0, 1}, 0).OnComplete([&] {
        log.push_back("box");
        // Made on its own during the step at 0.5, so it runs from 0.5 to 1.0 beside the sequence
        // and writes the same scale.
        Tweens::Scale(box.transform(), 1.0f, 0.5).SetEase(Ease::Linear);
    }));
    seq.Insert(0.25, Tweens::Scale(digit.transform(), 1.0f, 0.5).SetEase(Ease::Linear));
    seq.InsertCallback(0.5, [&] { log.push_back("callback"); });
    seq.Append(Tweens::MoveLocal(mark.transform(), {1, 0, 0}, 0.25).SetEase(Ease::Linear));  // at 0.75
    seq.OnComplete([&] { ++sequenceDone; });
    EXPECT_DOUBLE_EQ(seq.Duration(), 1.0);

    Frames(1);
    EXPECT_EQ(digit.transform().localScale(), glm::vec3(0.0f));
    Frames(2);  // 0.25
    EXPECT_EQ(digit.transform().localScale(), glm::vec3(0.0f));
    EXPECT_TRUE(log.empty());
    Frames(1);  // 0.375
    // (0.375 - 0.25) / 0.5 = 0.25 of the way from 0 to 1.
    EXPECT_EQ(digit.transform().localScale(), glm::vec3(0.25f));
    Frames(1);  // 0.5: the box tween and the callback, in insertion order
    EXPECT_EQ(log, (std::vector<std::string>{"box", "callback"}));
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1, 0, 1));
    EXPECT_EQ(mark.transform().localPosition().x, 0.0f);
    Frames(2);  // 0.75: the follow-up is halfway although the sequence's box tween lies behind
    // A sequence that went on writing its finished box tween would force y back to 0 here.
    EXPECT_FLOAT_EQ(box.transform().localScale().y, 0.5f);
    EXPECT_EQ(digit.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(mark.transform().localPosition().x, 0.0f);
    Frames(1);  // 0.875
    EXPECT_EQ(mark.transform().localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(box.transform().localScale().y, 0.75f);
    EXPECT_EQ(sequenceDone, 0);
    Frames(1);  // 1.0
    EXPECT_EQ(mark.transform().localPosition().x, 1.0f);
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(sequenceDone, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SequenceTest, JoinAndIntervalsPlaceTweensAfterEachOther) {
    Object& a = Make("a");
    Object& b = Make("b");
    Sequence seq = Tweens::CreateSequence();
    // Join starts b together with a at 0.25, so b ends at 0.75 and sets the duration; the appended
    // callback adds no time. At 0.375, a has done half of 1 and b a quarter of 2, hence 0.5 for
    // both.
    seq.AppendInterval(0.25)
        .Append(Tweens::MoveLocal(a.transform(), {1, 0, 0}, 0.25).SetEase(Ease::Linear))
        .Join(Tweens::MoveLocal(b.transform(), {2, 0, 0}, 0.5).SetEase(Ease::Linear))
        .AppendCallback([] {});
    EXPECT_DOUBLE_EQ(seq.Duration(), 0.75);
    Frames(1 + 3);  // 0.375
    EXPECT_EQ(a.transform().localPosition().x, 0.5f);
    EXPECT_EQ(b.transform().localPosition().x, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndYoyoPlaysBackwards) {
    Object& a = Make("a");
    int calls = 0;
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::MoveLocal(a.transform(), {2, 0, 0}, 0.5).SetEase(Ease::Linear));
    seq.InsertCallback(0, [&] { ++calls; });
    seq.SetLoops(2);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // At the boundary between rounds the start value wins over the end value 2, and the callback
    // at time 0 fires again. After the last round the end value stays.
    Frames(4);  // 0.5: the second round begins at the start again
    EXPECT_EQ(a.transform().localPosition().x, 0.0f);
    EXPECT_EQ(calls, 2);
    Frames(2);
    EXPECT_EQ(a.transform().localPosition().x, 1.0f);
    Frames(2);
    EXPECT_EQ(a.transform().localPosition().x, 2.0f);
    EXPECT_FALSE(seq.IsActive());

    Object& b = Make("b");
    Sequence yoyo = Tweens::CreateSequence();
    yoyo.Append(Tweens::MoveLocal(b.transform(), {2, 0, 0}, 0.5).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    Frames(1 + 4 + 2);  // 0.75: half way back
    EXPECT_EQ(b.transform().localPosition().x, 1.0f);
    // With an even number of yoyo rounds the sequence finishes on the start value.
    Frames(2);
    EXPECT_EQ(b.transform().localPosition().x, 0.0f);
}

TEST_F(SequenceTest, RewindRestoresStartValuesOfTweensOnTheSameTarget) {
    Object& box = Make();
    Sequence seq = Tweens::CreateSequence();
    // The second tween starts from 2, where the first one ends. Rewinding has to finish with the
    // first tween's start value, 1; restoring in forward order would leave 2.
    seq.Append(Tweens::Scale(box.transform(), 2.0f, 0.25)).Append(Tweens::Scale(box.transform(), 3.0f, 0.25));
    // Keeps the sequence alive after it completes, so that it can still be rewound and restarted.
    seq.SetAutoKill(false);
    Frames(1 + 4);
    EXPECT_EQ(box.transform().localScale(), glm::vec3(3.0f));
    EXPECT_TRUE(seq.IsComplete());
    seq.Rewind();
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));
    seq.Restart();
    Frames(1 + 2);
    EXPECT_EQ(box.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensAndStartedTweensAreRefused) {
    Object& a = Make();
    TweenHandle inner = Tweens::MoveLocal(a.transform(), {4, 0, 0}, 1.0).SetEase(Ease::Linear);
    Sequence seq = Tweens::CreateSequence();
    // The tween was made but no frame has run yet, so the sequence can still take it over.
    seq.Append(inner);
    Frames(1 + 2);
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    Frames(4);
    // Killed at 0.25 s, a quarter of the way to 4, and it stays there.
    EXPECT_EQ(a.transform().localPosition().x, 1.0f);

    LogCapture capture;
    TweenHandle running = Tweens::MoveLocal(a.transform(), {0, 0, 0}, 1.0);
    // This one frame starts the tween, which is what makes the Append below fail.
    Frames(1);
    Sequence late = Tweens::CreateSequence();
    late.Append(running);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "already started"));
    EXPECT_TRUE(running.IsPlaying()) << "a refused tween keeps running on its own";
}

// A sequence killed in the frame it was made frees its tweens with it. A tween made after the
// sequence still stood in the pool's running list then; it must leave that list too, or its free
// record is stepped, killed and freed a second time, and then handed out to two tweens at once.
TEST_F(SequenceTest, ATweenFreedWithItsKilledSequenceIsHandedOutToOneTweenOnly) {
    Object& a = Make("a");
    Object& b = Make("b");
    Object& c = Make("c");
    Object& d = Make("d");
    Sequence seq = Tweens::CreateSequence();
    seq.Append(Tweens::MoveLocal(a.transform(), {1, 0, 0}, 1.0));
    seq.Kill();
    Frames(2);

    // Two records are free now, the sequence's and its tween's; three new tweens get three records
    // of their own (had the tween's record been freed twice, two of them would share it).
    TweenHandle one = Tweens::MoveLocal(b.transform(), {4, 0, 0}, 0.5).SetEase(Ease::Linear);
    TweenHandle two = Tweens::MoveLocal(c.transform(), {8, 0, 0}, 0.5).SetEase(Ease::Linear);
    TweenHandle three = Tweens::MoveLocal(d.transform(), {2, 0, 0}, 0.5).SetEase(Ease::Linear);
    EXPECT_TRUE(one.IsActive());
    EXPECT_TRUE(two.IsActive());
    EXPECT_TRUE(three.IsActive());
    Frames(1 + 4);
    EXPECT_EQ(b.transform().localPosition().x, 4.0f);
    EXPECT_EQ(c.transform().localPosition().x, 8.0f);
    EXPECT_EQ(d.transform().localPosition().x, 2.0f);
}

}  // namespace
}  // namespace engine::test
