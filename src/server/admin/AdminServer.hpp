#pragma once
// The admin HTTP port of a game server, for its orchestrator: three GETs on a port apart from the
// game's, served by threads of their own, so they answer however busy the game threads are.
//
//   GET /healthz   200 while the server serves its game port
//   GET /readyz    200 while it admits new rooms; 503 and a one-line reason while draining or full
//   GET /metrics   every counter, gauge and histogram in the Prometheus text format
//
// Any other method on these paths gets 405, any other path 404; request bodies over 1 KiB get
// 413, and the library refuses header lines over 8 KiB.
//
//   AdminServer admin(gameServer, {"127.0.0.1", 9100});
//   admin.Start();                 // binds; throws std::runtime_error when it cannot
//   uint16_t port = admin.Port();
#include <cstdint>
#include <memory>
#include <string>

namespace yut::server {

class GameServer;

class AdminServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        uint16_t port = 0;  // 0 picks a free port.
    };

    AdminServer(const GameServer& server, Options options);
    ~AdminServer();
    AdminServer(const AdminServer&) = delete;
    AdminServer& operator=(const AdminServer&) = delete;

    void Start();
    void Stop();
    uint16_t Port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace yut::server
