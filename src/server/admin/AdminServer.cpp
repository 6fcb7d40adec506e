#include "server/admin/AdminServer.hpp"

#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/ServerMetrics.hpp"

#include <httplib.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace yut::server {
namespace {

using namespace std::chrono_literals;

// Each connection holds a worker while it is served: one request per connection, so an idle
// keep-alive client (a scraper) never keeps a worker from the probes.
constexpr std::size_t WORKER_THREADS = 4;
constexpr std::size_t MAX_BODY_BYTES = 1024;
constexpr auto IO_TIMEOUT = 2s;
constexpr std::array<std::string_view, 3> PATHS{"/healthz", "/readyz", "/metrics"};

bool Known(const std::string& path) {
    for (auto known : PATHS) {
        if (path == known) return true;
    }
    return false;
}

void Plain(httplib::Response& response, int status, std::string text) {
    response.status = status;
    response.set_content(std::move(text) + "\n", "text/plain; charset=utf-8");
}

}  // namespace

struct AdminServer::Impl {
    Impl(const GameServer& server, Options o) : game(server), options(std::move(o)) {}

    const GameServer& game;
    Options options;
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    uint16_t port = 0;
};

AdminServer::AdminServer(const GameServer& server, Options options)
    : impl_(std::make_unique<Impl>(server, std::move(options))) {
    auto& http = impl_->http;
    http.new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
    http.set_payload_max_length(MAX_BODY_BYTES);
    http.set_read_timeout(IO_TIMEOUT);
    http.set_write_timeout(IO_TIMEOUT);
    http.set_keep_alive_max_count(1);
    http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // None of the three GETs takes a body: one announced is refused before it is read, and the
        // connection closed rather than left to read the unread bytes as a next request.
        if (request.get_header_value<uint64_t>("Content-Length") > 0 || request.has_header("Transfer-Encoding")) {
            response.set_header("Connection", "close");
            Plain(response, 413, "payload too large: the admin port takes no request body");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!Known(request.path)) {
            Plain(response, 404, "not found: the admin port serves /healthz, /readyz and /metrics");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.method != "GET") {
            response.set_header("Allow", "GET");
            Plain(response, 405, "method not allowed: only GET");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const GameServer* game = &impl_->game;
    http.Get("/healthz", [game](const httplib::Request&, httplib::Response& response) {
        if (game->Serving()) {
            Plain(response, 200, "ok");
        } else {
            Plain(response, 503, "not serving the game port");
        }
    });
    http.Get("/readyz", [game](const httplib::Request&, httplib::Response& response) {
        const std::string problem = game->NotReadyReason();
        if (problem.empty()) {
            Plain(response, 200, "ready");
        } else {
            Plain(response, 503, problem);
        }
    });
    http.Get("/metrics", [game](const httplib::Request&, httplib::Response& response) {
        response.status = 200;
        response.set_content(game->Metrics().Render(), "text/plain; version=0.0.4; charset=utf-8");
    });
}

AdminServer::~AdminServer() { Stop(); }

void AdminServer::Start() {
    if (impl_->thread.joinable()) return;
    auto& http = impl_->http;
    const int port = impl_->options.port == 0
                         ? http.bind_to_any_port(impl_->options.host)
                         : (http.bind_to_port(impl_->options.host, impl_->options.port) ? impl_->options.port : -1);
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port) +
                                 " for the admin port");
    }
    impl_->port = static_cast<uint16_t>(port);
    // Bound and listening already: connections wait in the backlog until the thread takes them.
    impl_->thread = std::thread([this] {
        impl_->http.listen_after_bind();
        impl_->listenEnded = true;
    });
    ServerLog::Info("admin port listening on {}:{} (/healthz, /readyz, /metrics)", impl_->options.host, impl_->port);
}

void AdminServer::Stop() {
    if (!impl_ || !impl_->thread.joinable()) return;
    // A stop before the loop runs would be lost: the loop would then never end.
    while (!impl_->http.is_running() && !impl_->listenEnded) std::this_thread::yield();
    impl_->http.stop();
    impl_->thread.join();
}

uint16_t AdminServer::Port() const { return impl_->port; }

}  // namespace yut::server
