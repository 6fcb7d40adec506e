// The stage in the middle of the screen shows one announcement at a time, in booking order; what
// shows gives way to what waits once it has had its least; nothing waits past the stage's patience
// or beyond its turn; and a firm act (a throw result) is never kept waiting past its due time.
#include "match/NoticeStage.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "engine/core/Runtime.hpp"
#include "match/MatchState.hpp"

namespace yut {
namespace {

NoticeStage::Act Lasting(double least, double leave = 0) {
    NoticeStage::Act act;
    act.least = least;
    act.leave = leave;
    return act;
}
NoticeStage::Act OfTurn(int turn, double least = 0) {
    NoticeStage::Act act = Lasting(least);
    act.turn = turn;
    return act;
}
NoticeStage::Act Firm(double least, double leadIn) {
    NoticeStage::Act act = Lasting(least);
    act.leadIn = leadIn;
    act.firm = true;
    return act;
}

class NoticeStageTest : public ::testing::Test {
protected:
    static constexpr double kDt = 0.02;

    NoticeStageTest() {
        // Before the stage's own hook, as an owner's Update comes before it: the acts whose leaving
        // has played out end.
        leavings = runtime.AddHook(
            engine::FramePhase::Frame,
            [this] {
                for (auto& [name, at] : endAt) {
                    if (at > 0 && runtime.time() >= at - 1e-9) {
                        at = 0;
                        acts[name].Dispose();
                    }
                }
            },
            engine::HookPriority::Timers - 1);
    }

    NoticeStage& stage() { return runtime.services().Get<NoticeStage>(); }

    // Books an act whose owner writes down what happens to it, at what time, and ends it as soon
    // as it is asked to give way (or after `leaving` seconds more, as a banner sinks away).
    void Book(const std::string& name, NoticeStage::Act act = {}, double leaving = 0) {
        act.name = name;
        act.onStage = [this, name] { Note(name, "on"); };
        act.giveWay = [this, name, leaving] {
            Note(name, "gives way");
            if (leaving <= 0)
                acts[name].Dispose();
            else
                endAt[name] = runtime.time() + leaving;
        };
        act.dropped = [this, name] { Note(name, "dropped"); };
        acts[name] = stage().Book(std::move(act));
    }
    void Note(const std::string& name, const char* what) {
        log.push_back(fmt::format("{:.2f} {} {}", runtime.time(), name, what));
    }
    void Advance(double seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5);
        for (int i = 0; i < frames; ++i) runtime.Step(kDt);
    }

    engine::Runtime runtime;
    engine::HookHandle leavings;
    std::map<std::string, engine::OwnedHandle> acts;
    std::map<std::string, double> endAt;
    std::vector<std::string> log;
};

TEST_F(NoticeStageTest, ActsShowOneAtATimeInBookingOrderEachGivingWayOnceItHadItsLeast) {
    Book("catch", Lasting(0.5));
    Book("banner", Lasting(1.0, 0.4), 0.4);
    Book("rally", Lasting(0.8));
    runtime.Step(0.0);
    EXPECT_EQ(stage().showing.Value(), "catch");
    EXPECT_EQ(stage().Waiting(), (std::vector<std::string>{"banner", "rally"}));
    Advance(4.0);
    EXPECT_EQ(log, (std::vector<std::string>{"0.00 catch on", "0.50 catch gives way", "0.50 banner on",
                                             "1.50 banner gives way", "1.90 rally on"}));
    EXPECT_EQ(stage().showing.Value(), "rally") << "the last one, alone, keeps the stage as long as it likes";
    acts["rally"].Dispose();
    runtime.Step(0.0);
    EXPECT_EQ(stage().showing.Value(), "");
}

TEST_F(NoticeStageTest, AnActThatWaitedTooLongOrWhoseTurnIsOverIsDroppedAndOneOnStageLeavesAfterItsLeast) {
    auto& state = runtime.services().Get<MatchState>();
    state.currentTurn.SetValue(1);
    Book("countdown", Lasting(3.0));
    Book("old turn's notice", OfTurn(1));
    Book("banner");
    runtime.Step(0.0);
    state.currentTurn.SetValue(2);
    Advance(NoticeStage::kMaxWait + 0.1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"0.00 countdown on", "0.02 old turn's notice dropped", "2.02 banner dropped"}));

    log.clear();
    acts["countdown"].Dispose();
    Book("notice", OfTurn(2, 0.8));
    Advance(0.3);
    state.currentTurn.SetValue(3);
    Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"2.12 notice on", "2.92 notice gives way"}))
        << "its turn is over: it goes once it has had its least, though nothing waits";
}

TEST_F(NoticeStageTest, AFirmActIsNeverKeptWaitingPastItsDueTime) {
    Book("banner", Lasting(1.2, 0.4), 0.4);
    runtime.Step(0.0);
    Advance(0.5);
    Book("catch", Lasting(0.8));
    Book("result", Firm(2.2, 1.2));
    Book("late notice", Lasting(0.8));
    Advance(3.0);
    // The banner has had its least at 1.2 and gives way to the catch, which could not have its own
    // least before the result is due at 1.7: it never shows, and the result goes on as the banner
    // has sunk away. The notice booked behind the result waits for it, counting from 1.7, when the
    // result is seen.
    EXPECT_EQ(log, (std::vector<std::string>{"0.00 banner on", "1.20 banner gives way", "1.60 catch dropped",
                                             "1.60 result on"}));
    EXPECT_EQ(stage().Waiting(), std::vector<std::string>{"late notice"});
    Advance(0.3);
    EXPECT_EQ(log.back(), "3.72 late notice dropped");

    log.clear();
    acts["result"].Dispose();
    Book("banner", Lasting(1.2, 0.4), 0.4);
    Advance(0.1);
    Book("result", Firm(2.2, 1.2));
    Advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"3.82 banner on", "4.70 banner gives way", "5.10 result on"}))
        << "the banner gives way before its least, in time to have sunk away when the result is due";
}

TEST_F(NoticeStageTest, AHandleDisposedWhileWaitingLeavesTheQueueQuietly) {
    Book("result", Firm(0, 0));
    Book("notice");
    acts["notice"].Dispose();
    runtime.Step(0.0);
    EXPECT_TRUE(stage().Waiting().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"0.00 result on"}));
}

}  // namespace
}  // namespace yut
