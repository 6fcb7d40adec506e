#include "server/GameServer.hpp"

#include "server/ServerLog.hpp"
#include "server/net/Connection.hpp"
#include "server/session/Lobby.hpp"
#include "server/session/TokenSigner.hpp"

#include <asio.hpp>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace yut::server {

struct GameServer::Impl {
    explicit Impl(ServerConfig c)
        : config(std::make_shared<const ServerConfig>(std::move(c))), signer(config->secret), acceptor(io) {}

    void Accept() {
        acceptor.async_accept(asio::make_strand(io), [this](const asio::error_code& error, asio::ip::tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
            if (error) {
                ServerLog::Warning("accept failed: {}", error.message());
            } else {
                auto connection = std::make_shared<Connection>(std::move(socket), *config, lobby);
                {
                    std::lock_guard lock(connectionsMutex);
                    std::erase_if(connections, [](const auto& weak) { return weak.expired(); });
                    connections.push_back(connection);
                }
                ServerLog::Info("connection {} opened from {}", connection->Id(), connection->Peer());
                connection->Start();
            }
            Accept();
        });
    }

    std::shared_ptr<const ServerConfig> config;
    TokenSigner signer;
    // Declared before everything that owns I/O objects, so it is destroyed after them.
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    std::shared_ptr<Lobby> lobby;
    std::mutex connectionsMutex;
    std::vector<std::weak_ptr<Connection>> connections;
    std::vector<std::thread> threads;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    uint16_t port = 0;
    bool running = false;
};

GameServer::GameServer(ServerConfig config) {
    if (config.secret.empty()) throw std::invalid_argument("the game server needs a token secret");
    if (config.threads < 1) throw std::invalid_argument("the game server needs at least one thread");
    impl_ = std::make_unique<Impl>(std::move(config));
}

GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
    if (impl_->running) return;
    const auto& config = *impl_->config;
    asio::error_code error;
    asio::ip::tcp::resolver resolver(impl_->io);
    const auto resolved = resolver.resolve(config.host, std::to_string(config.port),
                                           asio::ip::tcp::resolver::passive, error);
    if (error || resolved.empty()) {
        throw std::runtime_error("cannot listen on '" + config.host + "': " +
                                 (error ? error.message() : std::string("no address")));
    }
    const asio::ip::tcp::endpoint endpoint = resolved.begin()->endpoint();
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        acceptor.close();
        throw std::runtime_error("cannot listen on " + config.host + ":" + std::to_string(config.port) + ": " +
                                 error.message());
    }
    impl_->port = acceptor.local_endpoint().port();
    impl_->lobby = std::make_shared<Lobby>(impl_->io, impl_->config);
    impl_->work.emplace(impl_->io.get_executor());
    impl_->Accept();
    for (int i = 0; i < config.threads; ++i) {
        impl_->threads.emplace_back([this] { impl_->io.run(); });
    }
    impl_->running = true;
    ServerLog::Info("listening on {}:{} ({} thread{}, bots {}, {} pace)", config.host, impl_->port, config.threads,
                    config.threads == 1 ? "" : "s", config.botsEnabled ? "on" : "off",
                    config.pace == Pace::Fast ? "fast" : "normal");
}

void GameServer::Stop() {
    if (!impl_ || !impl_->running) return;
    impl_->running = false;
    impl_->work.reset();
    impl_->io.stop();
    for (auto& thread : impl_->threads) thread.join();
    impl_->threads.clear();
    // No thread runs the io_context now: close what is still open and drop every room.
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    {
        std::lock_guard lock(impl_->connectionsMutex);
        for (auto& weak : impl_->connections) {
            if (auto connection = weak.lock()) connection->CloseNow();
        }
        impl_->connections.clear();
    }
    if (impl_->lobby) impl_->lobby->Shutdown();
    ServerLog::Info("stopped");
}

uint16_t GameServer::Port() const { return impl_->port; }

std::string GameServer::IssueToken(int64_t userId, const std::string& name, std::chrono::seconds ttl) const {
    TokenClaims claims;
    claims.userId = userId;
    claims.name = name;
    claims.expiresAt = UnixNow() + ttl.count();
    return impl_->signer.Issue(claims);
}

}  // namespace yut::server
