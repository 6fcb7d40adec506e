/*
 * Builds request and response frames as single byte vectors. Both public builders compute the
 * length through FrameLength, put it first in an int array and let BuildFrame write that array
 * big-endian in front of the body.
 */
#include "wire/RequestFrame.hpp"

#include <limits>
#include <stdexcept>

#include "wire/BigEndian.hpp"

namespace Kestrane::Network {

namespace {
std::vector<uint8_t> BuildFrame(std::span<const int32_t> header, std::span<const uint8_t> body) {
    std::vector<uint8_t> frame(header.size() * 4 + body.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        BigEndian::WriteInt32(frame.data() + i * 4, header[i]);
    }
    std::copy(body.begin(), body.end(), frame.begin() + static_cast<std::ptrdiff_t>(header.size() * 4));
    return frame;
}

// `after` is the size of the header fields that follow the length field, which does not count
// itself. Subtracting from the maximum keeps the check from wrapping: with `after` 4 the largest
// body is 2147483643 bytes.
int32_t FrameLength(std::size_t bodySize, std::size_t after) {
    if (bodySize > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) - after) {
        throw std::length_error("a frame body of " + std::to_string(bodySize) + " bytes does not fit a 32-bit length");
    }
    return static_cast<int32_t>(bodySize + after);
}
}  // namespace

// An empty list and a list of one empty string both give an empty body; {"a", ""} gives "a\n".
std::vector<uint8_t> JoinLines(const std::vector<std::string>& lines) {
    std::vector<uint8_t> body;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            body.push_back('\n');
        }
        body.insert(body.end(), lines[i].begin(), lines[i].end());
    }
    return body;
}

std::vector<uint8_t> TextBody(std::string_view text) { return {text.begin(), text.end()}; }

// For the four-byte body "0\n57" the length field is 8 and the whole frame 12 bytes.
std::vector<uint8_t> BuildRequestFrame(int32_t code, std::span<const uint8_t> body) {
    const int32_t header[] = {FrameLength(body.size(), 4), code};
    return BuildFrame(header, body);
}

std::vector<uint8_t> BuildResponseFrame(int32_t code, int32_t count, std::span<const uint8_t> body) {
    const int32_t header[] = {FrameLength(body.size(), 8), code, count};
    return BuildFrame(header, body);
}

}  // namespace Kestrane::Network
