#pragma once
// One client's TCP connection: reads request frames, writes response frames, and enforces the
// transport rules (frame size, request rate, link deadline, silence). It knows nothing of the
// game: complete frames go to its handler, which also hears once when the connection ends.
//
//   socket read ──► RequestParser ──► request limit ──► handler.OnFrame        (connection strand)
//   Send(frames) from any thread ──► written at once on the caller's thread (non-blocking), or,
//       when the socket is full or a write is in flight, pending ──► gathered async_write (strand)
//   watchdog timer: unlinked too long, or silent too long ──► Close()
//
// A room hands each seat the frames of one burst together, so a burst costs one system call per
// connection and, while the socket takes it all, no hop to another thread. Frames sent while a
// write is in flight wait and leave together in the next write. The send lock also guards closing,
// so a write on the caller's thread never meets a descriptor that was closed (and perhaps reused).
//
// A request the server has just asked for (ExpectRequest: the action of the client's turn) and a
// heartbeat a second are not counted against the request limit; everything else is.
//
// A connection lives on one io_context, run by one thread: its reads, its timer and its strand's
// writes run there. MoveTo hands it to another (the room's, so that a room and its seats share a
// thread and nothing hops between threads on the way from a request to its broadcast): the socket
// leaves the old context's reactor between two reads, once no write is in flight.
//
// Lifetime: the connection owns itself through the handlers it has pending (shared_from_this).
#include "server/ServerConfig.hpp"
#include "server/ServerMetrics.hpp"
#include "server/net/RateLimiter.hpp"
#include "server/net/RequestParser.hpp"

#include <asio.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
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
    // Called once, on the connection's strand, after the socket closed and after every frame
    // read before the close.
    virtual void OnClosed(const std::shared_ptr<Connection>& connection) = 0;
};

// Takes the game requests of a client that sits in a room straight to its room (called on the
// connection's strand), sparing them the lobby's hop. Returns false for a request it does not take,
// which then goes to the connection's handler like every other.
class SeatRequests {
public:
    virtual ~SeatRequests() = default;
    virtual bool Take(const std::shared_ptr<Connection>& connection, RequestFrame& frame) = 0;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    static constexpr int64_t NO_SEQUENCE = -1;

    struct Outgoing {
        Frame frame;
        int64_t sequence;
    };

    // `onClosed` runs once when the socket closes, on whichever thread closes it. Closes are
    // counted by reason in the config's metrics.
    Connection(asio::ip::tcp::socket socket, const ServerConfig& config, std::weak_ptr<ConnectionHandler> handler,
               std::function<void()> onClosed = {});

    void Start();

    // Sends a frame; callable from any thread. `sequence` numbers the frame in its seat's
    // message log (NO_SEQUENCE for frames outside it), see ConfirmedSequence.
    void Send(Frame frame, int64_t sequence = NO_SEQUENCE);
    // Sends frames in this order, in as few writes as the socket allows.
    void Send(std::span<const Outgoing> frames);
    // Queues a frame and closes once it has been written.
    void SendThenClose(Frame frame, std::string reason);
    // Closes the connection; callable from any thread, any number of times.
    void Close(std::string reason);
    // Closes the socket at once; only when no thread runs the connection's executor any more.
    void CloseNow();
    // Moves the connection to `target` (run by one thread, as its present one); callable from any
    // thread. Frames already read are handled where they were read; later ones on `target`.
    void MoveTo(asio::io_context& target);

    // The link was accepted: the link deadline no longer applies. Callable from any thread.
    void MarkLinked();
    // The server has just asked the client for a request with this code (the action of its turn):
    // the next such request is not counted against the limit. Two at most are kept, so a client
    // cannot save them up. Callable from any thread, before the frame that asks is sent.
    void ExpectRequest(int32_t code);

    // Where the client's game requests go while it sits in a room; null sends them to the handler.
    // Callable from any thread; frames read after the call see it.
    void SetSeatRequests(std::shared_ptr<SeatRequests> seat);

    // The highest sequence the client has surely seen: the last frame fully written before the
    // client's latest request arrived. The client had the link working in both directions then.
    int64_t ConfirmedSequence() const { return confirmedSequence_.load(); }

    uint64_t Id() const { return id_; }
    const std::string& Peer() const { return peer_; }
    bool IsClosed() const { return closed_.load(); }

private:
    asio::io_context::executor_type Executor() const { return home_.load()->get_executor(); }
    // Runs `f` on the connection's thread, following it when it moves meanwhile.
    template <class F>
    void OnHome(F f);
    void DoMove(asio::io_context& target);
    void Rehome(std::unique_lock<std::mutex>& lock, asio::io_context& target);
    void ReadMore();
    void OnRead(const asio::error_code& error, std::size_t bytes);
    bool WithinLimit(int32_t code, std::chrono::steady_clock::time_point now);
    void WriteDirect(std::unique_lock<std::mutex>& lock, std::span<const Outgoing> frames);
    void WriteNow(std::unique_lock<std::mutex>& lock);
    void Written(std::size_t bytes);
    void WriteNext();
    void OnWritten(const asio::error_code& error, std::size_t bytes);
    void ArmWatchdog();
    void OnWatchdog();
    void CloseFor(std::string reason, CloseReason why);
    void DoClose(const std::string& reason, CloseReason why);
    void MarkClosed();

    asio::ip::tcp::socket socket_;
    std::atomic<asio::io_context*> home_;  // Where the socket's reactor is; changed under sendMutex_.
    ServerConfig::Duration linkTimeout_;
    ServerConfig::Duration silenceTimeout_;
    std::unique_ptr<asio::steady_timer> watchdog_;
    std::weak_ptr<ConnectionHandler> handler_;
    std::function<void()> onClosed_;
    std::shared_ptr<ServerMetrics> metrics_;
    RequestParser parser_;
    RateLimiter limiter_;
    RateLimiter heartbeats_;
    std::atomic<int32_t> expectedCode_{0};
    std::atomic<int> expected_{0};
    std::array<uint8_t, 4096> readBuffer_{};
    std::mutex seatMutex_;
    std::shared_ptr<SeatRequests> seat_;  // Guarded by seatMutex_.

    // Guarded by sendMutex_: what waits to be written, and closing the socket.
    std::mutex sendMutex_;
    std::vector<Outgoing> pending_;
    std::size_t headWritten_ = 0;  // Bytes of pending_.front() already written.
    bool asyncWriting_ = false;    // A WriteNext is posted or an async write is in flight.
    bool closeAfterWrites_ = false;
    asio::io_context* moveTo_ = nullptr;  // A move waiting for the async write in flight.
    std::string closeReason_;
    std::vector<asio::const_buffer> directBuffers_;
    // Strand: the bytes of the async write in flight.
    std::vector<asio::const_buffer> buffers_;

    std::atomic<bool> closed_{false};
    std::atomic<bool> closedReported_{false};
    bool linked_ = false;
    std::chrono::steady_clock::time_point opened_;
    std::chrono::steady_clock::time_point lastHeard_;
    std::atomic<int64_t> writtenSequence_{NO_SEQUENCE};
    std::atomic<int64_t> confirmedSequence_{NO_SEQUENCE};
    uint64_t id_;
    std::string peer_;
};

}  // namespace yut::server
