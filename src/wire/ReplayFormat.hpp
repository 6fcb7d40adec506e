#pragma once
// The layout of a replay file (docs/replay-format.md): the frames a client received, each with
// the time it had it, so that a match can be fed to the client again.
//
//   header   magic "YUTREPLY" (8 bytes), version (u16), metadata size M (u32), metadata (M bytes)
//   records  time in microseconds (u64), frame size N (u32), the response frame (N bytes)
//
// All integers are big-endian. The metadata is UTF-8 text, one "key=value" line per entry.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wire/ResponseHeader.hpp"

namespace Kestrane::Network::ReplayFormat {

inline constexpr std::array<uint8_t, 8> kMagic = {'Y', 'U', 'T', 'R', 'E', 'P', 'L', 'Y'};
inline constexpr uint16_t kVersion = 1;
inline constexpr std::size_t kFixedHeaderSize = 8 + 2 + 4;
inline constexpr std::size_t kMaxMetadataSize = 64 * 1024;
inline constexpr std::size_t kRecordHeaderSize = 8 + 4;
// A frame is a response header and a body. Real frames stay within a few kilobytes (a room of four
// members, the login record with its deck), so a bigger one is damage, never a record to hold.
inline constexpr std::size_t kMinFrameSize = ResponseHeader::Size;
inline constexpr std::size_t kMaxFrameSize = 64u * 1024u;

}  // namespace Kestrane::Network::ReplayFormat

namespace Kestrane::Network {

// One received frame: its raw bytes (header and body, exactly as they came off the wire) and the
// time the client had it, in microseconds since the recording began.
struct ReplayRecord {
    uint64_t timeMicros = 0;
    std::vector<uint8_t> frame;
};

using ReplayMetadata = std::vector<std::pair<std::string, std::string>>;

}  // namespace Kestrane::Network
