#pragma once
// A pure, incremental parser of the response stream: feed it whatever bytes arrived, get back
// complete frames, "need more", or "bad". It owns no socket, so the socket client and the test
// servers cut frames the same way.
//
//   ResponseFrameParser parser(maxBodySize);
//   while (!bytes.empty()) {
//       auto step = parser.Feed(bytes);
//       bytes = bytes.subspan(step.consumed);
//       if (step.result == ResponseFrameParser::Result::Complete) Handle(parser.TakeFrame());
//       else if (step.result == ResponseFrameParser::Result::Bad) { Drop(parser.Error()); break; }
//   }
//
// A frame is bad when its length field is below 8 (no valid body size) or its body is larger than
// the caller's limit; the limit is checked before any body byte is stored.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wire/ResponseHeader.hpp"

namespace Kestrane::Network {

struct ResponseFrame {
    ResponseHeader header;
    std::vector<uint8_t> body;
};

class ResponseFrameParser {
public:
    enum class Result { Complete, NeedMore, Bad };
    struct Step {
        Result result;
        std::size_t consumed;  // bytes of the input taken by this step
    };

    explicit ResponseFrameParser(std::size_t maxBodySize);

    // Takes bytes up to the end of the current frame. Complete: a frame is ready for TakeFrame (the
    // rest of the input belongs to the next frame). NeedMore: all input was taken. Bad: the stream is
    // broken and stays so until Reset.
    Step Feed(std::span<const uint8_t> input);

    ResponseFrame TakeFrame();
    const std::string& Error() const { return error; }
    void Reset();

    // Why a header is unacceptable, or empty when it is fine.
    static std::string CheckHeader(int32_t length, std::size_t maxBodySize);

private:
    enum class State { Header, Body, Ready, Broken };

    std::size_t maxBodySize;
    State state = State::Header;
    uint8_t header[ResponseHeader::Size] = {};
    std::size_t headerFilled = 0;
    ResponseFrame frame;
    std::size_t bodyFilled = 0;
    std::string error;
};

}  // namespace Kestrane::Network
