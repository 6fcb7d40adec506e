#pragma once
// A stand-in for the host's matchmaker in front of a fleet of game servers: given a user id and
// name it answers with the address of a ready server that has room and a session token for it,
// signed with the fleet's shared secret. It sends seats in fours to one server (within the fill
// wait), so that the four seats of a room meet on the same server.
//
//   GET /seat?user=7&name=mina[&failed=HOST:PORT]
//       200 {"host":"127.0.0.1","port":7001,"token":"v1..."}
//       503 no ready server: 8 servers, 0 ready (2 not ready, 6 unreachable)
//       400 when the user or name is missing or not valid
//
// It polls each server's admin port (/readyz, and the rooms gauge of /metrics) every poll
// interval. A server that is unreachable or not ready is not picked until a poll finds it ready
// again; `failed` (a client that could not log in where it was sent) marks that server so at once.
//
//   SeatRouter router(options);
//   router.Start();                  // binds; throws std::runtime_error when it cannot
//   uint16_t port = router.Port();
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace yut::load {

struct RoutedServer {
    std::string host = "127.0.0.1";
    uint16_t gamePort = 0;
    uint16_t adminPort = 0;
};

struct SeatRouterOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 0;  // 0 picks a free port.
    std::vector<RoutedServer> servers;
    std::string secret;  // The fleet's token secret.
    std::chrono::milliseconds fillWait{2000};
    std::chrono::milliseconds pollInterval{250};
    std::chrono::seconds tokenTtl{3600};
};

// "HOST:GAME/ADMIN" (the host may be left out: 127.0.0.1); false when it is not that.
bool ParseRoutedServer(const std::string& text, RoutedServer& server);

class SeatRouter {
public:
    explicit SeatRouter(SeatRouterOptions options);
    ~SeatRouter();
    SeatRouter(const SeatRouter&) = delete;
    SeatRouter& operator=(const SeatRouter&) = delete;

    void Start();
    void Stop();
    uint16_t Port() const;
    // Polls every server once now (tests; Start polls once before it listens).
    void PollNow();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace yut::load
