// Recording and replaying a match: a whole match against the reference server's bots, recorded
// as the module receives it, plays again through the replay server to the same transcript, line
// for line, with the session link answered as it was live; and a token the server hands out
// never reaches the file.
#include "report/MatchRecorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "game/ModuleFixture.hpp"
#include "game/ModuleHost.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketManager.hpp"
#include "replay/ReplayServer.hpp"
#include "report/MatchTranscript.hpp"
#include "support/FramePump.hpp"
#include "support/TestServer.hpp"
#include "support/WireBody.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/ReplayFile.hpp"

namespace yut {
namespace {

using namespace std::chrono_literals;
using Kestrane::Network::ReplayFile;

// Zero-length frames while waiting on other threads, and a fixed step whenever the link came up
// or went down, so the connection events are raised.
bool StepUntilFinished(ModuleHost& module) {
    bool seenConnected = false;
    return support::WaitUntil([&] { return module.IsFinished(); },
                              [&] {
                                  auto sockets = engine::FindObjectsOfType<Kestrane::Network::SocketManager>();
                                  const bool connected = !sockets.empty() && sockets.front()->IsConnected();
                                  module.Step(connected != seenConnected ? engine::Runtime::kFixedDeltaTime : 0.0);
                                  seenConnected = connected;
                                  std::this_thread::yield();
                              },
                              std::chrono::seconds(60));
}

// A module whose game scene carries the transcript (closing after the results) and, when given,
// the recorder.
std::unique_ptr<ModuleHost> TranscribedModule(std::vector<std::string>& lines, MatchRecorder* recorder) {
    return std::make_unique<ModuleHost>(ModuleHost::Options{[&lines, recorder](engine::Scene& scene) {
        if (recorder != nullptr) recorder->Attach(scene);
        auto* transcript = scene.CreateObject("Transcript").AddComponent<MatchTranscript>();
        transcript->output = [&lines](const std::string& line) { lines.push_back(line); };
        transcript->closeOnGameEnd = true;
    }});
}

std::string Session(const std::string& token, uint16_t port) {
    return token + "\n127.0.0.1\nTrue\nTrue\nen\n" + std::to_string(port);
}

TEST(MatchRecorderTest, ARecordedMatchReplaysToTheSameTranscriptLineForLine) {
    const std::string path = ::testing::TempDir() + "recorded-match.yutreplay";
    std::vector<std::string> live;
    std::size_t recorded = 0;
    {
        auto config = support::TestServer::FastConfig();
        config.throwTime = 20ms;
        config.moveTime = 20ms;
        support::TestServer server(config);
        std::string error;
        auto recorder = MatchRecorder::Open(path, {{"recorder", "test"}, {"language", "en"}}, error);
        ASSERT_TRUE(recorder) << error;
        auto module = TranscribedModule(live, recorder.get());
        module->Boot();
        module->SendSessionEvent(Session(server.Token(7, "mina"), server.Port()));
        ASSERT_TRUE(StepUntilFinished(*module));
        module.reset();
        recorder->Close();
        EXPECT_TRUE(recorder->Error().empty()) << recorder->Error();
        recorded = recorder->FrameCount();
    }
    ASSERT_GT(live.size(), 20u);
    EXPECT_NE(std::find(live.begin(), live.end(), "Linked as mina (user 7)"), live.end());

    auto load = ReplayFile::Load(path);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_TRUE(load.file->warning.empty()) << load.file->warning;
    ASSERT_EQ(load.file->records.size(), recorded);
    EXPECT_EQ(load.file->Meta("recorder"), "test");

    // No game server from here on: the replay server answers, as fast as the module takes it.
    Kestrane::Network::ReplayServer replay(std::move(load.file->records), {1e6});
    std::vector<std::string> replayed;
    auto module = TranscribedModule(replayed, nullptr);
    module->Boot();
    module->SendSessionEvent(Session("replay", replay.Port()));
    ASSERT_TRUE(StepUntilFinished(*module));

    EXPECT_EQ(replayed, live);
    EXPECT_TRUE(replay.AllSent());
    EXPECT_EQ(replay.ConnectionCount(), 1);
    // The exit-room request is read on the replay server's thread, maybe after the module closed.
    EXPECT_TRUE(
        support::WaitUntil([&] { return replay.DroppedRequestCount() >= 2u; }, [] { std::this_thread::yield(); }))
        << "at least the session link and the exit-room request";
    auto* session = Kestrane::Network::SessionManager::Instance();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->Session, nullptr) << "the recorded login answered the module's own wait for it";
    EXPECT_EQ(session->Session->id, 7);
    std::remove(path.c_str());
}

class MatchRecorderSecretTest : public support::ModuleFixture {};

TEST_F(MatchRecorderSecretTest, ANewSessionTokenIsRecordedWithItsTextEmptied) {
    const std::string path = ::testing::TempDir() + "secret-match.yutreplay";
    std::string error;
    auto recorder = MatchRecorder::Open(path, {}, error);
    ASSERT_TRUE(recorder) << error;
    BootAndLink();
    recorder->Attach(*Socket());

    constexpr const char* kNewToken = "tok-handed-out-4b1d";
    const auto tokenBody = support::WireBody().Str(kNewToken).Bytes();
    const auto chatBody = support::WireBody().Str("not secret").Bytes();
    server.SendFrame(100416, 0, tokenBody);
    server.SendFrame(100416, 0, chatBody);  // any body of the code is emptied, whatever it says
    server.SendFrame(20097, 0, {});
    ASSERT_TRUE(pump->Until([&] { return recorder->FrameCount() == 3; }));
    recorder->Close();

    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.find(kNewToken), std::string::npos) << "the token is not in the file";
    const auto load = ReplayFile::Load(path);
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.file->records.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const auto& frame = load.file->records[i].frame;
        const auto body = std::span(frame).subspan(12);
        EXPECT_EQ(Kestrane::Network::ByteConverter::Decode<Kestrane::Network::StringResponseData>(body).context, "");
    }
    EXPECT_EQ(load.file->records[2].frame, support::FakeGameServer::ResponseFrame(20097, 0, std::span<const uint8_t>{}))
        << "other frames are recorded byte for byte";
    std::remove(path.c_str());
}

}  // namespace
}  // namespace yut
