#pragma once
// The header and body buffers of the one connection to the game server, and the reading and writing
// of header fields. The socket client sends requestBuffer whole and receives a response as exactly
// 12 header bytes into receiveHeaderBuffer, then exactly the body size into a new receiveDataBuffer.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "wire/ResponseHeader.hpp"

namespace Kestrane::Network {

class TcpSegment {
public:
    static constexpr std::size_t RequestHeaderSize = 8;
    static constexpr std::size_t InitialRequestDataSize = 1024;

    std::vector<uint8_t> requestBuffer;  // the latest request frame, header + body
    std::array<uint8_t, RequestHeaderSize> requestHeaderBuffer{};
    std::vector<uint8_t> requestDataBuffer = std::vector<uint8_t>(InitialRequestDataSize);  // latest body
    std::array<uint8_t, ResponseHeader::Size> receiveHeaderBuffer{};
    std::vector<uint8_t> receiveDataBuffer;  // the body being received, exactly its size

    // The 8-byte request header: length at offset 0, code at offset 4, both big-endian. Also kept in
    // requestHeaderBuffer.
    std::array<uint8_t, RequestHeaderSize> CreateRequestHeader(int32_t length, int32_t code);

    // Forms the frame of a request: keeps the body as requestDataBuffer and the frame as
    // requestBuffer, and returns the frame.
    const std::vector<uint8_t>& SetRequest(int32_t code, std::span<const uint8_t> body);

    // The big-endian ints at offsets 0, 4 and 8 of a 12-byte response header.
    static int32_t GetLength(std::span<const uint8_t> header);
    static int32_t GetCode(std::span<const uint8_t> header);
    static int32_t GetCount(std::span<const uint8_t> header);

    // The header in receiveHeaderBuffer, with dataSize = length - 8 (negative for a broken length).
    ResponseHeader ReadResponseHeader() const;

    // Zero the request buffers; zero the receive header and body buffers.
    void ClearRequestBuffer();
    void ClearReceiveBuffer();
};

}  // namespace Kestrane::Network
