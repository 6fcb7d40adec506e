/*
 * Gives link and socket errors a message or a short name for the log. A LinkError becomes a
 * std::error_code through make_error_code and then travels like a socket error. The category tells
 * the two kinds apart, since LinkError 1 and errno 1 share a number, so SocketErrorName looks at
 * the category before the value and falls back to a general name.
 */
#include "network/SocketErrors.hpp"

#include <cerrno>

namespace Kestrane::Network {

namespace {

class LinkErrorCategoryImpl : public std::error_category {
public:
    const char* name() const noexcept override { return "link"; }
    std::string message(int value) const override {
        switch (static_cast<LinkError>(value)) {
            case LinkError::BrokenFrame: return "the server sent a broken frame";
            case LinkError::FrameHandling: return "a received frame could not be handled";
            case LinkError::PeerClosed: return "the server closed the connection";
        }
        return "unknown link error";
    }
};

}  // namespace

const std::error_category& LinkErrorCategory() {
    // Error categories compare by address, so the whole program must share this one object.
    static const LinkErrorCategoryImpl category;
    return category;
}

// Together with the is_error_code_enum specialisation, this lets a LinkError convert implicitly to
// std::error_code.
std::error_code make_error_code(LinkError error) { return {static_cast<int>(error), LinkErrorCategory()}; }

std::string SocketErrorName(const std::error_code& error) {
    if (error.category() == LinkErrorCategory()) {
        switch (static_cast<LinkError>(error.value())) {
            case LinkError::BrokenFrame: return "BrokenFrame";
            case LinkError::FrameHandling: return "FrameHandling";
            case LinkError::PeerClosed: return "Disconnecting";
        }
    }
    // An errno value can arrive under either standard category. A LinkError value without a name
    // also gets this far, fails the test and ends as "SocketError".
    if (error.category() == std::system_category() || error.category() == std::generic_category()) {
        switch (error.value()) {
            case ECONNRESET: return "ConnectionReset";
            case ECONNABORTED: return "ConnectionAborted";
            case ECONNREFUSED: return "ConnectionRefused";
            case ENOTCONN: return "NotConnected";
            case EPIPE: return "Shutdown";
            case ETIMEDOUT: return "TimedOut";
            case EHOSTUNREACH: return "HostUnreachable";
            case ENETUNREACH: return "NetworkUnreachable";
            case ENETDOWN: return "NetworkDown";
            case ECANCELED: return "OperationAborted";
            case EBADF: return "NotSocket";
            case EADDRINUSE: return "AddressAlreadyInUse";
            case EADDRNOTAVAIL: return "AddressNotAvailable";
            case EMSGSIZE: return "MessageSize";
            default: break;
        }
    }
    return "SocketError";
}

}  // namespace Kestrane::Network
