#include "server/net/Connection.hpp"

#include "server/ServerLog.hpp"
#include "server/net/RequestCodes.hpp"

#include <unistd.h>

namespace yut::server {
namespace {

std::atomic<uint64_t> nextConnectionId{1};

using requests::HEARTBEAT;
// Clients beat every 5 s; one a second (two at once) is far above that and costs nothing.
constexpr double HEARTBEAT_BURST = 2;
constexpr double HEARTBEATS_PER_SECOND = 1;
constexpr int MAX_EXPECTED = 2;
// Frames gathered into one write (the system's vectors take more, Asio's writes take this many).
constexpr std::size_t MAX_GATHER = 64;

asio::io_context& ContextOf(asio::ip::tcp::socket& socket) {
    return static_cast<asio::io_context&>(asio::query(socket.get_executor(), asio::execution::context));
}

std::string PeerOf(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    if (error) return "unknown peer";
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, const ServerConfig& config,
                       std::weak_ptr<ConnectionHandler> handler, std::function<void()> onClosed)
    : socket_(std::move(socket)),
      home_(&ContextOf(socket_)),
      linkTimeout_(config.linkTimeout),
      silenceTimeout_(config.silenceTimeout),
      watchdog_(std::make_unique<asio::steady_timer>(*home_.load())),
      handler_(std::move(handler)),
      onClosed_(std::move(onClosed)),
      metrics_(config.metrics ? config.metrics : std::make_shared<ServerMetrics>()),
      parser_(config.maxFrameBytes),
      limiter_(config.requestBurst, std::chrono::steady_clock::now()),
      heartbeats_(HEARTBEAT_BURST, HEARTBEATS_PER_SECOND, std::chrono::steady_clock::now()),
      id_(nextConnectionId++),
      peer_(PeerOf(socket_)) {}

void Connection::Start() {
    // Before any asynchronous operation: writes on other threads then never wait, and Asio never
    // changes the socket's state behind them.
    asio::error_code ignored;
    socket_.non_blocking(true, ignored);
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    OnHome([self = shared_from_this()] {
        self->opened_ = self->lastHeard_ = std::chrono::steady_clock::now();
        self->ArmWatchdog();
        self->ReadMore();
    });
}

template <class F>
void Connection::OnHome(F f) {
    asio::dispatch(Executor(), [self = shared_from_this(), f = std::move(f)]() mutable {
        if (!self->Executor().running_in_this_thread()) return self->OnHome(std::move(f));
        f();
    });
}

void Connection::MoveTo(asio::io_context& target) {
    OnHome([self = shared_from_this(), &target] { self->DoMove(target); });
}

void Connection::DoMove(asio::io_context& target) {
    if (closed_ || &target == home_.load()) return;
    std::unique_lock lock(sendMutex_);
    if (closed_) return;
    if (asyncWriting_) {
        moveTo_ = &target;  // WriteNext moves once what is pending has been written.
        return;
    }
    Rehome(lock, target);
}

// On the connection's thread, the send lock held and no write in flight: the socket leaves this
// context's reactor (its pending read ends as aborted and does nothing) and reads again on `target`.
void Connection::Rehome(std::unique_lock<std::mutex>& lock, asio::io_context& target) {
    moveTo_ = nullptr;
    asio::error_code error;
    const auto protocol = socket_.local_endpoint(error).protocol();
    asio::ip::tcp::socket moved(target);
    if (!error) {
        const auto descriptor = socket_.release(error);
        if (!error) moved.assign(protocol, descriptor, error);
        if (error && descriptor >= 0) ::close(descriptor);
    }
    if (error) {
        lock.unlock();
        DoClose("moving the connection failed: " + error.message(), CloseReason::IoError);
        return;
    }
    socket_ = std::move(moved);
    socket_.non_blocking(true, error);
    // The timer moves too, before the new home is published: whatever runs there next finds it.
    watchdog_ = std::make_unique<asio::steady_timer>(target);
    home_ = &target;
    lock.unlock();
    asio::post(target, [self = shared_from_this()] {
        self->ArmWatchdog();
        self->ReadMore();
    });
}

void Connection::Send(Frame frame, int64_t sequence) {
    const Outgoing one{std::move(frame), sequence};
    Send(std::span<const Outgoing>(&one, 1));
}

void Connection::Send(std::span<const Outgoing> frames) {
    if (frames.empty() || closed_) return;
    std::unique_lock lock(sendMutex_);
    if (closed_ || closeAfterWrites_) return;
    if (!asyncWriting_ && pending_.empty()) {
        WriteDirect(lock, frames);
        return;
    }
    pending_.insert(pending_.end(), frames.begin(), frames.end());
    if (!asyncWriting_) WriteNow(lock);
}

// The send lock is held, nothing waits and no async write is in flight (the usual case): writes
// the frames from the caller's list, and queues only what the socket did not take.
void Connection::WriteDirect(std::unique_lock<std::mutex>& lock, std::span<const Outgoing> frames) {
    directBuffers_.clear();
    for (const auto& out : frames) {
        directBuffers_.push_back(asio::buffer(*out.frame));
        if (directBuffers_.size() == MAX_GATHER) break;
    }
    asio::error_code error;
    std::size_t bytes = socket_.write_some(directBuffers_, error);
    if (error && error != asio::error::would_block && error != asio::error::try_again) {
        asyncWriting_ = true;  // Nothing more is written: the connection is closing.
        lock.unlock();
        CloseFor("write failed: " + error.message(), CloseReason::IoError);
        return;
    }
    metrics_->bytesSent.fetch_add(bytes, std::memory_order_relaxed);
    metrics_->writes.fetch_add(1, std::memory_order_relaxed);
    std::size_t done = 0;
    while (done < frames.size() && bytes >= frames[done].frame->size()) {
        bytes -= frames[done].frame->size();
        if (frames[done].sequence != NO_SEQUENCE) writtenSequence_ = frames[done].sequence;
        ++done;
    }
    metrics_->framesSent.fetch_add(done, std::memory_order_relaxed);
    if (done == frames.size()) return;
    pending_.assign(frames.begin() + static_cast<std::ptrdiff_t>(done), frames.end());
    headWritten_ = bytes;
    asyncWriting_ = true;
    lock.unlock();
    asio::post(Executor(), [self = shared_from_this()] { self->WriteNext(); });
}

void Connection::SendThenClose(Frame frame, std::string reason) {
    if (closed_) return;
    std::lock_guard lock(sendMutex_);
    if (closed_ || closeAfterWrites_) return;
    pending_.push_back({std::move(frame), NO_SEQUENCE});
    closeAfterWrites_ = true;
    closeReason_ = std::move(reason);
    if (!std::exchange(asyncWriting_, true)) {
        asio::post(Executor(), [self = shared_from_this()] { self->WriteNext(); });
    }
}

// The send lock is held and no async write is in flight: writes what the socket takes now, on the
// caller's thread, and leaves the rest to the strand.
void Connection::WriteNow(std::unique_lock<std::mutex>& lock) {
    directBuffers_.clear();
    for (const auto& out : pending_) {
        directBuffers_.push_back(asio::buffer(*out.frame) + (directBuffers_.empty() ? headWritten_ : 0));
        if (directBuffers_.size() == MAX_GATHER) break;
    }
    asio::error_code error;
    const std::size_t bytes = socket_.write_some(directBuffers_, error);
    if (error && error != asio::error::would_block && error != asio::error::try_again) {
        asyncWriting_ = true;  // Nothing more is written: the connection is closing.
        lock.unlock();
        CloseFor("write failed: " + error.message(), CloseReason::IoError);
        return;
    }
    Written(bytes);
    if (pending_.empty()) return;
    asyncWriting_ = true;
    lock.unlock();
    asio::post(Executor(), [self = shared_from_this()] { self->WriteNext(); });
}

// The send lock is held: drops the frames that `bytes` more written bytes completed.
void Connection::Written(std::size_t bytes) {
    metrics_->bytesSent.fetch_add(bytes, std::memory_order_relaxed);
    metrics_->writes.fetch_add(1, std::memory_order_relaxed);
    std::size_t done = 0;
    bytes += headWritten_;
    while (done < pending_.size() && bytes >= pending_[done].frame->size()) {
        bytes -= pending_[done].frame->size();
        if (pending_[done].sequence != NO_SEQUENCE) writtenSequence_ = pending_[done].sequence;
        ++done;
    }
    metrics_->framesSent.fetch_add(done, std::memory_order_relaxed);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    headWritten_ = pending_.empty() ? 0 : bytes;
}

void Connection::Close(std::string reason) { CloseFor(std::move(reason), CloseReason::ByServer); }

void Connection::CloseFor(std::string reason, CloseReason why) {
    OnHome([self = shared_from_this(), reason = std::move(reason), why] { self->DoClose(reason, why); });
}

void Connection::CloseNow() {
    const bool wasOpen = !closed_.exchange(true);
    asio::error_code ignored;
    watchdog_->cancel();
    {
        std::lock_guard lock(sendMutex_);
        socket_.close(ignored);
        pending_.clear();
    }
    MarkClosed();
    if (wasOpen) ++metrics_->connectionsClosed[CloseReason::Shutdown];
}

void Connection::MarkLinked() {
    OnHome([self = shared_from_this()] {
        self->linked_ = true;
        self->ArmWatchdog();
    });
}

void Connection::SetSeatRequests(std::shared_ptr<SeatRequests> seat) {
    std::lock_guard lock(seatMutex_);
    seat_ = std::move(seat);
}

void Connection::ExpectRequest(int32_t code) {
    expectedCode_.store(code);
    int count = expected_.load();
    // A failed exchange reloads count, so the cap is checked afresh: 0 becomes 1, 1 becomes 2, and
    // 2 stays.
    while (count < MAX_EXPECTED && !expected_.compare_exchange_weak(count, count + 1)) {
    }
}

void Connection::ReadMore() {
    socket_.async_read_some(
        asio::buffer(readBuffer_),
        [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) { self->OnRead(error, bytes); });
}

// Tries the narrow allowances before the general one: an expected request uses up one credit, a
// heartbeat its own allowance. Whatever exceeds those is charged to limiter_, so a surplus
// heartbeat is not refused outright.
bool Connection::WithinLimit(int32_t code, std::chrono::steady_clock::time_point now) {
    if (code == expectedCode_.load()) {
        int count = expected_.load();
        while (count > 0 && !expected_.compare_exchange_weak(count, count - 1)) {
        }
        if (count > 0) return true;
    }
    if (code == HEARTBEAT && heartbeats_.Allow(now)) return true;
    return limiter_.Allow(now);
}

void Connection::OnRead(const asio::error_code& error, std::size_t bytes) {
    // Aborted by a close, or by a move: the connection reads on elsewhere, if at all.
    if (error == asio::error::operation_aborted || closed_) return;
    if (error) {
        if (error == asio::error::eof) {
            DoClose("closed by the client", CloseReason::ByClient);
        } else {
            DoClose("read failed: " + error.message(), CloseReason::IoError);
        }
        return;
    }
    parser_.Append(std::span(readBuffer_.data(), bytes));
    RequestFrame frame;
    for (;;) {
        const ParseStatus status = parser_.Next(frame);
        if (status == ParseStatus::NeedMore) break;
        if (status == ParseStatus::Bad) {
            DoClose(parser_.Error(), CloseReason::BadFrame);
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!WithinLimit(frame.code, now)) {
            DoClose(
                "more requests than the limit of " + std::to_string(static_cast<int>(limiter_.Burst())) + " per second",
                CloseReason::Flooding);
            return;
        }
        lastHeard_ = now;
        confirmedSequence_ = writtenSequence_.load();
        std::shared_ptr<SeatRequests> seat;
        {
            std::lock_guard lock(seatMutex_);
            seat = seat_;
        }
        if (!seat || !seat->Take(shared_from_this(), frame)) {
            if (auto handler = handler_.lock()) handler->OnFrame(shared_from_this(), std::move(frame));
        }
        if (closed_) return;
    }
    ReadMore();
}

// The strand's write: what the socket did not take at once, in gathered async writes until
// nothing is pending.
void Connection::WriteNext() {
    if (closed_) return;
    std::unique_lock lock(sendMutex_);
    if (pending_.empty()) {
        asyncWriting_ = false;
        if (closeAfterWrites_) {
            const std::string reason = closeReason_;
            lock.unlock();
            DoClose(reason, CloseReason::ByServer);
        } else if (moveTo_ != nullptr) {
            Rehome(lock, *moveTo_);
        }
        return;
    }
    // The frames stay in pending_ until written; frames added meanwhile do not move their bytes.
    buffers_.clear();
    for (const auto& out : pending_) {
        buffers_.push_back(asio::buffer(*out.frame) + (buffers_.empty() ? headWritten_ : 0));
        if (buffers_.size() == MAX_GATHER) break;
    }
    lock.unlock();
    asio::async_write(socket_, buffers_, [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
        self->OnWritten(error, bytes);
    });
}

void Connection::OnWritten(const asio::error_code& error, std::size_t bytes) {
    if (closed_) return;
    if (error) {
        DoClose("write failed: " + error.message(), CloseReason::IoError);
        return;
    }
    {
        std::lock_guard lock(sendMutex_);
        Written(bytes);
    }
    WriteNext();
}

void Connection::ArmWatchdog() {
    if (closed_) return;
    const auto now = std::chrono::steady_clock::now();
    auto deadline = lastHeard_ + silenceTimeout_;
    if (!linked_) deadline = std::min(deadline, opened_ + linkTimeout_);
    watchdog_->expires_at(std::max(deadline, now));
    watchdog_->async_wait([self = shared_from_this()](const asio::error_code& error) {
        if (error != asio::error::operation_aborted) self->OnWatchdog();
    });
}

void Connection::OnWatchdog() {
    if (closed_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!linked_ && now >= opened_ + linkTimeout_) {
        DoClose("not linked within " + std::to_string(linkTimeout_.count()) + " ms", CloseReason::Unlinked);
    } else if (now >= lastHeard_ + silenceTimeout_) {
        DoClose("silent for " + std::to_string(silenceTimeout_.count()) + " ms", CloseReason::Silent);
    } else {
        ArmWatchdog();
    }
}

void Connection::DoClose(const std::string& reason, CloseReason why) {
    if (closed_.exchange(true)) return;
    asio::error_code ignored;
    watchdog_->cancel();
    {
        // No write on another thread holds the descriptor now; closing cancels the async write in
        // flight, so its buffers may go.
        std::lock_guard lock(sendMutex_);
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        pending_.clear();
    }
    // Logged and counted once the place is free again, so a reader may connect in its place.
    MarkClosed();
    ServerLog::Debug("connection {} ({}) closed: {}", id_, peer_, reason);
    ++metrics_->connectionsClosed[why];
    if (auto handler = handler_.lock()) handler->OnClosed(shared_from_this());
}

// DoClose and CloseNow can both get here; the exchange makes onClosed_ run for the first alone.
void Connection::MarkClosed() {
    if (!closedReported_.exchange(true) && onClosed_) onClosed_();
}

}  // namespace yut::server
