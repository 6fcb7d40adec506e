#pragma once
// Building frames. A request frame is length (= 4 + body size), code, body; a response frame is
// length (= 8 + body size), code, count, body; every int big-endian. Request bodies come in four
// forms: none (an empty span), text lines (JoinLines), text (TextBody) and bytes (as they are).
//
//   BuildRequestFrame(16, {})                      // 00 00 00 04 00 00 00 10, the heartbeat
//   BuildRequestFrame(310, JoinLines({"0", "57"})) // body "0\n57"
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrane::Network {

// The lines joined with one line feed between consecutive lines (none after the last), as UTF-8.
std::vector<uint8_t> JoinLines(const std::vector<std::string>& lines);

// The text's UTF-8 bytes.
std::vector<uint8_t> TextBody(std::string_view text);

std::vector<uint8_t> BuildRequestFrame(int32_t code, std::span<const uint8_t> body);

std::vector<uint8_t> BuildResponseFrame(int32_t code, int32_t count, std::span<const uint8_t> body);

}  // namespace Kestrane::Network
