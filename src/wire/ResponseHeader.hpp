#pragma once
// A received response header whose body is still to come or to be decoded. On the wire a response
// header is three big-endian ints: length (= 8 + body size), code and count.
#include <cstdint>
#include <span>
#include <stdexcept>

#include "wire/BigEndian.hpp"

namespace Kestrane::Network {

struct ResponseHeader {
    static constexpr int32_t Size = 12;

    int32_t dataSize = 0;   // body size = length - 8
    int32_t dataCode = 0;   // response code
    int32_t dataCount = 0;  // number of records of a list payload
};

// The header in the first 12 bytes of `bytes`. dataSize is negative for a broken length below 8;
// ResponseFrameParser::CheckHeader says whether a header is acceptable.
inline ResponseHeader ParseResponseHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < static_cast<std::size_t>(ResponseHeader::Size)) {
        throw std::out_of_range("a response header needs 12 bytes");
    }
    const int64_t size = static_cast<int64_t>(BigEndian::ReadInt32(bytes.data())) - 8;
    return {static_cast<int32_t>(size < INT32_MIN ? INT32_MIN : size), BigEndian::ReadInt32(bytes.data() + 4),
            BigEndian::ReadInt32(bytes.data() + 8)};
}

}  // namespace Kestrane::Network
