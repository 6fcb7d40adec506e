/*
 * Runs coroutines on a component and steps the runtime by hand to see when they resume, how they
 * end and when their frames are freed. The fixture's host writes its own callbacks to a shared
 * journal, and most routines write there too, so one list shows how they interleave. Later tests
 * await a Pending, completed from this thread or another, and the last one uses Pending without a
 * runtime.
 */
#include "engine/core/Routine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Pending.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// Reports its frame callbacks between the routines' entries. A null journal silences it for tests
// that only care about the routine.
struct Host : Component {
    Journal* journal = nullptr;
    void Update() override {
        if (journal) journal->push_back("Update");
    }
    void LateUpdate() override {
        if (journal) journal->push_back("LateUpdate");
    }
};

// Counts live routine frames, so tests can see that stopped ones were freed.
struct FrameCounter {
    // One count for the whole test program, not reset between tests, so a test that uses it has to
    // end with its routines stopped.
    static inline int alive = 0;
    FrameCounter() { ++alive; }
    ~FrameCounter() { --alive; }
    // A copy would skip the counting constructor yet still count down when destroyed.
    FrameCounter(const FrameCounter&) = delete;
};

class RoutineTest : public ::testing::Test {
protected:
    // Uses up frame 1 with no time passing, so the first step in a test is frame 2 and the journal
    // starts empty.
    void SetUp() override {
        host = runtime.CreateObject("host").AddComponent<Host>();
        host->journal = &journal;
        runtime.Step(0);  // Start
        journal.clear();
    }
    Journal journal;  // outlives the runtime, whose teardown still reports
    Runtime runtime;
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsToFirstSuspensionInsideStartCoroutineThenResumesAtItsFramePoint) {
    auto routine = [](Journal& j) -> Routine {
        j.push_back("begin");
        co_await NextFrame{};
        j.push_back("next frame " + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        j.push_back("end of frame " + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(routine(journal));
    // The routine has already run to its first co_await by the time StartCoroutine returns.
    EXPECT_THAT(journal, ElementsAre("begin"));
    runtime.Step(0.01);
    // NextFrame resumes after Update and before LateUpdate, WaitForEndOfFrame after LateUpdate,
    // here both in frame 2.
    EXPECT_THAT(journal, ElementsAre("begin", "Update", "next frame 2", "LateUpdate", "end of frame 2"));
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsFollowsFrameTime) {
    auto routine = [](Journal& j) -> Routine {
        co_await WaitForSeconds{1.0};
        j.push_back("after 1s at " + std::to_string(Time::time()));
        co_await WaitForSeconds{0};
        j.push_back("zero waits a frame: " + std::to_string(Time::frameCount()));
    };
    host->journal = nullptr;
    host->SetEnabled(false);  // a disabled component's routines keep running
    host->StartCoroutine(routine(journal));
    runtime.Step(0.4);
    runtime.Step(0.4);
    EXPECT_TRUE(journal.empty());
    // 0.4 + 0.4 is short of the second; this step brings the time to 1.0 in frame 4. The zero wait
    // that follows still suspends, so its entry comes from frame 5.
    runtime.Step(0.2);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "after 1s at 1.000000");
    runtime.Step(0.2);
    EXPECT_EQ(journal.back(), "zero waits a frame: 5");
}

TEST_F(RoutineTest, AwaitingAChildRoutineRunsItToTheEndAndRethrows) {
    auto child = [](Journal& j, bool fail) -> Routine {
        j.push_back("child");
        co_await NextFrame{};
        if (fail) throw std::runtime_error("child failed");
        j.push_back("child done");
    };
    auto parent = [&](Journal& j) -> Routine {
        co_await child(j, false);
        j.push_back("parent resumed");
        try {
            co_await child(j, true);
        } catch (const std::runtime_error& e) {
            j.push_back(e.what());
        }
    };
    host->journal = nullptr;
    host->StartCoroutine(parent(journal));
    // The first child ends in this frame, and the parent resumes and starts the second child
    // within the same step. The next step makes that child throw, and the error surfaces at the
    // parent's co_await.
    runtime.Step(0.01);
    runtime.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("child", "child done", "parent resumed", "child", "child failed"));
}

TEST_F(RoutineTest, UncaughtExceptionIsLoggedAndEndsTheRoutine) {
    LogCapture capture;
    // The closure is a temporary that dies with this statement while the routine lives on, so the
    // lambda must not capture anything.
    host->StartCoroutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    runtime.Step(0.01);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    // The log names the owning object as well as the error, and the exception does not escape from
    // Step.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "host"));
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDestroyedOrDeactivatedAndFreesTheFrame) {
    auto forever = [](int& ticks) -> Routine {
        // Lives in the coroutine's frame. The loop has no end of its own, so the count only drops
        // when the routine is stopped and its frame destroyed.
        FrameCounter counter;
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    host->journal = nullptr;
    int ticks = 0;
    host->StartCoroutine(forever(ticks));
    Object& other = runtime.CreateObject("other");
    auto* otherHost = other.AddComponent<Host>();
    otherHost->StartCoroutine(forever(ticks));
    EXPECT_EQ(FrameCounter::alive, 2);
    runtime.Step(0.01);
    EXPECT_EQ(ticks, 2);

    // Deactivating frees the routine at once, without a step, unlike the Destroy below.
    other.SetActive(false);
    EXPECT_EQ(FrameCounter::alive, 1);
    Destroy(host->gameObject());
    runtime.Step(0.01);  // still ticks this frame, destroyed at its end
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(FrameCounter::alive, 0);
    runtime.Step(0.01);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StopFromInsideAndStopByHandle) {
    host->journal = nullptr;
    int a = 0, b = 0;
    auto selfStopping = [](Host& h, int& n) -> Routine {
        FrameCounter counter;
        ++n;
        // Called while this routine is running, so it carries on to its co_await and is freed
        // there. The second increment is not reached, and a stays 1.
        h.StopAllCoroutines();
        co_await NextFrame{};
        ++n;
    };
    auto counting = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    // Runs at once and makes b 1; stopping all routines then keeps it from counting again.
    RoutineHandle kept = host->StartOwnedCoroutine(counting(b));
    host->StartCoroutine(selfStopping(*host, a));  // stops both, itself once it suspends
    EXPECT_EQ(FrameCounter::alive, 0);
    EXPECT_EQ(a, 1);
    runtime.Step(0.01);
    EXPECT_EQ(b, 1);

    // Starting counts straight away: b becomes 2 here and a becomes 2 on the next line. After kept
    // is disposed, the step raises only a, to 3.
    kept = host->StartOwnedCoroutine(counting(b));
    RoutineHandle other = host->StartOwnedCoroutine(counting(a));
    kept.Dispose();
    runtime.Step(0.01);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(a, 3);
    other = {};  // dropping the handle stops its routine
    runtime.Step(0.01);
    EXPECT_EQ(a, 3);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture capture;
    host->gameObject().SetActive(false);
    bool ran = false;
    auto r = [](bool& ran) -> Routine {
        ran = true;
        co_return;
    };
    // The body must not begin even up to its first suspension, and the handle that comes back owns
    // nothing.
    EXPECT_FALSE(host->StartOwnedCoroutine(r(ran)).Owns());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, AwaitingPendingResumesInTheFrameItCompletesWithValueOrError) {
    host->journal = nullptr;
    Pending<int> value;
    Pending<int> failing;
    auto wait = [](Journal& j, Pending<int> p) -> Routine {
        try {
            int v = co_await p;
            j.push_back("got " + std::to_string(v) + " in frame " + std::to_string(Time::frameCount()));
        } catch (const std::exception& e) {
            j.push_back(std::string("error ") + e.what());
        }
    };
    // The routine takes its Pending by value, yet SetResult on the local one wakes it: copies
    // share one result.
    host->StartCoroutine(wait(journal, value));
    host->StartCoroutine(wait(journal, failing));
    runtime.Step(0.01);
    EXPECT_TRUE(journal.empty());
    value.SetResult(42);
    // The first completion stands; a second is refused and the routine still gets 42.
    EXPECT_FALSE(value.SetResult(43));
    runtime.Step(0.01);
    failing.SetError(std::make_exception_ptr(std::runtime_error("timed out")));
    runtime.Step(0.01);
    EXPECT_THAT(journal, ElementsAre("got 42 in frame 3", "error timed out"));

    // Already complete: no suspension at all.
    journal.clear();
    // No step has run since frame 4, so the entry shows that the await went straight through
    // inside StartCoroutine.
    host->StartCoroutine(wait(journal, value));
    EXPECT_THAT(journal, ElementsAre("got 42 in frame 4"));
}

TEST_F(RoutineTest, PendingCompletedFromAnotherThreadResumesOnTheMainThread) {
    host->journal = nullptr;
    Pending<std::string> reply;
    std::thread::id resumedOn;
    bool done = false;
    // Everything comes in as parameters, because the coroutine's frame keeps those while the
    // temporary closure is gone after this statement. The two references point at locals that
    // outlive the routine's work.
    host->StartCoroutine([](Pending<std::string> p, std::thread::id& on, bool& done) -> Routine {
        std::string s = co_await p;
        on = std::this_thread::get_id();
        done = s == "pong";
    }(reply, resumedOn, done));
    // Complete it from another thread first: a frame budget must not race the thread's start-up.
    std::thread worker([reply]() mutable { reply.SetResult("pong"); });
    worker.join();
    for (int frame = 0; frame < 10 && !done; ++frame) runtime.Step(0.01);
    EXPECT_TRUE(done);
    // SetResult ran on the worker, so equal ids show that it only stored the value and left the
    // resuming to Step.
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(PendingTest, OnDoneCallsAtOnceOrOnCompletionAndGetRethrows) {
    Pending<int> p;
    int seen = 0;
    bool plain = false;
    p.OnDone([&](const Pending<int>& done) { seen = done.Get(); });
    p.OnDone([&] { plain = true; });
    // Reading before completion is a logic error, not a wait.
    EXPECT_THROW(p.Get(), std::logic_error);
    p.SetResult(5);
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(plain);
    int late = 0;
    // Already complete, so the callback runs inside OnDone and late is 5 + 1.
    p.OnDone([&](const Pending<int>& done) { late = done.Get() + 1; });
    EXPECT_EQ(late, 6);

    Pending<int> failed;
    failed.SetError(std::make_exception_ptr(std::runtime_error("no")));
    EXPECT_TRUE(failed.HasError());
    EXPECT_THROW(failed.Get(), std::runtime_error);
    // An error completes a Pending just as a value does, so a later result is refused.
    EXPECT_FALSE(failed.SetResult(1));
}

}  // namespace
}  // namespace engine
