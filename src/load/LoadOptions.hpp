#pragma once
// What one load run does: how many rooms of four protocol clients connect to which server, how
// they pace themselves, and the bounds that make every run end by itself.
#include <chrono>
#include <cstdint>
#include <string>

namespace yut::load {

struct LoadOptions {
    // Limits of a run, so that a mistyped number cannot turn the tool into a flood.
    static constexpr int MAX_ROOMS = 5000;
    static constexpr int MAX_MATCHES = 1000;
    static constexpr int MAX_PROCS = 32;
    static constexpr int MAX_ADMIT = 100000;
    static constexpr double MAX_SECONDS = 3600;
    static constexpr int MAX_SPIN_MICROS = 100'000;

    std::string host = "127.0.0.1";
    uint16_t port = 0;
    std::string secret;  // Signs the clients' session tokens: the server's secret.
    // With a router port, every connection asks the seat router (load/SeatRouter.hpp) where to play
    // and for its token instead: host, port and secret are then not needed.
    std::string routerHost = "127.0.0.1";
    uint16_t routerPort = 0;
    int rooms = 1;           // Four clients each.
    int thinkMs = 0;         // Before each action, ± 20 %.
    double rampSeconds = 0;  // Connections spread evenly over this time.
    int matches = 1;         // Played one after the other by every client, each on a new connection.
    int procs = 1;           // Processes the clients are spread over.
    int threads = 1;         // Network threads per process.
    // The network threads poll without sleeping. Thousands of clients on the server's own machine
    // otherwise make every broadcast wake their sleeping processes, and the server's threads pay
    // for those wake-ups inside their sends, which remote players never cost it. For cores given
    // to the tool alone.
    bool busyPoll = false;
    // A network thread that has just handled something polls this long before it sleeps again:
    // while frames come closer together than this (a busy run), the server's sends find the
    // thread awake and wake nothing; a quiet thread still sleeps. 0: sleep whenever idle.
    int spinMicros = 0;
    int admit = 0;            // Extra connections opened at once while the rooms play (admission rate).
    double maxSeconds = 300;  // The run stops here whatever is left.
    int64_t firstUserId = 1'000'000;
    uint64_t seed = 1;
    bool progress = true;  // A progress line every second on standard error.

    int Clients() const { return rooms * 4; }
    // Empty when the options are within the limits, else what is wrong.
    std::string Problem() const;
};

}  // namespace yut::load
