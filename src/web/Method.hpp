#pragma once
// The HTTP method of a web API request. Each value carries its verb in capitals as string value.
#include <cstdint>
#include <string_view>

namespace Kestrane::Network {

enum class Method : std::int32_t {
    GET = 0,
    POST = 1,
    PUT = 2,
    PATCH = 3,
    DELETE = 4,
};

// `Method` is also the name of the request's member function; subclasses can name the type this way.
using HttpMethod = Method;

// "GET", "POST", ...; std::out_of_range for a value outside the enumeration.
std::string_view GetStringValue(Method method);

}  // namespace Kestrane::Network
