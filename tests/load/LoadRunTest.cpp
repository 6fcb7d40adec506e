// The load tool against a real server on loopback: rooms of four clients play whole matches, and
// what it reports adds up.
#include "load/LoadRun.hpp"
#include "load/LoadTool.hpp"

#include "server/ServerLog.hpp"
#include "support/TestServer.hpp"

#include <gtest/gtest.h>

namespace yut::load {
namespace {

using namespace std::chrono_literals;

LoadOptions OptionsFor(const support::TestServer& server, int rooms) {
    LoadOptions options;
    options.port = server.Port();
    options.secret = support::TestServer::FastConfig().secret;
    options.rooms = rooms;
    options.maxSeconds = 60;
    options.progress = false;
    return options;
}

// Clients that act the moment the server asks, at fast pace, under the default request limit: the
// fastest legitimate play there is. None of them may be taken for a flood.
TEST(LoadRunTest, RoomsOfClientsThatActAtOncePlayToTheEndUnderTheDefaultRequestLimit) {
    auto config = support::TestServer::FastConfig();
    config.fillWait = 1h;  // Rooms of four of the tool's clients, no bots.
    config.requestBurst = server::ServerConfig{}.requestBurst;
    support::TestServer server(config);
    server::ServerLogCapture log;
    auto options = OptionsFor(server, 10);
    options.matches = 2;
    LoadRun run(options, 0, options.rooms, 0);
    const auto result = run.Run({});
    EXPECT_EQ(result.counts.closed, 0) << "closed as abusive: " << log.Count("more requests than the limit");
    EXPECT_EQ(result.counts.errors, 0);
    EXPECT_EQ(result.unfinished, 0);
    EXPECT_EQ(result.roomsStarted.size(), 20u);
    EXPECT_EQ(result.roomsDone.size(), 20u);
    EXPECT_EQ(result.botSeats, 0);
    EXPECT_EQ(result.counts.seatsDone, 80);
    EXPECT_EQ(result.login.Count(), 80u);
    EXPECT_GT(result.action.Count(), 80u * 10);
    EXPECT_LE(result.action.Percentile(0.5), result.action.Percentile(0.99));
    EXPECT_LE(result.action.Percentile(0.99), result.action.Max());
    // Answers carry the kernel's receive stamp, so their latency has its wait for the loop. Now and
    // then the kernel hands over a read without one (1,681 of 1,695 once, on a loaded machine): that
    // answer is timed as the loop handled it.
    EXPECT_GE(2 * result.loopDelay.Count(), result.action.Count()) << "most answers are stamped";
    EXPECT_LE(result.loopDelay.Count(), result.action.Count());
    EXPECT_EQ(result.actionHandled.Count(), result.action.Count());
}

// Threads that poll without end, or for a while after each event before they sleep, play as the
// sleeping ones do, and still end with the run.
TEST(LoadRunTest, ClientsOnPollingThreadsPlayToTheEndAndTheRunStops) {
    auto config = support::TestServer::FastConfig();
    config.fillWait = 1h;
    support::TestServer server(config);
    struct Case {
        bool busyPoll;
        int spinMicros;
        int thinkMs;  // Thinking clients leave the spinning threads idle long enough to sleep.
    };
    for (const Case c : {Case{true, 0, 0}, Case{false, 200, 0}, Case{false, 200, 5}}) {
        SCOPED_TRACE(testing::Message() << "busy poll " << c.busyPoll << ", spin " << c.spinMicros << " us, think "
                                        << c.thinkMs << " ms");
        auto options = OptionsFor(server, 3);
        options.busyPoll = c.busyPoll;
        options.spinMicros = c.spinMicros;
        options.thinkMs = c.thinkMs;
        options.threads = 2;
        LoadRun run(options, 0, options.rooms, 0);
        const auto result = run.Run({});
        EXPECT_EQ(result.counts.errors + result.counts.closed + result.unfinished, 0);
        EXPECT_EQ(result.roomsDone.size(), 3u);
        // An awake thread reads so soon that some answers come without the kernel's receive stamp;
        // those are timed as the loop handled them, the rest as they reached the socket.
        EXPECT_GT(result.loopDelay.Count(), 0u);
        EXPECT_LE(result.loopDelay.Count(), result.action.Count());
        EXPECT_EQ(result.actionHandled.Count(), result.action.Count());
        EXPECT_GT(result.action.Count(), 0u);
    }
}

// What the processes of a run report travels as text to the parent: nothing is lost on the way.
TEST(LoadRunTest, AResultSurvivesItsTextForm) {
    LoadResult r;
    r.counts.linked = 8;
    r.roomsStarted = {1, 2};
    r.roomsDone = {2};
    r.action.Record(900);
    r.actionHandled.Record(1500);
    r.actionHandled.Record(25000);
    r.loopDelay.Record(600);
    r.firstStart = 0.5;
    r.seconds = 12;
    const auto back = LoadResult::Parse(r.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToText(), r.ToText());
    EXPECT_EQ(back->actionHandled.Count(), 2u);
    EXPECT_EQ(back->actionHandled.Max(), 25000u);
    EXPECT_EQ(back->loopDelay.Max(), 600u);
    EXPECT_FALSE(LoadResult::Parse("1 2 3|||"));
}

TEST(LoadRunTest, AnAdmissionBurstLinksEveryConnectionWhileTheRoomsPlay) {
    auto config = support::TestServer::FastConfig();
    config.fillWait = 1h;
    support::TestServer server(config);
    auto options = OptionsFor(server, 2);
    options.thinkMs = 20;
    options.admit = 200;
    LoadRun run(options, 0, options.rooms, options.admit);
    const auto result = run.Run({});
    EXPECT_EQ(result.counts.admitted, 200);
    EXPECT_EQ(result.admitLogin.Count(), 200u);
    EXPECT_GT(result.admitSeconds, 0.0);
    EXPECT_EQ(result.roomsDone.size(), 2u);
    EXPECT_EQ(result.counts.errors + result.counts.closed, 0);
    EXPECT_NE(FormatResult(result, options.admit).find("admission under load: 200 of 200 connections linked"),
              std::string::npos);
}

TEST(LoadRunTest, RefusesOptionsBeyondItsBounds) {
    LoadOptions options;
    options.port = 1;
    options.secret = "s";
    EXPECT_EQ(options.Problem(), "");
    options.rooms = LoadOptions::MAX_ROOMS + 1;
    EXPECT_NE(options.Problem().find("--rooms"), std::string::npos);
    options.rooms = 2;
    options.procs = 3;
    EXPECT_NE(options.Problem().find("--procs 3 is more than the 2 rooms"), std::string::npos);
    options.procs = 1;
    options.spinMicros = LoadOptions::MAX_SPIN_MICROS + 1;
    EXPECT_NE(options.Problem().find("--spin-us"), std::string::npos);
    options.spinMicros = -1;
    EXPECT_NE(options.Problem().find("--spin-us"), std::string::npos);
    options.spinMicros = 0;
    options.maxSeconds = 0;
    EXPECT_NE(options.Problem().find("--max-seconds"), std::string::npos);
}

TEST(LatencyHistogramTest, PercentilesAreWithinOnePercentAndSurviveTheTextForm) {
    LatencyHistogram h;
    for (uint64_t v = 1; v <= 100000; ++v) h.Record(v);
    for (double p : {0.5, 0.9, 0.99, 0.999}) {
        const double expected = p * 100000;
        EXPECT_NEAR(static_cast<double>(h.Percentile(p)), expected, expected * 0.01) << p;
    }
    EXPECT_EQ(h.Max(), 100000u);
    const auto back = LatencyHistogram::Parse(h.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Count(), h.Count());
    EXPECT_EQ(back->Percentile(0.99), h.Percentile(0.99));
    EXPECT_FALSE(LatencyHistogram::Parse("3 10 5:2"));  // The buckets do not add up to the count.
    EXPECT_EQ(LatencyHistogram().Percentile(0.5), 0u);
}

}  // namespace
}  // namespace yut::load
