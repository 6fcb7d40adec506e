#pragma once
// The game server's side of its fleet's sidecar, spoken over the sidecar's REST gateway on
// localhost (the port in AGONES_SDK_HTTP_PORT): POST /ready once the server listens, POST /health
// every health interval from then on, POST /shutdown after a drain.
//
// Every call runs on a thread of its own with short timeouts, so a sidecar that is not up yet,
// answers 500 or hangs never holds up the game: /ready and /shutdown are retried until the sidecar
// takes them (logged when it cannot be reached, at most once per interval with a count), a missed
// /health waits for the next beat.
//
//   if (auto port = AgonesSdk::PortFromEnvironment()) {
//       AgonesSdk sdk({*port, 5s});
//       sdk.Ready();
//       ...
//       sdk.Shutdown();   // returns at once; the destructor waits for it (a bounded time)
//   }
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace yut::server {

class AgonesSdk {
public:
    using Duration = std::chrono::milliseconds;

    struct Options {
        uint16_t port = 0;
        Duration healthInterval = std::chrono::seconds(5);
        Duration retryInterval = std::chrono::milliseconds(500);
        Duration requestTimeout = std::chrono::seconds(2);  // Connecting, and waiting for the answer.
        // How long the destructor lets a pending /shutdown be retried.
        Duration shutdownBudget = std::chrono::seconds(10);
    };

    // The port of AGONES_SDK_HTTP_PORT, none when it is unset or not a port.
    static std::optional<uint16_t> PortFromEnvironment();

    explicit AgonesSdk(Options options);
    ~AgonesSdk();
    AgonesSdk(const AgonesSdk&) = delete;
    AgonesSdk& operator=(const AgonesSdk&) = delete;

    // The server listens: /ready (retried until taken), then /health beats. Never blocks.
    void Ready();
    // The drain is over: the beats stop and /shutdown is sent (retried until taken). Never blocks.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace yut::server
