// An app that goes to the background in the middle of a match and comes back 20 s of wall time
// later. Two modules sit in one room; the second one runs on as the witness of what the server
// did. While the first is paused its network thread keeps the heartbeat (the server, whose
// silence time-out is shorter than the pause, neither closes the link nor drops the seat); after
// the resume it shows the moves the server made on time-out meanwhile, its frame clock moves on
// by one frame and not by the pause, and it ends the match with the witness's board: the same
// moves in the same order and the same winner.
//
// The pause waits 20 s of wall time on purpose: that is the behaviour under test.
#include "yut/yut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/TestServer.hpp"

namespace {

using namespace std::chrono_literals;

struct Player {
    int64_t id;
    std::string name;
    std::string settings;
    std::vector<std::string> lines;
    int finishes = 0;
    yut_module* module = nullptr;

    ~Player() { yut_destroy(module); }

    bool Create() {
        yut_options options = YUT_OPTIONS_INIT;
        options.console_log_level = std::getenv("YUT_TEST_LOG") ? YUT_LOG_INFO : YUT_LOG_OFF;
        options.settings_path = settings.c_str();
        options.on_finish = [](void* user) { ++static_cast<Player*>(user)->finishes; };
        options.on_transcript = [](const char* line, void* user) {
            static_cast<Player*>(user)->lines.emplace_back(line);
        };
        options.user = this;
        return yut_create(YUT_ASSETS_DIR, &options, &module) == YUT_OK;
    }

    // The moves and the results as every viewer sees them (a viewer's own name carries "(you)").
    std::vector<std::string> Board() const {
        std::vector<std::string> board;
        for (std::string line : lines) {
            if (line.find(" moves") == std::string::npos && line.find(" wins the match") == std::string::npos) continue;
            for (auto you = line.find(" (you)"); you != std::string::npos; you = line.find(" (you)"))
                line.erase(you, 6);
            if (const auto cut = line.find(": you "); cut != std::string::npos) line.erase(cut);
            board.push_back(line);
        }
        return board;
    }

    long Count(const std::string& part) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // The module's frame clock, as its scene description gives it.
    double FrameTime() const {
        size_t length = 0;
        if (yut_describe_scene(module, nullptr, 0, &length) != YUT_OK) return -1;
        std::string text(length + 1, '\0');
        if (yut_describe_scene(module, text.data(), text.size(), nullptr) != YUT_OK) return -1;
        const auto at = text.find("\"time\":");
        return at == std::string::npos ? -1 : std::stod(text.substr(at + 7));
    }
};

TEST(CApiPauseTest, APausedModuleKeepsItsSeatAndCatchesUpWithTheServerWhenResumed) {
    auto config = support::TestServer::FastConfig();
    config.throwTime = 600ms;
    config.moveTime = 600ms;
    config.fillWait = 3s;
    config.silenceTimeout = 8s;  // far less than the pause: only a heartbeat keeps the link
    support::TestServer server(config);
    Player paused{41, "hana", ::testing::TempDir() + "capi-pause-a.json", {}, 0, nullptr};
    Player witness{42, "mina", ::testing::TempDir() + "capi-pause-b.json", {}, 0, nullptr};
    for (auto* p : {&paused, &witness}) {
        ASSERT_TRUE(p->Create()) << yut_last_error();
        const auto session =
            server.Token(p->id, p->name) + "\n127.0.0.1\nFalse\nFalse\nen\n" + std::to_string(server.Port());
        ASSERT_EQ(yut_call(p->module, "OnSessionEvent", session.c_str()), YUT_OK) << yut_last_error();
    }
    // Both are stepped by the real clock, as hosts do.
    auto previous = std::chrono::steady_clock::now();
    const auto stepRunning = [&] {
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - previous).count();
        previous = now;
        for (auto* p : {&paused, &witness}) {
            if (p->finishes == 0) {
                EXPECT_EQ(yut_step(p->module, dt), YUT_OK) << yut_last_error();
            }
        }
        std::this_thread::yield();
    };
    const auto until = [&](auto fact, std::chrono::seconds deadline) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!fact() && std::chrono::steady_clock::now() < end) stepRunning();
        return fact();
    };
    ASSERT_TRUE(until([&] { return paused.Count(" moves") >= 2; }, 60s)) << "the match is under way";

    ASSERT_EQ(yut_pause(paused.module), YUT_OK);
    EXPECT_EQ(yut_paused(paused.module), 1);
    const double clockAtPause = paused.FrameTime();
    const auto linesAtPause = paused.lines.size();
    const auto timeOutsAtPause = server.Metrics().phaseTimeouts.load();
    const auto witnessMovesAtPause = witness.Count(" moves");
    const auto pauseEnds = std::chrono::steady_clock::now() + 20s;
    until([&] { return std::chrono::steady_clock::now() >= pauseEnds; }, 25s);
    EXPECT_EQ(yut_step(paused.module, 0.5), YUT_OK) << "a paused module takes steps and runs no frame";
    EXPECT_EQ(paused.lines.size(), linesAtPause) << "nothing is shown while paused";
    EXPECT_EQ(paused.FrameTime(), clockAtPause);
    EXPECT_GT(server.Metrics().phaseTimeouts.load(), timeOutsAtPause) << "the server played for the seat meanwhile";
    EXPECT_GT(witness.Count(" moves"), witnessMovesAtPause);
    EXPECT_EQ(server.Metrics().connectionsClosed[yut::server::CloseReason::Silent].load(), 0u)
        << "the heartbeat kept the paused link";
    EXPECT_EQ(server.Metrics().seatsDropped.load(), 0u);

    // The host hands the whole time away as the first frame's time: the clock moves one frame.
    ASSERT_EQ(yut_resume(paused.module), YUT_OK);
    EXPECT_EQ(yut_paused(paused.module), 0);
    ASSERT_EQ(yut_step(paused.module, 20.0), YUT_OK);
    const double leap = paused.FrameTime() - clockAtPause;
    EXPECT_GT(leap, 0.0);
    EXPECT_LE(leap, 0.1 + 1e-9) << "the frame clock does not leap over the pause";
    EXPECT_GT(paused.Count(" moves"), static_cast<long>(std::count_if(
                                          paused.lines.begin(), paused.lines.begin() + linesAtPause,
                                          [](const std::string& l) { return l.find(" moves") != std::string::npos; })))
        << "the moves made on time-out are shown at once";

    previous = std::chrono::steady_clock::now();
    ASSERT_TRUE(until([&] { return paused.finishes > 0 && witness.finishes > 0; }, 120s));
    EXPECT_EQ(paused.Count("Linked as "), 1) << "the link was never made again";
    EXPECT_EQ(server.Metrics().logins[yut::server::LoginOutcome::Accepted].load(), 2u);
    const auto board = paused.Board();
    ASSERT_FALSE(board.empty());
    EXPECT_NE(board.back().find(" wins the match"), std::string::npos);
    EXPECT_EQ(board, witness.Board()) << "the paused module ends with the board the server played";
}

}  // namespace
