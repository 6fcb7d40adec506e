/*
 * Maps a method value to its verb for log lines.
 */
#include "web/Method.hpp"

#include <stdexcept>
#include <string>

namespace Kestrane::Network {

std::string_view GetStringValue(Method method) {
    switch (method) {
        case Method::GET: return "GET";
        case Method::POST: return "POST";
        case Method::PUT: return "PUT";
        case Method::PATCH: return "PATCH";
        case Method::DELETE: return "DELETE";
    }
    // Reached only when no case matched, such as for a number cast to Method; a new enumerator
    // needs its own case above or it ends here.
    throw std::out_of_range("Method value " + std::to_string(static_cast<std::int32_t>(method)) +
                            " is out of range (0-4)");
}

}  // namespace Kestrane::Network
