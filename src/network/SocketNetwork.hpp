#pragma once
// The socket client's network thread: one io_context run by one thread, and the current
// connection. The main thread only posts work here; everything on the connection happens on the
// network thread, so the socket is never touched by two threads.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "network/SocketConnection.hpp"

namespace Kestrane::Network {

class SocketNetwork {
public:
    explicit SocketNetwork(std::shared_ptr<SocketCore> core);
    ~SocketNetwork();
    SocketNetwork(const SocketNetwork&) = delete;
    SocketNetwork& operator=(const SocketNetwork&) = delete;

    // Main thread: the blocking name lookup; the host's addresses as text, in resolver order.
    // Throws std::system_error when the name does not resolve.
    std::vector<std::string> Resolve(const std::string& host);

    // Replaces the current connection (closing it) by a new one to address:port.
    void Connect(uint64_t generation, const asio::ip::address& address, uint16_t port, std::string host,
                 std::size_t maxBodySize);
    void Send(uint64_t generation, std::vector<uint8_t> frame);
    void Disconnect();
    // Closes the connection and joins the network thread; no handler runs afterwards.
    void Stop();

private:
    std::shared_ptr<SocketCore> core_;
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::shared_ptr<SocketConnection> current_;  // network thread only
    std::thread thread_;
};

}  // namespace Kestrane::Network
