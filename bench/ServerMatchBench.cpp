// What a match costs: a whole bot match played in-process by the rules engine (the baseline), and
// the same kind of match served over loopback at fast pace to one protocol client playing its
// seat against three bots (link, room, every frame encoded, sent, read and decoded).
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/bots/Bot.hpp"
#include "server/rules/Game.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"
#include "wire/RequestFrame.hpp"

#include <benchmark/benchmark.h>
#include <asio.hpp>

namespace {

using namespace yut::server;
using Kestrane::Network::ByteConverter;
using Kestrane::Network::QuillmoorResponseCode;

template <class E>
constexpr int32_t Code(E e) {
    return static_cast<int32_t>(e);
}

void BM_InProcessBotMatch(benchmark::State& state) {
    uint64_t seed = 1;
    for (auto _ : state) {
        Game game(GameConfig{}, seed);
        Bot bot(Random::Mix(seed, 1));
        ++seed;
        auto result = game.Start();
        while (!game.IsOver() && result.Accepted()) result = bot.Act(game);
        benchmark::DoNotOptimize(game.ThrowCount());
    }
}
BENCHMARK(BM_InProcessBotMatch)->Unit(benchmark::kMicrosecond);

// Plays one seat over one connection until the results arrive; returns the frames received.
int PlayOneMatch(uint16_t port, const std::string& token) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    socket.set_option(asio::ip::tcp::no_delay(true));
    auto send = [&](int32_t code, const std::vector<uint8_t>& body) {
        asio::write(socket, asio::buffer(Kestrane::Network::BuildRequestFrame(code, body)));
    };
    send(338, Kestrane::Network::TextBody(token));
    int frames = 0;
    int seat = -1;
    int turn = -1;
    std::vector<uint8_t> body;
    for (;;) {
        uint8_t header[12];
        asio::read(socket, asio::buffer(header));
        auto word = [&](int at) {
            return static_cast<int32_t>((uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
                                        (uint32_t{header[at + 2]} << 8) | header[at + 3]);
        };
        const int32_t code = word(4);
        const int32_t count = word(8);
        body.resize(static_cast<std::size_t>(word(0) - 8));
        if (!body.empty()) asio::read(socket, asio::buffer(body));
        ++frames;
        if (code == Code(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN)) {
            send(338, Kestrane::Network::TextBody(
                          ByteConverter::Decode<Kestrane::Network::StringResponseData>(body).context));
        } else if (code == 10001) {
            seat = ByteConverter::Decode<yut::UserRoomDetailData>(body).myIndex;
        } else if (code == Code(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE)) {
            const auto phase = ByteConverter::Decode<yut::EventStateData>(body);
            turn = phase.turnData.turnIndex;
            if (phase.state == 300 && turn == seat) send(310, Kestrane::Network::JoinLines({"0", "50"}));
        } else if (code == Code(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO) && turn == seat) {
            for (const auto& move : ByteConverter::DecodeList<yut::NewYear2020MoveInfoData>(body, count)) {
                if (move.playerIndex != seat) continue;
                send(310, Kestrane::Network::JoinLines(
                              {"1", std::to_string(move.unitIndex), std::to_string(move.movePath.front())}));
                break;
            }
        } else if (code == Code(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END)) {
            send(12, {});  // Leave: the seat need not be held once the match is over.
            return frames;
        }
    }
}

void BM_LoopbackMatchAtFastPace(benchmark::State& state) {
    ServerLog::SetConsoleEnabled(false);
    ServerConfig config;
    config.secret = "benchmark secret";
    config.pace = Pace::Fast;
    config.fillWait = std::chrono::milliseconds(0);
    config.requestBurst = 1e6;
    config.seed = 1;
    GameServer server(config);
    server.Start();
    int64_t frames = 0;
    int64_t userId = 1;
    for (auto _ : state) {
        // A user of its own per match, so no match resumes the previous one's seat.
        frames += PlayOneMatch(server.Port(), server.IssueToken(userId++, "bench", std::chrono::hours(1)));
    }
    state.counters["frames/match"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    server.Stop();
}
BENCHMARK(BM_LoopbackMatchAtFastPace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
