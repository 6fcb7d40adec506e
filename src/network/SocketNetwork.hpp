#pragma once
// The socket client's network thread: one io_context run by one thread, and the current
// connection. The main thread only posts work here; the name lookup and everything on the
// connection happen on the network thread, so a slow resolver never holds up a frame and the
// socket is never touched by two threads. The thread runs with its module current (SetModule), so
// what it calls finds that module's shared objects.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "engine/core/Runtime.hpp"
#include "network/SocketConnection.hpp"

namespace Kestrane::Network {

class SocketNetwork {
public:
    explicit SocketNetwork(std::shared_ptr<SocketCore> core);
    ~SocketNetwork();
    SocketNetwork(const SocketNetwork&) = delete;
    SocketNetwork& operator=(const SocketNetwork&) = delete;

    // Makes `module` current on the network thread from its next handler on.
    void SetModule(engine::Runtime* module);

    // Network thread: the blocking name lookup; the host's addresses as text, in resolver order.
    // Throws std::system_error when the name does not resolve.
    std::vector<std::string> Resolve(const std::string& host);

    // Looks the host up on the network thread and replaces the current connection (closing it) by
    // a new one to its first usable address and `port`. A name that gives no address is logged,
    // and the link is abandoned (SocketCore::AbandonLink).
    void Connect(uint64_t generation, std::string host, uint16_t port, std::size_t maxBodySize);
    void Send(uint64_t generation, std::vector<uint8_t> frame);
    void Disconnect();
    // Sends `frame` on the current connection at once and then every `period` from the network
    // thread itself, until StopBeating: the link stays alive while the main thread runs no frames
    // (an app in the background). Starting again replaces the beat.
    void KeepBeating(std::vector<uint8_t> frame, std::chrono::milliseconds period);
    void StopBeating();
    // Closes the connection and joins the network thread; no handler runs afterwards.
    void Stop();

private:
    void Beat(uint64_t run);

    std::shared_ptr<SocketCore> core_;
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::shared_ptr<SocketConnection> current_;     // network thread only
    asio::steady_timer beat_{io_};                  // network thread only
    uint64_t beatRun_ = 0;                          // network thread only: which beat is running
    std::vector<uint8_t> beatFrame_;                // network thread only
    std::chrono::milliseconds beatPeriod_{0};       // network thread only
    std::optional<engine::Runtime::Scope> module_;  // network thread only
    std::thread thread_;
};

}  // namespace Kestrane::Network
