/*
 * Cuts a byte stream into response frames, keeping partial headers and bodies between calls. Feed
 * moves the state from Header through Body to Ready, and TakeFrame returns it to Header. A refused
 * header leads to Broken, which Reset ends.
 */
#include "wire/ResponseFrameParser.hpp"

#include <algorithm>
#include <stdexcept>

#include "wire/BigEndian.hpp"

namespace Kestrane::Network {

ResponseFrameParser::ResponseFrameParser(std::size_t maxBodySize) : maxBodySize(maxBodySize) {}

std::string ResponseFrameParser::CheckHeader(int32_t length, std::size_t maxBodySize) {
    // Tested before the subtraction and the cast, since a negative value cast to size_t would
    // become a huge body size.
    if (length < 8) {
        return "response length " + std::to_string(length) + " is below 8, the size of code and count";
    }
    const auto bodySize = static_cast<std::size_t>(length) - 8;
    if (bodySize > maxBodySize) {
        return "response body of " + std::to_string(bodySize) + " bytes exceeds the limit of " +
               std::to_string(maxBodySize) + " bytes";
    }
    return {};
}

// Stops at the end of one frame. With 30 bytes of input and a length field of 13, it takes 12
// header bytes and 5 body bytes, returns Complete with consumed 17, and leaves 13 bytes for the
// next call.
ResponseFrameParser::Step ResponseFrameParser::Feed(std::span<const uint8_t> input) {
    std::size_t consumed = 0;
    if (state == State::Ready) {
        throw std::logic_error("ResponseFrameParser: take the complete frame before feeding more bytes");
    }
    if (state == State::Broken) {
        return {Result::Bad, 0};
    }
    if (state == State::Header) {
        const std::size_t take = std::min(input.size(), ResponseHeader::Size - headerFilled);
        std::copy_n(input.begin(), take, header + headerFilled);
        headerFilled += take;
        consumed += take;
        // A header may arrive in pieces; headerFilled remembers where the next piece goes.
        if (headerFilled < ResponseHeader::Size) {
            return {Result::NeedMore, consumed};
        }
        const int32_t length = BigEndian::ReadInt32(header);
        error = CheckHeader(length, maxBodySize);
        if (!error.empty()) {
            state = State::Broken;
            return {Result::Bad, consumed};
        }
        frame.header = {length - 8, BigEndian::ReadInt32(header + 4), BigEndian::ReadInt32(header + 8)};
        // Sized once here, after CheckHeader has passed the length, so the limit also bounds this
        // allocation.
        frame.body.assign(static_cast<std::size_t>(frame.header.dataSize), 0);
        bodyFilled = 0;
        state = State::Body;
    }
    // With an empty body this takes nothing and the frame completes in the same call as its
    // header.
    const std::size_t take = std::min(input.size() - consumed, frame.body.size() - bodyFilled);
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(consumed), take,
                frame.body.begin() + static_cast<std::ptrdiff_t>(bodyFilled));
    bodyFilled += take;
    consumed += take;
    if (bodyFilled < frame.body.size()) {
        return {Result::NeedMore, consumed};
    }
    state = State::Ready;
    return {Result::Complete, consumed};
}

ResponseFrame ResponseFrameParser::TakeFrame() {
    if (state != State::Ready) {
        throw std::logic_error("ResponseFrameParser: no complete frame to take");
    }
    state = State::Header;
    headerFilled = 0;
    bodyFilled = 0;
    // A member is not moved implicitly on return; std::move hands over the body without copying
    // it. The next accepted header sets both parts of the frame again.
    return std::move(frame);
}

// Also drops a half-received frame, so the next byte fed is read as the start of a header.
void ResponseFrameParser::Reset() {
    state = State::Header;
    headerFilled = 0;
    bodyFilled = 0;
    frame = {};
    error.clear();
}

}  // namespace Kestrane::Network
