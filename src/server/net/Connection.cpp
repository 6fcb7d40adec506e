#include "server/net/Connection.hpp"

#include "server/ServerLog.hpp"

namespace yut::server {
namespace {

std::atomic<uint64_t> nextConnectionId{1};

std::string PeerOf(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    if (error) return "unknown peer";
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, const ServerConfig& config,
                       std::weak_ptr<ConnectionHandler> handler)
    : socket_(std::move(socket)),
      linkTimeout_(config.linkTimeout),
      silenceTimeout_(config.silenceTimeout),
      watchdog_(socket_.get_executor()),
      handler_(std::move(handler)),
      parser_(config.maxFrameBytes),
      limiter_(config.requestBurst, std::chrono::steady_clock::now()),
      id_(nextConnectionId++),
      peer_(PeerOf(socket_)) {}

void Connection::Start() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
        self->opened_ = self->lastHeard_ = std::chrono::steady_clock::now();
        asio::error_code ignored;
        self->socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
        self->ArmWatchdog();
        self->ReadMore();
    });
}

void Connection::Send(Frame frame, int64_t sequence) {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this(), frame = std::move(frame), sequence] {
        if (self->closed_ || self->closeAfterWrites_) return;
        self->queue_.push_back({frame, sequence});
        if (!self->writing_) self->WriteNext();
    });
}

void Connection::SendThenClose(Frame frame, std::string reason) {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this(), frame = std::move(frame),
                                            reason = std::move(reason)] {
        if (self->closed_ || self->closeAfterWrites_) return;
        self->queue_.push_back({frame, NO_SEQUENCE});
        self->closeAfterWrites_ = true;
        self->closeReason_ = reason;
        if (!self->writing_) self->WriteNext();
    });
}

void Connection::Close(std::string reason) {
    asio::dispatch(socket_.get_executor(),
                   [self = shared_from_this(), reason = std::move(reason)] { self->DoClose(reason); });
}

void Connection::CloseNow() {
    closed_ = true;
    asio::error_code ignored;
    watchdog_.cancel();
    socket_.close(ignored);
}

void Connection::MarkLinked() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
        self->linked_ = true;
        self->ArmWatchdog();
    });
}

void Connection::ReadMore() {
    socket_.async_read_some(asio::buffer(readBuffer_),
                            [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
                                self->OnRead(error, bytes);
                            });
}

void Connection::OnRead(const asio::error_code& error, std::size_t bytes) {
    if (closed_) return;
    if (error) {
        DoClose(error == asio::error::eof ? "closed by the client" : "read failed: " + error.message());
        return;
    }
    parser_.Append(std::span(readBuffer_.data(), bytes));
    RequestFrame frame;
    for (;;) {
        const ParseStatus status = parser_.Next(frame);
        if (status == ParseStatus::NeedMore) break;
        if (status == ParseStatus::Bad) {
            DoClose(parser_.Error());
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!limiter_.Allow(now)) {
            DoClose("more requests than the limit of " + std::to_string(static_cast<int>(limiter_.Burst())) +
                    " per second");
            return;
        }
        lastHeard_ = now;
        confirmedSequence_ = writtenSequence_;
        if (auto handler = handler_.lock()) handler->OnFrame(shared_from_this(), std::move(frame));
        if (closed_) return;
    }
    ReadMore();
}

void Connection::WriteNext() {
    if (queue_.empty()) {
        writing_ = false;
        if (closeAfterWrites_) DoClose(closeReason_);
        return;
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(*queue_.front().frame),
                      [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                          self->OnWritten(error);
                      });
}

void Connection::OnWritten(const asio::error_code& error) {
    if (closed_) return;
    if (error) {
        DoClose("write failed: " + error.message());
        return;
    }
    if (queue_.front().sequence != NO_SEQUENCE) writtenSequence_ = queue_.front().sequence;
    queue_.pop_front();
    WriteNext();
}

void Connection::ArmWatchdog() {
    if (closed_) return;
    const auto now = std::chrono::steady_clock::now();
    auto deadline = lastHeard_ + silenceTimeout_;
    if (!linked_) deadline = std::min(deadline, opened_ + linkTimeout_);
    watchdog_.expires_at(std::max(deadline, now));
    watchdog_.async_wait([self = shared_from_this()](const asio::error_code& error) {
        if (error != asio::error::operation_aborted) self->OnWatchdog();
    });
}

void Connection::OnWatchdog() {
    if (closed_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!linked_ && now >= opened_ + linkTimeout_) {
        DoClose("not linked within " + std::to_string(linkTimeout_.count()) + " ms");
    } else if (now >= lastHeard_ + silenceTimeout_) {
        DoClose("silent for " + std::to_string(silenceTimeout_.count()) + " ms");
    } else {
        ArmWatchdog();
    }
}

void Connection::DoClose(const std::string& reason) {
    if (closed_.exchange(true)) return;
    ServerLog::Info("connection {} ({}) closed: {}", id_, peer_, reason);
    asio::error_code ignored;
    watchdog_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    queue_.clear();
    if (auto handler = handler_.lock()) handler->OnClosed(shared_from_this());
}

}  // namespace yut::server
