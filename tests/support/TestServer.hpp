#pragma once
// A real game server on a free loopback port for tests, with settings that keep matches quick:
// fast pace, no fill wait, short phases. Tokens are signed with the server's own secret.
//
//   support::TestServer server;                         // or TestServer(config) to adjust
//   support::ScriptedClient client(server.Port());
//   auto resumeToken = support::Link(client, server.Token(7, "mina"));
//   EXPECT_TRUE(support::Eventually([&] { return server.Metrics().logins[LoginOutcome::Accepted] == 1; }));
#include "server/GameServer.hpp"
#include "support/ScriptedClient.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace support {

template <class E>
constexpr int32_t Code(E code) {
    return static_cast<int32_t>(code);
}

class TestServer {
public:
    static yut::server::ServerConfig FastConfig();

    explicit TestServer(yut::server::ServerConfig config = FastConfig());

    uint16_t Port() const { return server_.Port(); }
    std::string Token(int64_t userId, const std::string& name, std::chrono::seconds ttl = std::chrono::hours(1)) const {
        return server_.IssueToken(userId, name, ttl);
    }
    yut::server::GameServer& Server() { return server_; }
    const yut::server::ServerMetrics& Metrics() const { return server_.Metrics(); }

private:
    yut::server::GameServer server_;
};

// Waits until the fact holds (checked every millisecond) or the deadline passes; whether it holds.
// For facts the server's threads bring about, such as a counter of ServerMetrics reaching a value.
bool Eventually(const std::function<bool()>& fact, std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Sends the link request and takes the login (10003) and the resume token (100416), which it
// returns; none when the server did not answer so.
std::optional<std::string> Link(ScriptedClient& client, const std::string& token);

}  // namespace support
