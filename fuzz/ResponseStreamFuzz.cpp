// The client's response stream: ResponseFrameParser fed the stream in chunks of varying sizes, as
// socket reads deliver it. However the stream is cut, the parser must find exactly the frames (and
// the same broken header) that a plain reading of the whole stream finds, take no more input than
// it needs, and stay broken once a header is bad.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "wire/BigEndian.hpp"
#include "wire/RequestFrame.hpp"
#include "wire/ResponseFrameParser.hpp"
#include "wire/ResponseHeader.hpp"

namespace {

using namespace Kestrane::Network;
using yut::fuzz::Require;

struct Outcome {
    std::vector<ResponseFrame> frames;
    bool bad = false;
};

bool SameFrame(const ResponseFrame& a, const ResponseFrame& b) {
    return a.header.dataSize == b.header.dataSize && a.header.dataCode == b.header.dataCode &&
           a.header.dataCount == b.header.dataCount && a.body == b.body;
}

// The stream read in one pass, straight from the frame layout: length (8 + body), code, count, body.
Outcome ReadWhole(std::span<const uint8_t> stream, std::size_t limit) {
    Outcome outcome;
    std::size_t at = 0;
    while (stream.size() - at >= static_cast<std::size_t>(ResponseHeader::Size)) {
        const int64_t length = BigEndian::ReadInt32(stream.data() + at);
        if (length < 8 || static_cast<uint64_t>(length - 8) > limit) {
            outcome.bad = true;
            return outcome;
        }
        const auto bodySize = static_cast<std::size_t>(length - 8);
        if (stream.size() - at - ResponseHeader::Size < bodySize) break;
        ResponseFrame frame;
        frame.header = ParseResponseHeader(stream.subspan(at));
        const auto body = stream.subspan(at + ResponseHeader::Size, bodySize);
        frame.body.assign(body.begin(), body.end());
        outcome.frames.push_back(std::move(frame));
        at += ResponseHeader::Size + bodySize;
    }
    return outcome;
}

// The stream fed in chunks; nextChunk gives each chunk's size.
template <class NextChunk>
Outcome Feed(std::span<const uint8_t> stream, std::size_t limit, NextChunk nextChunk) {
    Outcome outcome;
    ResponseFrameParser parser(limit);
    std::size_t at = 0;
    while (at < stream.size() && !outcome.bad) {
        auto chunk = stream.subspan(at, std::min(nextChunk(), stream.size() - at));
        at += chunk.size();
        while (!chunk.empty()) {
            const auto step = parser.Feed(chunk);
            Require(step.consumed <= chunk.size(), "Feed consumed more bytes than it was given");
            chunk = chunk.subspan(step.consumed);
            if (step.result == ResponseFrameParser::Result::Bad) {
                Require(!parser.Error().empty(), "a bad stream without an error text");
                outcome.bad = true;
                break;
            }
            if (step.result == ResponseFrameParser::Result::NeedMore) {
                Require(chunk.empty(), "NeedMore left input untaken");
                break;
            }
            Require(step.consumed > 0, "a complete frame took no input");
            ResponseFrame frame = parser.TakeFrame();
            Require(frame.body.size() == static_cast<std::size_t>(frame.header.dataSize),
                    "a frame's body size differs from its header");
            outcome.frames.push_back(std::move(frame));
        }
    }
    if (outcome.bad) {
        const uint8_t more[1] = {0};
        const auto step = parser.Feed(more);
        Require(step.result == ResponseFrameParser::Result::Bad && step.consumed == 0,
                "a broken parser took more input");
    }
    return outcome;
}

void RequireSame(const Outcome& expected, const Outcome& actual, const char* how) {
    Require(expected.bad == actual.bad, how);
    Require(expected.frames.size() == actual.frames.size(), how);
    for (std::size_t i = 0; i < expected.frames.size(); ++i) {
        Require(SameFrame(expected.frames[i], actual.frames[i]), how);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto input = yut::fuzz::StreamInput::Read(std::span(data, size));
    const Outcome whole = ReadWhole(input.stream, input.limit);

    yut::fuzz::ChunkSizes sizes(input.chunkSeed);
    RequireSame(whole, Feed(input.stream, input.limit, [&] { return sizes.Next(); }),
                "chunked feeding found other frames than reading the whole stream");
    RequireSame(whole, Feed(input.stream, input.limit, [&] { return input.stream.size(); }),
                "one feed of the whole stream found other frames than reading it");

    // Each frame found is the frame the client's builder writes for its header and body.
    std::size_t at = 0;
    for (const auto& frame : whole.frames) {
        const auto rebuilt = BuildResponseFrame(frame.header.dataCode, frame.header.dataCount, frame.body);
        Require(std::equal(rebuilt.begin(), rebuilt.end(), input.stream.begin() + static_cast<std::ptrdiff_t>(at)),
                "a frame's bytes differ from its rebuilt image");
        at += rebuilt.size();
    }
    return 0;
}
