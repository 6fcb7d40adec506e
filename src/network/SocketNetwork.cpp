/*
 * Runs the client's socket work on one io_context thread. Public calls post handlers that run
 * there in posting order, so the current connection and the beat timer need no lock. The
 * generation number passed to Connect and Send ties each frame to its link, and a run number does
 * the same for the beat. Stop ends the thread, after which posted work no longer runs.
 */
#include "network/SocketNetwork.hpp"

#include "engine/log/Log.hpp"
#include "network/SocketManager.hpp"

namespace Kestrane::Network {

// The work guard keeps run() from returning while nothing is queued. The thread starts last, once
// the members its handlers use are constructed.
SocketNetwork::SocketNetwork(std::shared_ptr<SocketCore> core)
    : core_(std::move(core)), work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

SocketNetwork::~SocketNetwork() { Stop(); }

void SocketNetwork::SetModule(engine::Runtime* module) {
    asio::post(io_, [this, module] {
        module_.reset();
        module_.emplace(module);
    });
}

std::vector<std::string> SocketNetwork::Resolve(const std::string& host) {
    if (core_->testHooks.resolve) return core_->testHooks.resolve(host);
    asio::ip::tcp::resolver resolver(io_);
    std::vector<std::string> addresses;
    for (const auto& entry : resolver.resolve(host, "")) addresses.push_back(entry.endpoint().address().to_string());
    return addresses;
}

void SocketNetwork::Connect(uint64_t generation, std::string host, uint16_t port, std::size_t maxBodySize) {
    asio::post(io_, [this, generation, host = std::move(host), port, maxBodySize]() mutable {
        std::vector<std::string> addresses;
        try {
            addresses = Resolve(host);
        } catch (const std::system_error& e) {
            engine::Log::Error("Connection to {} failed: the name does not resolve ({})", host, e.code().message());
            core_->AbandonLink(generation);
            return;
        }
        const auto address = SocketManager::GetHostIPv4(addresses);
        if (!address) {
            engine::Log::Error("Connection to {} failed: no usable address", host);
            core_->AbandonLink(generation);
            return;
        }
        // A Connect or Disconnect made while the name was looked up has replaced this link.
        if (!core_->IsCurrent(generation)) return;
        if (current_) current_->Close();
        current_ = std::make_shared<SocketConnection>(io_, core_, generation, std::move(host), maxBodySize);
        // The address text came out of to_string() in GetHostIPv4, so it parses here without
        // throwing.
        current_->Start(asio::ip::tcp::endpoint(asio::ip::make_address(*address), port));
    });
}

void SocketNetwork::Send(uint64_t generation, std::vector<uint8_t> frame) {
    asio::post(io_, [this, generation, frame = std::move(frame)]() mutable {
        // A frame taken for generation 3 is dropped once generation 4 is current, so it cannot
        // reach the newer link.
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
        // Emptying current_ first makes later sends and beats find no connection, while the local
        // pointer holds this one through the call.
        auto connection = std::move(current_);
        connection->Disconnect();
    });
}

void SocketNetwork::KeepBeating(std::vector<uint8_t> frame, std::chrono::milliseconds period) {
    asio::post(io_, [this, frame = std::move(frame), period]() mutable {
        beatFrame_ = std::move(frame);
        beatPeriod_ = period;
        // A beat at once: the last one from the frames may be nearly a period old.
        if (current_) current_->Send(beatFrame_);
        Beat(++beatRun_);
    });
}

void SocketNetwork::Beat(uint64_t run) {
    beat_.expires_after(beatPeriod_);
    beat_.async_wait([this, run](const std::error_code& error) {
        // A cancelled wait, or one of a beat replaced since, ends here.
        if (error || run != beatRun_) return;
        if (current_) current_->Send(beatFrame_);
        Beat(run);
    });
}

void SocketNetwork::StopBeating() {
    asio::post(io_, [this] {
        ++beatRun_;
        beat_.cancel();
    });
}

// Repeated calls return here, since the thread is joinable only until the first join. Must not be
// called from the network thread, which cannot join itself.
void SocketNetwork::Stop() {
    if (!thread_.joinable()) return;
    asio::post(io_, [this] {
        ++beatRun_;
        beat_.cancel();
        if (current_) current_->Close();
        current_.reset();
        module_.reset();
    });
    // Without the guard, run() returns once the remaining handlers are done; a name lookup in
    // progress delays the join until it ends.
    work_.reset();
    thread_.join();
}

}  // namespace Kestrane::Network
