/*
 * Drives one TCP socket through asio callbacks. Start leads to ConnectCallBack, which begins a
 * loop of Receive and ReceiveCallback that feeds the bytes to the frame parser and hands complete
 * frames to the core. Outgoing frames wait in a deque whose front is the one being written.
 * Closing a socket completes its pending operations with an error, so each callback checks closed_
 * first and returns quietly. The callbacks hold shared_from_this, so a shared_ptr must own the
 * object before Start is called.
 */
#include "network/SocketConnection.hpp"

#include "engine/log/Log.hpp"
#include "network/SocketErrors.hpp"

namespace Kestrane::Network {

SocketConnection::SocketConnection(asio::io_context& io, std::shared_ptr<SocketCore> core, uint64_t generation,
                                   std::string host, std::size_t maxBodySize)
    : socket_(io), core_(std::move(core)), generation_(generation), host_(std::move(host)), parser_(maxBodySize) {}

void SocketConnection::Start(const asio::ip::tcp::endpoint& endpoint) {
    asio::error_code error;
    socket_.open(endpoint.protocol(), error);
    // Tried only when the open worked, so that the first error is the one reported.
    if (!error) socket_.set_option(asio::socket_base::reuse_address(true), error);
    if (error) {
        engine::Log::Error("Connection to {} failed: {}", host_, error.message());
        // Reported before Close, which by itself tells the core nothing.
        core_->LinkFailed(generation_, error);
        Close();
        return;
    }
    socket_.async_connect(endpoint,
                          [self = shared_from_this()](const asio::error_code& e) { self->ConnectCallBack(e); });
}

void SocketConnection::ConnectCallBack(const asio::error_code& error) {
    if (closed_) return;  // replaced while connecting
    if (error) {
        engine::Log::Error("Connection Failed: {} ({})", host_, error.message());
        core_->LinkFailed(generation_, error);
        Close();
        return;
    }
    connected_ = true;
    // Frames are small and the game is interactive: do not hold them back for coalescing.
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    // The link is marked open before the first read, so no frame is handled while the core still
    // counts it as connecting.
    core_->LinkOpened(generation_, host_);
    Receive();
}

void SocketConnection::Receive() {
    // One buffer is enough: the next read starts only after the loop in ReceiveCallback has used
    // up the previous bytes.
    socket_.async_read_some(
        asio::buffer(readBuffer_),
        [self = shared_from_this()](const asio::error_code& e, std::size_t n) { self->ReceiveCallback(e, n); });
}

void SocketConnection::ReceiveCallback(const asio::error_code& error, std::size_t received) {
    if (closed_) return;
    if (error == asio::error::eof) {
        core_->LogConsole("Connection Closed: " + host_);
        EndLink(LinkError::PeerClosed);
        return;
    }
    if (error) {
        engine::Log::Error("Receive failed: {} ({})", error.message(), host_);
        EndLink(error);
        return;
    }
    std::span<const uint8_t> bytes(readBuffer_.data(), received);
    // Whatever was handled of this read is delivered, also when a later frame breaks the link.
    struct Flush {
        SocketCore& core;
        std::size_t received;
        // Runs on each way out of the callback. The bytes are counted after the flush with release
        // order, so a thread that acquires the new count finds the deliveries already queued.
        ~Flush() {
            core.FlushDeliveries();
            core.receivedBytes.fetch_add(received, std::memory_order_release);
        }
    } flush{*core_, received};
    try {
        // A read need not end where a frame ends: it may hold several frames or only a part of
        // one. Each pass drops the bytes Feed consumed and offers it the rest, so the loop relies
        // on Feed making progress.
        while (!bytes.empty()) {
            const auto step = parser_.Feed(bytes);
            bytes = bytes.subspan(step.consumed);
            if (step.result == ResponseFrameParser::Result::Bad) {
                engine::Log::Error("The connection to {} is dropped as broken: {}", host_, parser_.Error());
                ++core_->unreadableLinks;
                EndLink(LinkError::BrokenFrame);
                return;
            }
            if (step.result == ResponseFrameParser::Result::Complete) {
                const ResponseFrame frame = parser_.TakeFrame();
                core_->OnResponseHeader(frame.header);
                core_->OnDataReceive(frame.header, frame.body);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error("A response could not be handled, the connection to {} is dropped: {}", host_, e.what());
        ++core_->unreadableLinks;
        EndLink(LinkError::FrameHandling);
        return;
    }
    Receive();
}

void SocketConnection::Send(std::vector<uint8_t> frame) {
    if (closed_ || !connected_) {
        engine::Log::Error("Send failed: {}", std::make_error_code(std::errc::not_connected).message());
        return;
    }
    writes_.push_back(std::move(frame));
    // A size of 1 means that nothing was being written. With two frames queued, a third only joins
    // the queue, and RequestCallback gets to it in turn.
    if (writes_.size() == 1) WriteNext();
}

void SocketConnection::WriteNext() {
    // The buffer only points into the front frame, which must therefore stay queued until
    // RequestCallback pops it. Adding frames at the back of a deque does not move it.
    asio::async_write(
        socket_, asio::buffer(writes_.front()),
        [self = shared_from_this()](const asio::error_code& e, std::size_t) { self->RequestCallback(e); });
}

void SocketConnection::RequestCallback(const asio::error_code& error) {
    if (closed_) return;
    if (error) {
        engine::Log::Error("Send failed: {0} \n{1}", SocketErrorName(error), error.message());
        EndLink(error);
        return;
    }
    writes_.pop_front();
    if (!writes_.empty()) {
        WriteNext();
    } else if (disconnectAfterWrites_) {
        FinishDisconnect();
    }
}

void SocketConnection::Disconnect() {
    disconnectAfterWrites_ = true;
    // With nothing left to write, no RequestCallback would come to finish the disconnect, so it is
    // done at once.
    if (closed_ || writes_.empty()) FinishDisconnect();
}

void SocketConnection::FinishDisconnect() {
    asio::error_code error;
    if (!closed_) {
        // Set before the socket is shut down, so that the pending read ends quietly and is not
        // reported as a broken link.
        closed_ = true;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, error);
        // Kept apart so that the result of the close does not overwrite the shutdown error, which
        // is what the core receives.
        asio::error_code ignored;
        socket_.close(ignored);
        writes_.clear();
    }
    core_->DisconnectDone(error);
}

void SocketConnection::EndLink(std::error_code reason) {
    core_->LinkFailed(generation_, reason);
    Close();
}

void SocketConnection::Close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    writes_.clear();
}

}  // namespace Kestrane::Network
