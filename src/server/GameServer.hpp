#pragma once
// The reference game server as a library: accept clients on a TCP port, link them to users,
// seat them four to a room (bots fill empty or abandoned seats) and run their matches.
//
//   ServerConfig config;
//   config.secret = "...";            // required: signs and checks the session tokens
//   GameServer server(config);
//   server.Start();                   // binds; throws std::runtime_error when it cannot
//   uint16_t port = server.Port();    // the bound port (config.port 0 picks a free one)
//   server.Drain([] { ... });         // no new room; called back once the last room has closed
//   server.Stop();                    // also done by the destructor
//   server.Metrics().matchesFinished  // what it has done so far, readable from any thread
//
// The server runs on its own threads (config.threads); nothing here blocks the caller.
//
// A drain turns readiness off at once and forms no new room: a user who links without a seat is
// told no game can start (20097) and closed, while seated players' resumes are still taken. The
// running rooms play to their end; at config.drainTime those left end unfinished, with a message
// to their players, and count as abandoned.
#include "server/ServerConfig.hpp"
#include "server/ServerMetrics.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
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
    // What the server counts (config.metrics, or its own); it lives as long as the server.
    const ServerMetrics& Metrics() const;

    // Callable from any thread.
    bool Serving() const;
    // Empty while new rooms are admitted; else why not, in one line (draining, or full).
    std::string NotReadyReason() const;

    // Starts the drain (once; later calls do nothing). `onDrained` runs on a server thread once
    // no room is open any more.
    void Drain(std::function<void()> onDrained);

    // A session token this server accepts (for embedding hosts and tests).
    std::string IssueToken(int64_t userId, const std::string& name, std::chrono::seconds ttl) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace yut::server
