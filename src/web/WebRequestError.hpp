#pragma once
// The error a web API caller receives when its request did not produce a result: the HTTP status
// (0 when no response came) and, as message, the request's error text or what went wrong.
#include <stdexcept>
#include <string>

namespace Kestrane::Network {

class WebRequestError : public std::runtime_error {
public:
    WebRequestError(long status, const std::string& message) : std::runtime_error(message), status_(status) {}
    long Status() const { return status_; }

private:
    long status_;
};

}  // namespace Kestrane::Network
