#pragma once
// Errors of the socket client: the names of socket errors for the heartbeat's error log, the
// reasons a link is dropped, and the error an awaited request ends with when no answer came.
#include <stdexcept>
#include <string>
#include <system_error>

namespace Kestrane::Network {

// A short name of a socket error ("ConnectionReset", "NotConnected", ...), "SocketError" for others.
std::string SocketErrorName(const std::error_code& error);

// Why the client dropped a link itself; carried into the socket state like a socket error.
enum class LinkError {
    BrokenFrame = 1,  // a response length below 8, or a body above the size cap
    FrameHandling,    // a body that failed to decode, or a failure while handling a frame
    PeerClosed,       // the server closed its side
};
const std::error_category& LinkErrorCategory();
std::error_code make_error_code(LinkError error);

// An awaited request that got no answer in time (or whose socket client went away first).
class RequestTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Kestrane::Network

template <>
struct std::is_error_code_enum<Kestrane::Network::LinkError> : std::true_type {};
