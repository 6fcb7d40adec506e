#pragma once
// The reference game server as a library: accept clients on a TCP port, link them to users,
// seat them four to a room (bots fill empty or abandoned seats) and run their matches.
//
//   ServerConfig config;
//   config.secret = "...";            // required: signs and checks the session tokens
//   GameServer server(config);
//   server.Start();                   // binds; throws std::runtime_error when it cannot
//   uint16_t port = server.Port();    // the bound port (config.port 0 picks a free one)
//   server.Stop();                    // also done by the destructor
//   server.Stats().matchesFinished    // what it has done so far, readable from any thread
//
// The server runs on its own threads (config.threads); nothing here blocks the caller.
#include "server/ServerConfig.hpp"
#include "server/ServerStats.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace yut::server {

class GameServer {
public:
    explicit GameServer(ServerConfig config);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    void Start();
    void Stop();
    uint16_t Port() const;
    // The server's counters; they live as long as the server.
    const ServerStats& Stats() const;

    // A session token this server accepts (for embedding hosts and tests).
    std::string IssueToken(int64_t userId, const std::string& name, std::chrono::seconds ttl) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace yut::server
