#pragma once
// One client's TCP connection: reads request frames, writes response frames, and enforces the
// transport rules (frame size, request rate, link deadline, silence). It knows nothing of the
// game: complete frames go to its handler, which also hears once when the connection ends.
//
//   socket read ──► RequestParser ──► RateLimiter ──► handler.OnFrame      (connection strand)
//   Send() from any thread ──► outgoing queue ──► one async_write at a time
//   watchdog timer: unlinked too long, or silent too long ──► Close()
//
// Lifetime: the connection owns itself through the handlers it has pending (shared_from_this).
#include "server/ServerConfig.hpp"
#include "server/net/RateLimiter.hpp"
#include "server/net/RequestParser.hpp"

#include <asio.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace yut::server {

using Frame = std::shared_ptr<const std::vector<uint8_t>>;

class Connection;

class ConnectionHandler {
public:
    virtual ~ConnectionHandler() = default;
    // Called on the connection's strand, in arrival order.
    virtual void OnFrame(const std::shared_ptr<Connection>& connection, RequestFrame frame) = 0;
    // Called once, on the connection's strand, after the socket closed.
    virtual void OnClosed(const std::shared_ptr<Connection>& connection) = 0;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    static constexpr int64_t NO_SEQUENCE = -1;

    Connection(asio::ip::tcp::socket socket, const ServerConfig& config, std::weak_ptr<ConnectionHandler> handler);

    void Start();

    // Queues a frame; callable from any thread. `sequence` numbers the frame in its seat's
    // message log (NO_SEQUENCE for frames outside it), see ConfirmedSequence.
    void Send(Frame frame, int64_t sequence = NO_SEQUENCE);
    // Queues a frame and closes once it has been written.
    void SendThenClose(Frame frame, std::string reason);
    // Closes the connection; callable from any thread, any number of times.
    void Close(std::string reason);
    // Closes the socket at once; only when no thread runs the connection's executor any more.
    void CloseNow();

    // The link was accepted: the link deadline no longer applies. Callable from any thread.
    void MarkLinked();

    // The highest sequence the client has surely seen: the last frame fully written before the
    // client's latest request arrived. The client had the link working in both directions then.
    int64_t ConfirmedSequence() const { return confirmedSequence_.load(); }

    uint64_t Id() const { return id_; }
    const std::string& Peer() const { return peer_; }
    bool IsClosed() const { return closed_.load(); }

private:
    struct Outgoing {
        Frame frame;
        int64_t sequence;
    };

    void ReadMore();
    void OnRead(const asio::error_code& error, std::size_t bytes);
    void WriteNext();
    void OnWritten(const asio::error_code& error);
    void ArmWatchdog();
    void OnWatchdog();
    void DoClose(const std::string& reason);

    asio::ip::tcp::socket socket_;
    ServerConfig::Duration linkTimeout_;
    ServerConfig::Duration silenceTimeout_;
    asio::steady_timer watchdog_;
    std::weak_ptr<ConnectionHandler> handler_;
    RequestParser parser_;
    RateLimiter limiter_;
    std::array<uint8_t, 4096> readBuffer_{};
    std::deque<Outgoing> queue_;
    bool writing_ = false;
    bool closeAfterWrites_ = false;
    std::string closeReason_;
    std::atomic<bool> closed_{false};
    bool linked_ = false;
    std::chrono::steady_clock::time_point opened_;
    std::chrono::steady_clock::time_point lastHeard_;
    int64_t writtenSequence_ = NO_SEQUENCE;
    std::atomic<int64_t> confirmedSequence_{NO_SEQUENCE};
    uint64_t id_;
    std::string peer_;
};

}  // namespace yut::server
