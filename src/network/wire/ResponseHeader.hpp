#pragma once
// A received response header whose body is still to come or to be decoded. On the wire a response
// header is three big-endian ints: length (= 8 + body size), code and count.
#include <cstdint>

namespace Kestrane::Network {

struct ResponseHeader {
    static constexpr int32_t Size = 12;

    int32_t dataSize = 0;   // body size = length - 8
    int32_t dataCode = 0;   // response code
    int32_t dataCount = 0;  // number of records of a list payload
};

}  // namespace Kestrane::Network
