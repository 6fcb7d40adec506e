/*
 * Binds a request to its handlers and has it fill in its headers once, at construction.
 */
#include "web/NetworkTask.hpp"

#include <stdexcept>

namespace Kestrane::Network {

NetworkTask::NetworkTask(std::shared_ptr<IRequest> request, Completion onComplete)
    : OnComplete(std::move(onComplete)), request_(std::move(request)) {
    // Tests the member because the parameter has been moved from.
    if (!request_) throw std::invalid_argument("a network task needs a request");
    request_->SetHeaders();
}

}  // namespace Kestrane::Network
