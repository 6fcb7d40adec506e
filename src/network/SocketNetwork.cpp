/*
 * Keeps the current connection on a network thread, which runs the io context from construction
 * until Stop. Connect, Send and Disconnect only post handlers that run there in posting order, so
 * current_ is touched by that thread alone and needs no lock. Resolve instead blocks its caller
 * and throws std::system_error on failure.
 */
#include "network/SocketNetwork.hpp"

#include "engine/log/Log.hpp"

namespace Kestrane::Network {

// The work guard keeps run() from returning while nothing is pending.
SocketNetwork::SocketNetwork(std::shared_ptr<SocketCore> core)
    : core_(std::move(core)), work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

SocketNetwork::~SocketNetwork() { Stop(); }

std::vector<std::string> SocketNetwork::Resolve(const std::string& host) {
    asio::ip::tcp::resolver resolver(io_);
    std::vector<std::string> addresses;
    for (const auto& entry : resolver.resolve(host, "")) addresses.push_back(entry.endpoint().address().to_string());
    return addresses;
}

void SocketNetwork::Connect(uint64_t generation, const asio::ip::address& address, uint16_t port, std::string host,
                            std::size_t maxBodySize) {
    asio::post(io_, [this, generation, endpoint = asio::ip::tcp::endpoint(address, port), host = std::move(host),
                     maxBodySize]() mutable {
        if (current_) current_->Close();
        current_ = std::make_shared<SocketConnection>(io_, core_, generation, std::move(host), maxBodySize);
        current_->Start(endpoint);
    });
}

void SocketNetwork::Send(uint64_t generation, std::vector<uint8_t> frame) {
    asio::post(io_, [this, generation, frame = std::move(frame)]() mutable {
        if (current_ && current_->Generation() == generation) {
            current_->Send(std::move(frame));
        } else {
            engine::Log::Error("Send failed: the connection it was meant for has been replaced");
        }
    });
}

void SocketNetwork::Disconnect() {
    asio::post(io_, [this] {
        if (!current_) return;
        // Moved out first, so a Send handled later finds no connection and is logged as failed.
        auto connection = std::move(current_);
        connection->Disconnect();
    });
}

void SocketNetwork::Stop() {
    if (!thread_.joinable()) return;
    asio::post(io_, [this] {
        if (current_) current_->Close();
        current_.reset();
    });
    // Without the guard, run() returns once the remaining handlers are done, which the join waits
    // for. Never call this from the network thread, which cannot join itself.
    work_.reset();
    thread_.join();
}

}  // namespace Kestrane::Network
