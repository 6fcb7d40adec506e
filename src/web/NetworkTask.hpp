#pragma once
// One queued web API request: the description to send and what to do with the finished exchange.
#include <functional>
#include <memory>

#include "engine/http/HttpRequest.hpp"
#include "web/IRequest.hpp"
#include "web/WebRequestError.hpp"

namespace Kestrane::Network {

class NetworkTask {
public:
    using Completion = std::function<void(engine::HttpRequest&)>;

    // Stores both and lets the request fill its headers (IRequest::SetHeaders), once.
    NetworkTask(std::shared_ptr<IRequest> request, Completion onComplete);

    const std::shared_ptr<IRequest>& Request() const { return request_; }

    // Called with the finished request when the exchange succeeded (a response below 400).
    Completion OnComplete;
    // Called with the finished request when the exchange failed (no response, or 400 and above),
    // so that whoever waits for the answer is told; the failure is raised afterwards all the same.
    Completion OnFailure;
    // Called when the task could not be started (a method outside the enumeration, a header value
    // with a line break, ...): nothing was sent and no exchange will finish. Status 0.
    std::function<void(const WebRequestError&)> OnStartFailure;

private:
    std::shared_ptr<IRequest> request_;
};

}  // namespace Kestrane::Network
