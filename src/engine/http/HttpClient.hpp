#pragma once
// Carries out HTTP requests without blocking the frame. Transfers advance and finish inside Poll(),
// which the owning Runtime calls every frame (its Frame hooks, after Update) once something was
// sent, so completions always run on the main thread, one after another. A client made without a
// runtime is polled by hand. The shared client is a service of the runtime: when that Runtime goes away, so does
// the client, and transfers still in flight are dropped unheard.
// TLS peers are verified against the system's certificate store; only http and https URLs are
// followed (redirects included).
//
//   engine::HttpClient::Shared().Send(request, [](engine::HttpRequest& done) { ... });
//   runtime.Step(dt);   // polls; the completion runs in the frame in which the exchange finished
//
// A completion that throws does not stop the others: the error is written to the error log.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/http/HttpRequest.hpp"

namespace engine {

class Runtime;

class HttpClient {
public:
    using Completion = std::function<void(HttpRequest&)>;

    explicit HttpClient(Runtime* owner = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current runtime's client, the one its frames poll.
    static HttpClient& Shared();

    // Starts the exchange; `onComplete` runs inside a later Poll() once it has finished (failures
    // included: see the request's flags). A request is sent once; sending it again throws
    // std::logic_error.
    void Send(std::shared_ptr<HttpRequest> request, Completion onComplete = {});

    // Advances every transfer and runs the completions of those that finished. Returns how many
    // finished. Calls made from inside a completion return 0 at once.
    std::size_t Poll();

    // Waits at most `timeout` for socket activity of a transfer in flight; returns at once when
    // nothing is in flight. For a loop that has nothing else to do until the network answers.
    void Wait(std::chrono::milliseconds timeout);

    std::size_t InFlight() const;

    // Drops every transfer in flight without running its completion.
    void CancelAll();

private:
    void EnsureDriven();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
