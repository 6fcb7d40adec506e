/*
 * Append collects a connection's bytes and Next cuts one whole frame at a time from the front,
 * moving start_ past it, until a rejected length sets bad_ and both stop working.
 */
#include "server/net/RequestParser.hpp"

#include "wire/BigEndian.hpp"

namespace yut::server {

using Kestrane::Network::BigEndian::ReadInt32;

RequestParser::RequestParser(std::size_t maxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

void RequestParser::Append(std::span<const uint8_t> bytes) {
    if (bad_) return;
    // Drop consumed bytes before growing, so the buffer never holds more than one frame's worth
    // plus what arrived with it.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

ParseStatus RequestParser::Next(RequestFrame& frame) {
    if (bad_) return ParseStatus::Bad;
    const std::size_t available = buffer_.size() - start_;
    if (available < HEADER_SIZE) return ParseStatus::NeedMore;
    const uint8_t* header = buffer_.data() + start_;
    const int64_t length = ReadInt32(header);
    if (length < 4) {
        bad_ = true;
        error_ = "frame length " + std::to_string(length) + " is below the 4 bytes of its code";
        return ParseStatus::Bad;
    }
    // The length does not count its own 4 bytes: a length of 10 means a 14-byte frame, of which 6
    // bytes are body.
    const std::size_t frameSize = 4 + static_cast<std::size_t>(length);
    if (frameSize > maxFrameBytes_) {
        bad_ = true;
        error_ =
            "frame of " + std::to_string(frameSize) + " bytes exceeds the limit of " + std::to_string(maxFrameBytes_);
        return ParseStatus::Bad;
    }
    // start_ stays put on a partial frame, so the next call reads the same header again once more
    // bytes have come.
    if (available < frameSize) return ParseStatus::NeedMore;
    frame.code = ReadInt32(header + 4);
    frame.body.assign(header + HEADER_SIZE, header + frameSize);
    start_ += frameSize;
    return ParseStatus::Complete;
}

}  // namespace yut::server
