/*
 * Swaps integers between native and network byte order; swapping is its own inverse, so the same
 * ToWire functions serve both reading and writing.
 */
#pragma once
// Network-order (big-endian) integers, whatever the byte order of the machine.
#include <bit>
#include <cstdint>
#include <cstring>

namespace Kestrane::Network::BigEndian {

constexpr uint32_t ToWire32(uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap32(value);
    } else {
        return value;
    }
}

constexpr uint64_t ToWire64(uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        return __builtin_bswap64(value);
    } else {
        return value;
    }
}

inline int32_t ReadInt32(const uint8_t* bytes) {
    uint32_t raw;
    // Copying avoids any alignment demand on bytes; 00 00 01 02 loads as 0x02010000 on a
    // little-endian machine and swaps to 258.
    std::memcpy(&raw, bytes, sizeof raw);
    return static_cast<int32_t>(ToWire32(raw));
}

inline void WriteInt32(uint8_t* out, int32_t value) {
    const uint32_t raw = ToWire32(static_cast<uint32_t>(value));
    std::memcpy(out, &raw, sizeof raw);
}

}  // namespace Kestrane::Network::BigEndian
