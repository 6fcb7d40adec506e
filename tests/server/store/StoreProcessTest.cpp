// Whole server processes on one players file: two at once, and one killed with SIGKILL in the
// middle of a burst of match ends. Each server is a forked child running the real GameServer with
// its store; this process plays their seats over loopback and then reads the file itself.
#include "server/GameServer.hpp"
#include "server/session/TokenSigner.hpp"
#include "server/store/PlayerTables.hpp"
#include "server/store/SqlitePlayerStore.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"

#include "StoreFixture.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Kestrane::Network::QuillmoorResponseCode;
using support::Code;
using support::ScriptedClient;

const int32_t GAME_END = Code(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);
constexpr const char* SECRET = "store process test secret";

// A game server in a child process, serving until it is killed.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& path) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(pipeEnds[0]);
            Serve(path, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        pollfd ready{pipeEnds[0], POLLIN, 0};
        if (poll(&ready, 1, 10'000) == 1) {
            if (read(pipeEnds[0], &port_, sizeof port_) != static_cast<ssize_t>(sizeof port_)) port_ = 0;
        }
        close(pipeEnds[0]);
    }
    ~ServerProcess() { Kill(); }

    uint16_t Port() const { return port_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    [[noreturn]] static void Serve(const std::string& path, int reply) {
        try {
            auto config = support::TestServer::FastConfig();
            config.secret = SECRET;
            config.throwTime = 5ms;
            config.moveTime = 5ms;
            StoreOptions options;
            options.path = path;
            config.players = std::make_shared<SqlitePlayerStore>(options);
            GameServer server(config);
            server.Start();
            const uint16_t port = server.Port();
            if (write(reply, &port, sizeof port) != static_cast<ssize_t>(sizeof port)) _exit(3);
            for (;;) pause();
        } catch (...) {
            _exit(4);
        }
    }

    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

std::string Token(int64_t userId) {
    TokenClaims claims;
    claims.userId = userId;
    claims.name = "user " + std::to_string(userId);
    claims.expiresAt = UnixNow() + 3600;
    return TokenSigner(SECRET).Issue(claims);
}

// One player per thread: links and waits for the results; `done` is set once they came.
struct Player {
    int64_t userId = 0;
    std::atomic<bool> done{false};
    std::thread thread;

    void Play(uint16_t port) {
        thread = std::thread([this, port] {
            try {
                ScriptedClient client(port);
                if (!support::Link(client, Token(userId))) return;
                if (client.WaitFor(GAME_END, 60s)) done = true;
            } catch (const std::exception&) {
            }
        });
    }
};

// Two servers play at once on one file, some users on both at the same time: every match is there
// and every player's record counts each of their matches once.
TEST(StoreProcessTest, TwoServerProcessesPlayAtOnceOnOneFile) {
    storetest::TempFolder folder;
    const auto path = folder.File("players.db");
    ServerProcess first(path);
    ServerProcess second(path);
    ASSERT_NE(first.Port(), 0);
    ASSERT_NE(second.Port(), 0);

    // Users 1-8 play on the first server, users 5-12 on the second.
    std::vector<std::unique_ptr<Player>> players;
    std::map<int64_t, int> expected;
    for (int64_t id = 1; id <= 12; ++id) {
        for (int server = 0; server < 2; ++server) {
            if ((server == 0 && id > 8) || (server == 1 && id < 5)) continue;
            auto player = std::make_unique<Player>();
            player->userId = id;
            player->Play(server == 0 ? first.Port() : second.Port());
            players.push_back(std::move(player));
            ++expected[id];
        }
    }
    for (auto& player : players) player->thread.join();
    for (const auto& player : players) ASSERT_TRUE(player->done) << "user " << player->userId << " got no results";
    first.Kill();
    second.Kill();

    auto db = OpenPlayerDatabase(path, 5s);
    PlayerTables tables(*db);
    EXPECT_EQ(tables.MatchCount(), static_cast<int64_t>(players.size()));
    for (const auto& [id, matches] : expected) {
        const auto profile = tables.Find(id);
        ASSERT_TRUE(profile) << "user " << id;
        EXPECT_EQ(profile->matches, matches) << "user " << id;
        EXPECT_EQ(profile->wins, db->QueryInt64("SELECT count(*) FROM match_seats WHERE winner = 1 AND user_id = " +
                                                std::to_string(id)))
            << "user " << id;
    }
}

// SIGKILL while matches are ending: the file opens, passes SQLite's check and holds every match
// whose results a player had received.
TEST(StoreProcessTest, ASigkillDuringABurstOfMatchEndsLosesNoFinishedMatch) {
    storetest::TempFolder folder;
    const auto path = folder.File("players.db");
    ServerProcess server(path);
    ASSERT_NE(server.Port(), 0);
    constexpr int PLAYERS = 24;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < PLAYERS; ++i) {
        players.push_back(std::make_unique<Player>());
        players.back()->userId = 100 + i;
        players.back()->Play(server.Port());
    }
    const auto finished = [&] {
        int count = 0;
        for (const auto& player : players) count += player->done ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(support::Eventually([&] { return finished() >= PLAYERS / 4; }, 60s));
    server.Kill();
    for (auto& player : players) player->thread.join();
    const int seen = finished();
    EXPECT_LT(seen, PLAYERS) << "the kill came after every match had ended: nothing was tested";

    auto db = OpenPlayerDatabase(path, 5s);
    EXPECT_EQ(db->QueryText("PRAGMA integrity_check"), "ok");
    PlayerTables tables(*db);
    EXPECT_GE(tables.MatchCount(), seen);
    for (const auto& player : players) {
        if (!player->done) continue;
        const auto profile = tables.Find(player->userId);
        ASSERT_TRUE(profile) << "user " << player->userId << " saw the results of a match the file does not hold";
        EXPECT_EQ(profile->matches, 1);
    }
}

}  // namespace
}  // namespace yut::server
