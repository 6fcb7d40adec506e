#pragma once
// One protocol client of the load tool: a real TCP connection that links with a session token,
// re-links with the resume token it is handed (as the module does), plays its seat whenever the
// server opens a phase for it — a throw at a bot's gauge, or one of the listed moves — and, after
// the results, leaves the room and closes, then starts its next match on a new connection. It keeps
// its heartbeat every 5 s. Frames are cut and decoded by the module's own wire code.
//
// An admission client only links: it times its login, then stays connected (reading what comes,
// as a player who just joined) until the run ends.
//
// An action's latency ends when its answer reached the client's socket (the kernel's receive
// timestamp), not when this process got round to reading it: thousands of clients share one event
// loop here, and the time a frame waits behind the others' is the tool's own, never a player's.
// That wait is kept apart (loopDelay), and with it the latency as the loop handled it.
//
// Single-threaded: a client and everything it touches belong to the thread running its io_context.
#include "load/LoadResult.hpp"

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Kestrane::Network {
class ResponseFrameParser;
struct ResponseFrame;
}  // namespace Kestrane::Network

namespace yut::load {

using Clock = std::chrono::steady_clock;

// The counters every client of a process updates, read by the progress line.
struct SharedCounters {
    std::atomic<int64_t> linked{0};
    std::atomic<int64_t> entered{0};  // Clients that entered their first room.
    std::atomic<int64_t> inMatch{0};
    std::atomic<int64_t> seatsDone{0};
    std::atomic<int64_t> errors{0};
    std::atomic<int64_t> closed{0};
    std::atomic<int64_t> admitted{0};
    std::atomic<int64_t> finished{0};    // Clients with nothing left to do.
    std::atomic<int64_t> admitEnded{0};  // Admission clients done, linked or not.

    LoadProgress Snapshot() const;
};

class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    struct Setup {
        asio::ip::tcp::endpoint server;
        std::string token;
        int matches = 1;
        int thinkMs = 0;
        uint64_t seed = 1;
        bool admissionOnly = false;
        Clock::time_point runStart;
        // With a router, each connection first asks it where to play and for a token (the
        // server and token above are then filled in from its answer).
        std::optional<asio::ip::tcp::endpoint> router;
        int64_t userId = 0;
        std::string name;
    };

    // `result` belongs to the thread that runs `io`; the counters are shared.
    LoadClient(asio::io_context& io, Setup setup, LoadResult& result, SharedCounters& counters);
    ~LoadClient();

    // Connects at `at` (the ramp).
    void StartAt(Clock::time_point at);
    // Stops whatever is going on and closes (the run's end): a client still playing counts as
    // unfinished.
    void Abandon();
    bool Finished() const { return finished_; }

private:
    enum class Phase { Idle, Routing, Connecting, Linking, Waiting, Playing, Leaving, Staying, Done };

    void Connect();
    void AskRouter();
    void RetryRouted(const std::string& failedServer);
    void ConnectToServer();
    void OnConnected(const asio::error_code& error);
    void Send(int32_t code, std::vector<uint8_t> body);
    void WriteNext();
    void ReadMore();
    void OnReadable(const asio::error_code& error);
    bool OnRead(const asio::error_code& error, std::size_t bytes);
    void Handle(const Kestrane::Network::ResponseFrame& frame);
    void OnPhase(int state, int turn);
    void ScheduleAction(bool isThrow);
    void Act(bool isThrow);
    void MatchOver();
    void LeaveAndClose();
    void Fail(const char* what, bool closedByServer);
    void Finish();
    void CountFinished();
    void ArmHeartbeat();
    void CloseSocket();
    double SinceStart() const;

    asio::io_context& io_;
    Setup setup_;
    LoadResult& result_;
    SharedCounters& counters_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer startTimer_;
    asio::steady_timer thinkTimer_;
    asio::steady_timer heartbeatTimer_;
    std::unique_ptr<Kestrane::Network::ResponseFrameParser> parser_;
    std::vector<uint8_t> readBuffer_;
    std::deque<std::vector<uint8_t>> writes_;
    std::mt19937_64 random_;

    Phase phase_ = Phase::Idle;
    uint64_t generation_ = 0;  // Of the current connection: handlers of an older one do nothing.
    uint64_t thinkGeneration_ = 0;
    int matchesLeft_ = 0;
    bool finished_ = false;
    bool everEntered_ = false;
    int seat_ = -1;
    int64_t roomId_ = 0;
    int turn_ = -1;
    int state_ = 0;
    struct Option {
        int unit;
        int place;
    };
    std::vector<Option> options_;
    int32_t awaitedAnswer_ = 0;  // The broadcast code that answers the action in flight.
    Clock::time_point actionSentAt_;
    std::chrono::system_clock::time_point actionSentAtWall_;  // The kernel stamps in wall time.
    // When the bytes being parsed reached the socket; unset where the kernel gave no stamp.
    std::optional<std::chrono::system_clock::time_point> arrivedAt_;
    Clock::time_point connectAt_;
    std::string failedServer_;  // The server the last routed connection could not log in on.
    asio::steady_timer retryTimer_;
};

}  // namespace yut::load
