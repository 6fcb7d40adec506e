#include "server/GameServer.hpp"

#include "server/ServerLog.hpp"
#include "server/ServerMetrics.hpp"
#include "server/bots/ThinkingPool.hpp"
#include "server/net/Connection.hpp"
#include "server/session/LinkFrames.hpp"
#include "server/session/Lobby.hpp"
#include "server/session/TokenSigner.hpp"
#include "server/store/PlayerStore.hpp"
#include "wire/Codes.hpp"

#include <asio.hpp>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace yut::server {
namespace {

using namespace std::chrono_literals;

// Accepts in flight at once: a burst of connections is taken without waiting on each one.
constexpr std::size_t ACCEPTS_IN_FLIGHT = 4;
// After running out of descriptors or memory, an accept waits this long before trying again.
constexpr auto ACCEPT_BACKOFF = 100ms;
// Repeated accept failures and refusals are logged at most once per interval, with a count.
constexpr auto LOG_INTERVAL = 5s;
// Descriptors kept for everything that is not a connection (the listener, timers, log files).
constexpr rlim_t RESERVED_DESCRIPTORS = 64;

// Raises the soft open-file limit to the hard one; returns the limit now in force.
rlim_t RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0) {
            ServerLog::Info("open-file limit raised from {} to {}", before, limit.rlim_cur);
        } else {
            getrlimit(RLIMIT_NOFILE, &limit);
        }
    }
    return limit.rlim_cur;
}

// Runs `thread` on `cpu` alone; a CPU the process may not use is logged and left to the system.
void PinThread(std::thread& thread, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (cpu >= 0 && cpu < CPU_SETSIZE) CPU_SET(cpu, &set);
    if (const int error = pthread_setaffinity_np(thread.native_handle(), sizeof set, &set); error != 0) {
        ServerLog::Warning("a game thread cannot be pinned to CPU {}: {}", cpu, std::strerror(error));
    }
}

bool OutOfResources(const asio::error_code& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory || error.value() == ENFILE;
}

}  // namespace

// Counts repeated events and logs them at most once per interval: the first at once, the others
// as a count when the interval is over.
class IntervalLog {
public:
    template <class Write>
    void Note(Write&& write) {
        const auto now = std::chrono::steady_clock::now();
        ++count_;
        if (logged_ && now - last_ < LOG_INTERVAL) return;
        write(count_, logged_ ? std::chrono::duration_cast<std::chrono::seconds>(now - last_) : 0s);
        logged_ = true;
        last_ = now;
        count_ = 0;
    }
    // The count since the last line, cleared.
    uint64_t Take() { return std::exchange(count_, 0); }
    void Reset() { logged_ = false; }

private:
    uint64_t count_ = 0;
    bool logged_ = false;
    std::chrono::steady_clock::time_point last_;
};

namespace {

ServerConfig WithMetrics(ServerConfig config) {
    if (!config.metrics) config.metrics = std::make_shared<ServerMetrics>();
    return config;
}

}  // namespace

struct GameServer::Impl {
    explicit Impl(ServerConfig c)
        : thinking(std::make_unique<ThinkingPool>(c.botThreads > 0 ? c.botThreads : c.threads)),
          config(WithThinkingPool(WithMetrics(std::move(c)), *thinking)),
          metrics(config->metrics),
          signer(config->secret),
          contexts(MakeContexts(config->threads)),
          io(*contexts.front()),
          acceptor(acceptIo),
          backoff{asio::steady_timer(acceptIo), asio::steady_timer(acceptIo), asio::steady_timer(acceptIo),
                  asio::steady_timer(acceptIo)} {}

    static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int threads) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        for (int i = 0; i < threads; ++i) made.push_back(std::make_unique<asio::io_context>(1));
        return made;
    }

    std::vector<asio::io_context*> Contexts() const {
        std::vector<asio::io_context*> all;
        for (const auto& context : contexts) all.push_back(context.get());
        return all;
    }

    // Runs on the accept thread; the new socket belongs to one of the game's io_contexts in turn
    // (until it takes a seat and moves to its room's).
    void Accept(std::size_t slot) {
        auto& context = *contexts[nextContext++ % contexts.size()];
        acceptor.async_accept(context, [this, slot](const asio::error_code& error, asio::ip::tcp::socket socket) {
            OnAccepted(slot, error, std::move(socket));
        });
    }

    void OnAccepted(std::size_t slot, const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (error) {
            failures.Note([&](uint64_t count, std::chrono::seconds over) {
                if (over == 0s) {
                    ServerLog::Warning("accept failed: {} ({} connections open); trying again in {} ms",
                                       error.message(), open->load(), ACCEPT_BACKOFF.count());
                } else {
                    ServerLog::Warning("accept failed {} times in the last {} s: {} ({} connections open)", count,
                                       over.count(), error.message(), open->load());
                }
            });
            ++metrics->acceptFailures;
            if (OutOfResources(error)) {
                auto& timer = backoff[slot];
                timer.expires_after(ACCEPT_BACKOFF);
                timer.async_wait([this, slot](const asio::error_code& e) {
                    if (!e) Accept(slot);
                });
            } else {
                Accept(slot);
            }
            return;
        }
        if (const auto missed = failures.Take(); missed > 0) {
            ServerLog::Warning("accepting again after {} more failed accepts", missed);
        }
        failures.Reset();
        if (open->load() >= maxConnections) {
            Refuse(std::move(socket));
        } else {
            Admit(std::move(socket));
        }
        Accept(slot);
    }

    // The refusals of a burst after its first line are told when the interval is over, even when
    // none follows: a burst of 336 is never left logged as one.
    void FlushRefusalsLater() {
        if (refusalFlushArmed) return;
        refusalFlushArmed = true;
        refusalFlush.expires_after(LOG_INTERVAL);
        refusalFlush.async_wait([this](const asio::error_code& error) {
            refusalFlushArmed = false;
            if (error) return;
            if (const auto more = refusals.Take(); more > 0) {
                ServerLog::Warning("{} more connection{} refused in the last {} s: {} are open, the limit is {}", more,
                                   more == 1 ? "" : "s",
                                   std::chrono::duration_cast<std::chrono::seconds>(LOG_INTERVAL).count(), open->load(),
                                   maxConnections);
            }
            refusals.Reset();
        });
    }

    // Over the connection limit: told that no game can start, then closed, rather than left to wait
    // in the listen queue.
    void Refuse(asio::ip::tcp::socket socket) {
        refusals.Note([&](uint64_t count, std::chrono::seconds over) {
            ServerLog::Warning("{} connection{} refused{}: {} are open, the limit is {}", count, count == 1 ? "" : "s",
                               over == 0s ? "" : " in the last " + std::to_string(over.count()) + " s", open->load(),
                               maxConnections);
        });
        ++metrics->connectionsRefused;
        FlushRefusalsLater();
        asio::error_code ignored;
        socket.non_blocking(true, ignored);
        asio::write(socket, asio::buffer(*refusalFrame), ignored);
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    void Admit(asio::ip::tcp::socket socket) {
        ++*open;
        ++metrics->connectionsAccepted;
        auto connection = std::make_shared<Connection>(std::move(socket), *config, lobby, [count = open] { --*count; });
        {
            std::lock_guard lock(connectionsMutex);
            // Forget connections that are gone once they make up half of the table.
            if (connections.size() >= 2 * static_cast<std::size_t>(open->load()) + 64) {
                std::erase_if(connections, [](const auto& weak) { return weak.expired(); });
            }
            connections.push_back(connection);
        }
        ServerLog::Debug("connection {} opened from {}", connection->Id(), connection->Peer());
        connection->Start();
    }

    static std::shared_ptr<const ServerConfig> WithThinkingPool(ServerConfig c, ThinkingPool& pool) {
        c.thinkingPool = &pool;
        return std::make_shared<const ServerConfig>(std::move(c));
    }

    // The bots' searches; stopped with the game threads, before the rooms go.
    std::unique_ptr<ThinkingPool> thinking;
    std::shared_ptr<const ServerConfig> config;
    std::shared_ptr<ServerMetrics> metrics;
    TokenSigner signer;
    // Declared before everything that owns I/O objects, so they are destroyed after them. Each game
    // thread runs one context: a room and its seats' connections share one, so a request and its
    // broadcast never change threads. The drain's deadline runs on the first.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    asio::io_context& io;
    std::size_t nextContext = 0;  // Accept thread only.
    asio::io_context acceptIo{1};
    asio::ip::tcp::acceptor acceptor;
    std::array<asio::steady_timer, ACCEPTS_IN_FLIGHT> backoff;
    // The drain's deadline, on a strand of its own: set from the caller, cancelled by the lobby.
    asio::strand<asio::io_context::executor_type> drainStrand = asio::make_strand(io);
    asio::steady_timer drainDeadline{drainStrand};
    std::shared_ptr<Lobby> lobby;
    std::shared_ptr<std::atomic<int>> open = std::make_shared<std::atomic<int>>(0);
    int maxConnections = 0;
    Frame refusalFrame = EmptyFrame(
        Kestrane::Network::CodeValue(Kestrane::Network::QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL));
    IntervalLog failures;  // Accept thread only.
    IntervalLog refusals;  // Accept thread only.
    asio::steady_timer refusalFlush{acceptIo};
    bool refusalFlushArmed = false;  // Accept thread only.
    std::mutex connectionsMutex;
    std::vector<std::weak_ptr<Connection>> connections;
    std::vector<std::thread> threads;
    std::thread acceptThread;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    uint16_t port = 0;
    std::atomic<bool> running{false};
};

GameServer::GameServer(ServerConfig config) {
    if (config.secret.empty()) throw std::invalid_argument("the game server needs a token secret");
    if (config.threads < 1) throw std::invalid_argument("the game server needs at least one thread");
    if (config.maxConnections < 0) throw std::invalid_argument("the connection limit cannot be negative");
    impl_ = std::make_unique<Impl>(std::move(config));
}

GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
    if (impl_->running) return;
    const auto& config = *impl_->config;
    const rlim_t files = RaiseOpenFileLimit();
    const int allowed = static_cast<int>(std::min<rlim_t>(
        files > RESERVED_DESCRIPTORS * 2 ? files - RESERVED_DESCRIPTORS : files / 2, std::numeric_limits<int>::max()));
    impl_->maxConnections = config.maxConnections > 0 ? config.maxConnections : allowed;
    if (impl_->maxConnections > allowed) {
        ServerLog::Warning("the connection limit {} is above what the open-file limit {} allows", impl_->maxConnections,
                           files);
    }
    asio::error_code error;
    asio::ip::tcp::resolver resolver(impl_->io);
    const auto resolved =
        resolver.resolve(config.host, std::to_string(config.port), asio::ip::tcp::resolver::passive, error);
    if (error || resolved.empty()) {
        throw std::runtime_error("cannot listen on '" + config.host +
                                 "': " + (error ? error.message() : std::string("no address")));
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
    impl_->lobby = std::make_shared<Lobby>(impl_->acceptIo, impl_->config, impl_->Contexts());
    for (std::size_t i = 0; i < impl_->contexts.size(); ++i) {
        auto* context = impl_->contexts[i].get();
        impl_->work.push_back(asio::make_work_guard(*context));
        impl_->threads.emplace_back([context] { context->run(); });
        if (!config.gameCpus.empty()) PinThread(impl_->threads.back(), config.gameCpus[i % config.gameCpus.size()]);
    }
    // Admission runs on a thread of its own, so that it keeps up however busy the game threads are;
    // the lobby (links, matchmaking) runs there too. On a game thread, a ramp of logins would load
    // that thread's rooms alone; here the system gives it whichever core has room.
    for (std::size_t slot = 0; slot < ACCEPTS_IN_FLIGHT; ++slot) impl_->Accept(slot);
    impl_->acceptThread = std::thread([this] { impl_->acceptIo.run(); });
    impl_->running = true;
    ServerLog::Info("listening on {}:{} ({} thread{}, bots {}, {} pace, up to {} connections)", config.host,
                    impl_->port, config.threads, config.threads == 1 ? "" : "s", config.botsEnabled ? "on" : "off",
                    config.pace == Pace::Fast ? "fast" : "normal", impl_->maxConnections);
}

void GameServer::Stop() {
    if (!impl_ || !impl_->running) return;
    impl_->running = false;
    // No new connections first, then the game.
    impl_->acceptIo.stop();
    if (impl_->acceptThread.joinable()) impl_->acceptThread.join();
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->work.clear();
    for (auto& context : impl_->contexts) context->stop();
    for (auto& thread : impl_->threads) thread.join();
    impl_->threads.clear();
    impl_->thinking->Stop();
    // The players store calls back into the rooms' strands: every call has answered before the
    // rooms and their io_context go.
    if (impl_->config->players) impl_->config->players->Flush();
    // No thread runs the io_context now: close what is still open and drop every room.
    {
        std::lock_guard lock(impl_->connectionsMutex);
        for (auto& weak : impl_->connections) {
            if (auto connection = weak.lock()) connection->CloseNow();
        }
        impl_->connections.clear();
    }
    if (impl_->lobby) impl_->lobby->Shutdown();
    const auto& m = *impl_->metrics;
    ServerLog::Info(
        "stopped: {} matches started, {} finished, {} abandoned; {} logins told no game can start while "
        "draining",
        m.matchesStarted.load(), m.matchesFinished.load(), m.matchesAbandoned.load(),
        m.logins[LoginOutcome::Draining].load());
}

uint16_t GameServer::Port() const { return impl_->port; }

bool GameServer::Serving() const { return impl_->running.load(); }

std::string GameServer::NotReadyReason() const {
    const auto& metrics = *impl_->metrics;
    if (!impl_->running) return "not serving";
    if (metrics.draining) {
        return "draining: " + std::to_string(metrics.roomsPlaying.load()) + " rooms still playing";
    }
    const int maxRooms = impl_->config->maxRooms;
    if (maxRooms > 0 && metrics.RoomsOpen() >= maxRooms) {
        return "full: " + std::to_string(metrics.RoomsOpen()) + " rooms open, the limit is " + std::to_string(maxRooms);
    }
    return {};
}

const ServerMetrics& GameServer::Metrics() const { return *impl_->metrics; }

void GameServer::Drain(std::function<void()> onDrained) {
    if (!impl_->running || impl_->metrics->draining.exchange(true)) return;
    const auto drainTime = impl_->config->drainTime;
    ServerLog::Info("draining: no new room; the {} rooms playing have up to {} s to finish",
                    impl_->metrics->roomsPlaying.load(),
                    std::chrono::duration_cast<std::chrono::seconds>(drainTime).count());
    std::weak_ptr<Lobby> lobby = impl_->lobby;
    asio::dispatch(impl_->drainStrand, [impl = impl_.get(), lobby, drainTime] {
        impl->drainDeadline.expires_after(drainTime);
        impl->drainDeadline.async_wait([lobby](const asio::error_code& error) {
            if (error) return;
            if (auto alive = lobby.lock()) alive->AbandonRooms();
        });
    });
    impl_->lobby->Drain([impl = impl_.get(), onDrained = std::move(onDrained)] {
        asio::dispatch(impl->drainStrand, [impl] { impl->drainDeadline.cancel(); });
        ServerLog::Info("drained: every room has closed");
        if (onDrained) onDrained();
    });
}

std::string GameServer::IssueToken(int64_t userId, const std::string& name, std::chrono::seconds ttl) const {
    TokenClaims claims;
    claims.userId = userId;
    claims.name = name;
    claims.expiresAt = UnixNow() + ttl.count();
    return impl_->signer.Issue(claims);
}

}  // namespace yut::server
