/*
 * Turns hex text into bytes, two digits to a byte, and throws std::invalid_argument on a foreign
 * character or a leftover digit.
 */
#pragma once
// Byte fixtures written the way protocol dumps show them: HexBytes("00 00 01 02").
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace support {

inline std::vector<uint8_t> HexBytes(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> bytes;
    // The pending first digit of a pair, or -1 when none is pending. For "0A" it holds 0, then 0 *
    // 16 + 10 is stored as 10.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\n') continue;
        const int value = digit(c);
        if (value < 0) throw std::invalid_argument("HexBytes: not a hex digit");
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("HexBytes: odd number of digits");
    return bytes;
}

}  // namespace support
