/*
 * Checks the stream operators, first on plain subjects and properties, then on streams driven by
 * frame time. Each test records what reaches its subscriber in a vector and compares the whole
 * sequence, so a missing, extra or misplaced value fails. The plain tests push values by hand with
 * OnNext and need no Runtime. The FrameClockTest ones subscribe first and then call Step, which
 * moves the clock and lets due ticks out.
 */
#include "engine/reactive/Observable.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/reactive/ReactiveProperty.hpp"
#include "engine/reactive/Subject.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(ObservableTest, WhereSelectDistinctSkipFirstCompose) {
    Subject<int> source;
    std::vector<std::string> seen;
    // The operators act in the order written. The inputs 2 3 4 4 6 2 8 become 2 4 4 6 2 8, halved
    // 1 2 2 3 1 4, then 1 2 3 1 4 without the repeat, and Skip drops the leading 1. The later 1
    // stays, since only neighbours are compared.
    auto chain = source.Where([](int v) { return v % 2 == 0; })
                     .Select([](int v) { return v / 2; })
                     .DistinctUntilChanged()
                     .Skip(1)
                     .Subscribe([&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    std::vector<int> firsts;
    bool firstDone = false;
    auto first = source.First().Subscribe([&](int v) { firsts.push_back(v); }, [&] { firstDone = true; });
    for (int v : {2, 3, 4, 4, 6, 2, 8}) source.OnNext(v);
    source.OnCompleted();
    EXPECT_THAT(seen, ElementsAre("2", "3", "1", "4", "done"));
    EXPECT_THAT(firsts, ElementsAre(2));
    EXPECT_TRUE(firstDone);
}

TEST(ObservableTest, FirstOfAPropertyTakesTheCurrentValueAndLetsGo) {
    ReactiveProperty<int> value(7);
    std::vector<int> seen;
    // The value 7 arrives during Subscribe itself, and the property has no observer afterwards
    // although sub is still alive.
    auto sub = value.First().Subscribe([&](int v) { seen.push_back(v); });
    value.SetValue(8);
    EXPECT_THAT(seen, ElementsAre(7));
    EXPECT_FALSE(value.HasObservers());
}

TEST(ObservableTest, ZipPairsValuesInOrderAndCompletesWhenOneSideRunsOut) {
    Subject<int> numbers;
    Subject<std::string> names;
    std::vector<std::string> seen;
    auto sub = numbers.Zip(names.AsObservable(), [](int n, const std::string& s) { return s + std::to_string(n); })
                   .Subscribe([&](const std::string& s) { seen.push_back(s); }, [&] { seen.push_back("done"); });
    numbers.OnNext(1);
    numbers.OnNext(2);
    names.OnNext("a");
    numbers.OnNext(3);
    names.OnNext("b");
    // The 3 is still waiting for a partner, so completion is held back until "c" has paired with
    // it; after that no further pair is possible.
    numbers.OnCompleted();
    names.OnNext("c");  // pairs with 3
    EXPECT_THAT(seen, ElementsAre("a1", "b2", "c3", "done"));

    Subject<int> x, y;
    std::vector<std::pair<int, int>> pairs;
    auto pairSub = x.Zip(y.AsObservable()).Subscribe([&](const std::pair<int, int>& p) { pairs.push_back(p); });
    // y speaks first, yet the pair is (1, 10): its order follows the two sources, not the order of
    // arrival.
    y.OnNext(10);
    x.OnNext(1);
    EXPECT_THAT(pairs, ElementsAre(std::pair(1, 10)));
}

class FrameClockTest : public ::testing::Test {
protected:
    // The streams below take no runtime argument; they run on the frames and time of this one.
    Runtime runtime;
};

TEST_F(FrameClockTest, EveryUpdateTicksOncePerFrameWithTheFrameCount) {
    std::vector<long> frames;
    auto sub = Observable<>::EveryUpdate().Subscribe([&](long f) { frames.push_back(f); });
    runtime.Step(0.01);
    runtime.Step(0.01);
    sub.Dispose();
    runtime.Step(0.01);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST_F(FrameClockTest, TimerFiresOnceAfterItsFrameTimeThenCompletes) {
    std::vector<std::string> seen;
    auto sub = Observable<>::Timer(1.0).Subscribe(
        [&](long v) { seen.push_back("tick " + std::to_string(v) + " at " + std::to_string(Time::time())); },
        [&] { seen.push_back("done"); });
    // The timer can fire only on a frame, so the one set for 1.0 goes off at 1.2, the first frame
    // at or past it.
    for (int i = 0; i < 4; ++i) runtime.Step(0.3);  // 0.3 0.6 0.9 1.2
    EXPECT_THAT(seen, ElementsAre("tick 0 at 1.200000", "done"));
    runtime.Step(5);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FrameClockTest, IntervalTicksEveryPeriodAndCanTickAtOnce) {
    std::vector<std::string> seen;
    auto every = Observable<>::Interval(0.5).Subscribe([&](long v) { seen.push_back("i" + std::to_string(v)); });
    auto atOnce = Observable<>::Interval(0.5, true).Subscribe([&](long v) { seen.push_back("a" + std::to_string(v)); });
    // With a delay of 0 the first tick still waits for a frame, unlike the interval that ticks at
    // once inside Subscribe.
    auto timer = Observable<>::Timer(0, 0.5).Subscribe([&](long v) { seen.push_back("t" + std::to_string(v)); });
    EXPECT_THAT(seen, ElementsAre("a0"));
    seen.clear();
    for (int i = 0; i < 4; ++i) runtime.Step(0.25);  // 0.25 0.5 0.75 1.0
    // At 0.25 only t0 is due. At 0.5 and 1.0 all three tick, in the order they subscribed, and
    // 0.75 gives nothing: the timer's period runs from its due time 0, not from the frame at 0.25
    // that delivered t0.
    EXPECT_THAT(seen, ElementsAre("t0", "i0", "a1", "t1", "i1", "a2", "t2"));
}

TEST_F(FrameClockTest, IntervalAfterALongFrameDropsMissedTicks) {
    std::vector<long> ticks;
    auto sub = Observable<>::Interval(1.0).Subscribe([&](long v) { ticks.push_back(v); });
    // Three periods have passed but one tick comes out. The frame at 3.6 adds none, so the missed
    // ones are not made up later, and the frame at 4.6 gives 1 because the value counts ticks
    // delivered, not periods elapsed.
    runtime.Step(3.5);
    runtime.Step(0.1);
    runtime.Step(1.0);
    EXPECT_THAT(ticks, ElementsAre(0, 1));
}

TEST_F(FrameClockTest, DelayShiftsEachValueByFrameTimeAndCompletesAfterTheLast) {
    Subject<int> source;
    std::vector<std::string> seen;
    auto sub = source.Delay(0.5).Subscribe(
        [&](int v) { seen.push_back(std::to_string(v) + "@" + std::to_string(Time::time())); },
        [&] { seen.push_back("done"); });
    source.OnNext(1);  // time 0
    runtime.Step(0.25);
    source.OnNext(2);  // time 0.25
    // Completes at 0.25 with both values still pending; "done" has to wait until 2 has come out at
    // 0.75.
    source.OnCompleted();
    runtime.Step(0.25);
    runtime.Step(0.25);
    EXPECT_THAT(seen, ElementsAre("1@0.500000", "2@0.750000", "done"));
}

TEST_F(FrameClockTest, StreamsSubscribedInsideAComponentDieWithIt) {
    struct Ticker : Component {
        int ticks = 0;
        void Start() override {
            // The lambda holds a bare this, so AddTo is what keeps the stream from outliving the
            // component. Start runs within the first step, early enough to catch that frame's
            // tick.
            Observable<>::EveryUpdate().Subscribe([this](long) { ++ticks; }).AddTo(*this);
        }
    };
    Object& obj = runtime.CreateObject("ticker");
    auto* ticker = obj.AddComponent<Ticker>();
    runtime.Step(0.01);
    runtime.Step(0.01);
    EXPECT_EQ(ticker->ticks, 2);
    Destroy(obj);
    runtime.Step(0.01);  // would write into the freed ticker if still subscribed
    runtime.Step(0.01);
}

}  // namespace
}  // namespace engine
