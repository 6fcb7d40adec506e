#pragma once
// One TCP connection of the socket client, on its network thread: the connect, the receive loop that
// cuts frames and hands them to the core, and the outgoing queue with one write in flight (frames go
// out whole and in call order). Every member runs on the network thread; handlers keep the
// connection alive through shared_from_this.
//
// Whenever the receive loop ends (peer closed, receive error, broken frame, failed handling) or a
// send fails, the socket is closed and the failure is carried into the core's link state, so the
// next heartbeat cannot start and the reconnect takes over.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

#include "network/SocketCore.hpp"
#include "wire/ResponseFrameParser.hpp"

namespace Kestrane::Network {

class SocketConnection : public std::enable_shared_from_this<SocketConnection> {
public:
    SocketConnection(asio::io_context& io, std::shared_ptr<SocketCore> core, uint64_t generation, std::string host,
                     std::size_t maxBodySize);

    uint64_t Generation() const { return generation_; }

    // Opens a socket of the endpoint's family with address reuse on and starts the connect.
    void Start(const asio::ip::tcp::endpoint& endpoint);
    void Send(std::vector<uint8_t> frame);
    // Orderly end: after the queued frames are written, shut down both ways and close; then the
    // core raises the disconnect on the main thread.
    void Disconnect();
    // Immediate end (the connection was replaced or the client is going away); reports nothing.
    void Close();

private:
    void ConnectCallBack(const asio::error_code& error);
    void Receive();
    void ReceiveCallback(const asio::error_code& error, std::size_t received);
    void WriteNext();
    void RequestCallback(const asio::error_code& error);
    void EndLink(std::error_code reason);
    void FinishDisconnect();

    asio::ip::tcp::socket socket_;
    std::shared_ptr<SocketCore> core_;
    uint64_t generation_;
    std::string host_;
    ResponseFrameParser parser_;
    std::array<uint8_t, 64 * 1024> readBuffer_{};
    std::deque<std::vector<uint8_t>> writes_;
    bool connected_ = false;
    bool closed_ = false;
    bool disconnectAfterWrites_ = false;
};

}  // namespace Kestrane::Network
