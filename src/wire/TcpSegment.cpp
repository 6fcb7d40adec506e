/*
 * Fills and reads the buffers of a request and its response. SetRequest builds the outgoing frame
 * through BuildRequestFrame, while the readers decode big-endian ints from received header bytes.
 */
#include "wire/TcpSegment.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "wire/BigEndian.hpp"
#include "wire/RequestFrame.hpp"

namespace Kestrane::Network {

namespace {
// Checks just the field asked for: eight bytes are enough for offsets 0 and 4, but offset 8 needs
// twelve.
int32_t HeaderInt(std::span<const uint8_t> header, std::size_t offset) {
    if (header.size() < offset + 4) {
        throw std::out_of_range("a response header of " + std::to_string(header.size()) +
                                " bytes has no field at offset " + std::to_string(offset));
    }
    return BigEndian::ReadInt32(header.data() + offset);
}
}  // namespace

// Writes the length as given and leaves requestBuffer untouched; the returned array is a copy.
std::array<uint8_t, TcpSegment::RequestHeaderSize> TcpSegment::CreateRequestHeader(int32_t length, int32_t code) {
    BigEndian::WriteInt32(requestHeaderBuffer.data(), length);
    BigEndian::WriteInt32(requestHeaderBuffer.data() + 4, code);
    return requestHeaderBuffer;
}

// The returned reference is to requestBuffer itself, so the next SetRequest or ClearRequestBuffer
// changes what it shows.
const std::vector<uint8_t>& TcpSegment::SetRequest(int32_t code, std::span<const uint8_t> body) {
    requestDataBuffer.assign(body.begin(), body.end());
    requestBuffer = BuildRequestFrame(code, body);
    // Copied from the finished frame, so the separate header cannot differ from the one in
    // requestBuffer.
    std::copy_n(requestBuffer.begin(), RequestHeaderSize, requestHeaderBuffer.begin());
    return requestBuffer;
}

int32_t TcpSegment::GetLength(std::span<const uint8_t> header) { return HeaderInt(header, 0); }
int32_t TcpSegment::GetCode(std::span<const uint8_t> header) { return HeaderInt(header, 4); }
int32_t TcpSegment::GetCount(std::span<const uint8_t> header) { return HeaderInt(header, 8); }

ResponseHeader TcpSegment::ReadResponseHeader() const { return ParseResponseHeader(receiveHeaderBuffer); }

// Zeroes contents but keeps sizes: a 20-byte frame remains as 20 zero bytes.
void TcpSegment::ClearRequestBuffer() {
    std::fill(requestBuffer.begin(), requestBuffer.end(), 0);
    requestHeaderBuffer.fill(0);
    std::fill(requestDataBuffer.begin(), requestDataBuffer.end(), 0);
}

// Afterwards ReadResponseHeader gives a dataSize of -8, because the length field reads as 0.
void TcpSegment::ClearReceiveBuffer() {
    receiveHeaderBuffer.fill(0);
    std::fill(receiveDataBuffer.begin(), receiveDataBuffer.end(), 0);
}

}  // namespace Kestrane::Network
