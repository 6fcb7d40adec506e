#include "load/SeatRouter.hpp"

#include "server/session/TokenSigner.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace yut::load {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t WORKER_THREADS = 8;
constexpr std::size_t MAX_NAME_BYTES = 64;
constexpr std::size_t SEATS_PER_ROOM = 4;

bool ParsePort(std::string_view text, uint16_t& port) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// The value of an unlabelled-by-user gauge line `name{labels} value` of the text format.
double GaugeValue(const std::string& text, const std::string& series) {
    const auto at = text.find("\n" + series + " ");
    if (at == std::string::npos) return 0;
    return std::strtod(text.c_str() + at + series.size() + 2, nullptr);
}

std::string Address(const RoutedServer& server) { return server.host + ":" + std::to_string(server.gamePort); }

}  // namespace

bool ParseRoutedServer(const std::string& text, RoutedServer& server) {
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) return false;
    const std::string game = text.substr(0, slash);
    const auto colon = game.rfind(':');
    std::string host = colon == std::string::npos ? "127.0.0.1" : game.substr(0, colon);
    if (host.empty()) host = "127.0.0.1";
    const std::string_view gamePort =
        colon == std::string::npos ? std::string_view(game) : std::string_view(game).substr(colon + 1);
    RoutedServer parsed;
    parsed.host = host;
    if (!ParsePort(gamePort, parsed.gamePort) ||
        !ParsePort(std::string_view(text).substr(slash + 1), parsed.adminPort)) {
        return false;
    }
    server = parsed;
    return true;
}

struct SeatRouter::Impl {
    struct State {
        RoutedServer server;
        bool ready = false;
        bool reachable = false;
        double rooms = 0;   // Open rooms at the last poll.
        int sentSince = 0;  // Seats sent since the last poll.
    };

    explicit Impl(SeatRouterOptions o) : options(std::move(o)), signer(options.secret) {
        for (const auto& server : options.servers) states.push_back({server});
    }

    void Poll() {
        for (std::size_t i = 0; i < states.size(); ++i) {
            RoutedServer server;
            {
                std::lock_guard lock(mutex);
                server = states[i].server;
            }
            httplib::Client client(server.host, server.adminPort);
            client.set_connection_timeout(500ms);
            client.set_read_timeout(1s);
            auto ready = client.Get("/readyz");
            double rooms = -1;
            if (ready) {
                if (auto metrics = client.Get("/metrics"); metrics && metrics->status == 200) {
                    rooms = GaugeValue(metrics->body, "yut_rooms{phase=\"playing\"}") +
                            GaugeValue(metrics->body, "yut_rooms{phase=\"ended\"}");
                }
            }
            std::lock_guard lock(mutex);
            State& state = states[i];
            state.reachable = static_cast<bool>(ready);
            state.ready = ready && ready->status == 200;
            if (rooms >= 0) state.rooms = rooms;
            state.sentSince = 0;
        }
    }

    void PollLoop() {
        std::unique_lock lock(stopMutex);
        while (!stopping) {
            lock.unlock();
            Poll();
            lock.lock();
            stopChanged.wait_for(lock, options.pollInterval, [&] { return stopping; });
        }
    }

    // Under the mutex: the server for the next seat, or none.
    std::optional<std::size_t> Pick(Clock::time_point now) {
        if (group && states[*group].ready && groupSeats < SEATS_PER_ROOM && now - groupStart < options.fillWait) {
            return group;
        }
        std::optional<std::size_t> best;
        double bestLoad = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < states.size(); ++i) {
            const State& s = states[i];
            if (!s.ready) continue;
            const double load = s.rooms + static_cast<double>(s.sentSince) / SEATS_PER_ROOM;
            if (load < bestLoad) {
                bestLoad = load;
                best = i;
            }
        }
        group = best;
        groupSeats = 0;
        groupStart = now;
        return best;
    }

    std::string NoServerReason() const {
        int ready = 0, unready = 0, unreachable = 0;
        for (const auto& s : states) {
            if (s.ready) {
                ++ready;
            } else if (s.reachable) {
                ++unready;
            } else {
                ++unreachable;
            }
        }
        return "no ready server: " + std::to_string(states.size()) + " servers, " + std::to_string(ready) + " ready (" +
               std::to_string(unready) + " not ready, " + std::to_string(unreachable) + " unreachable)";
    }

    void Seat(const httplib::Request& request, httplib::Response& response) {
        const std::string userText = request.get_param_value("user");
        const std::string name = request.get_param_value("name");
        int64_t userId = 0;
        const auto [end, error] = std::from_chars(userText.data(), userText.data() + userText.size(), userId);
        if (error != std::errc() || end != userText.data() + userText.size() || userId <= 0 || name.empty() ||
            name.size() > MAX_NAME_BYTES) {
            response.status = 400;
            response.set_content("a positive user id and a name of 1 to 64 bytes are needed\n", "text/plain");
            return;
        }
        RoutedServer chosen;
        {
            std::lock_guard lock(mutex);
            if (const std::string failed = request.get_param_value("failed"); !failed.empty()) {
                for (auto& s : states) {
                    if (Address(s.server) == failed) s.ready = false;  // Until a poll finds it ready.
                }
            }
            const auto pick = Pick(Clock::now());
            if (!pick) {
                response.status = 503;
                response.set_content(NoServerReason() + "\n", "text/plain");
                return;
            }
            ++groupSeats;
            ++states[*pick].sentSince;
            chosen = states[*pick].server;
        }
        server::TokenClaims claims;
        claims.userId = userId;
        claims.name = name;
        claims.expiresAt = server::UnixNow() + options.tokenTtl.count();
        const nlohmann::json answer{{"host", chosen.host}, {"port", chosen.gamePort}, {"token", signer.Issue(claims)}};
        response.status = 200;
        response.set_content(answer.dump(), "application/json");
    }

    SeatRouterOptions options;
    server::TokenSigner signer;
    httplib::Server http;
    std::thread httpThread;
    std::thread pollThread;
    std::atomic<bool> listenEnded{false};
    uint16_t port = 0;

    std::mutex mutex;  // Guards the states and the open group.
    std::vector<State> states;
    std::optional<std::size_t> group;
    std::size_t groupSeats = 0;
    Clock::time_point groupStart;

    std::mutex stopMutex;
    std::condition_variable stopChanged;
    bool stopping = false;
};

SeatRouter::SeatRouter(SeatRouterOptions options) {
    if (options.secret.empty()) throw std::invalid_argument("the router needs the fleet's token secret");
    if (options.servers.empty()) throw std::invalid_argument("the router needs at least one server");
    impl_ = std::make_unique<Impl>(std::move(options));
    auto& http = impl_->http;
    http.new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
    http.set_payload_max_length(1024);
    http.Get("/seat", [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Seat(request, response);
    });
}

SeatRouter::~SeatRouter() { Stop(); }

void SeatRouter::Start() {
    if (impl_->httpThread.joinable()) return;
    impl_->Poll();
    auto& http = impl_->http;
    const auto& o = impl_->options;
    const int port = o.port == 0 ? http.bind_to_any_port(o.host) : (http.bind_to_port(o.host, o.port) ? o.port : -1);
    if (port <= 0) throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(o.port));
    impl_->port = static_cast<uint16_t>(port);
    impl_->httpThread = std::thread([impl = impl_.get()] {
        impl->http.listen_after_bind();
        impl->listenEnded = true;
    });
    impl_->pollThread = std::thread([impl = impl_.get()] { impl->PollLoop(); });
}

void SeatRouter::Stop() {
    if (!impl_ || !impl_->httpThread.joinable()) return;
    {
        std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = true;
    }
    impl_->stopChanged.notify_all();
    impl_->pollThread.join();
    while (!impl_->http.is_running() && !impl_->listenEnded) std::this_thread::yield();
    impl_->http.stop();
    impl_->httpThread.join();
}

uint16_t SeatRouter::Port() const { return impl_->port; }

void SeatRouter::PollNow() { impl_->Poll(); }

}  // namespace yut::load
