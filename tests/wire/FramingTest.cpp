/*
 * Checks how requests are packed into frames and how responses are cut out of a byte stream. Both
 * kinds start with a length that leaves out its own 4 bytes: a request counts code and body, a
 * response counts code, count and body. The parser gathers a 12-byte header, judges the length,
 * then collects the body; on Complete the caller takes the frame and feeds the unconsumed bytes
 * again. The header's count then goes to DecodeList along with the body. After Bad, the parser
 * needs a Reset before it accepts bytes again.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/HexBytes.hpp"
#include "wire/ByteConverter.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/RequestFrame.hpp"
#include "wire/ResponseFrameParser.hpp"
#include "wire/SocketRequest.hpp"
#include "wire/TcpSegment.hpp"

namespace Kestrane::Network {
namespace {

using support::HexBytes;
using Result = ResponseFrameParser::Result;

// The length is 4 for the code plus the body size: "0", a line feed and "57" make 4 bytes, so that
// frame starts with 8. The code 310 appears as 01 36. The body follows as it is, without a
// terminator, so 00 and FF pass through.
TEST(FramingTest, RequestFramesCountCodeAndBodyInTheirLength) {
    struct Case {
        const char* name;
        int32_t code;
        std::vector<uint8_t> body;
        const char* frame;
    };
    const Case cases[] = {
        {"heartbeat, no body", 16, {}, "00 00 00 04 00 00 00 10"},
        {"chat line", 3, JoinLines({"hi"}), "00 00 00 06 00 00 00 03 68 69"},
        {"throw action", 310, JoinLines({"0", "57"}), "00 00 00 08 00 00 01 36 30 0A 35 37"},
        {"session token text", 338, TextBody("tok"), "00 00 00 07 00 00 01 52 74 6F 6B"},
        {"raw bytes", 1, {0x00, 0xFF}, "00 00 00 06 00 00 00 01 00 FF"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(BuildRequestFrame(test.code, test.body), HexBytes(test.frame));
    }
}

TEST(FramingTest, JoinLinesPutsOneLineFeedBetweenLinesAndNoneAfterTheLast) {
    auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    EXPECT_EQ(text(JoinLines({})), "");
    EXPECT_EQ(text(JoinLines({"one"})), "one");
    EXPECT_EQ(text(JoinLines({"1", "3", "45"})), "1\n3\n45");
    // Two empty lines still have one feed between them.
    EXPECT_EQ(text(JoinLines({"", ""})), "\n");
    EXPECT_EQ(text(JoinLines({"\xEC\x95\x88"})), "\xEC\x95\x88");  // UTF-8 passes unchanged
}

TEST(FramingTest, SegmentStartsWithItsBufferSizesAndKeepsTheLatestRequest) {
    TcpSegment segment;
    EXPECT_EQ(segment.requestDataBuffer.size(), 1024u);
    EXPECT_EQ(segment.receiveHeaderBuffer.size(), 12u);
    EXPECT_EQ(segment.requestHeaderBuffer.size(), 8u);

    // The length is written as given; the caller has already added the 4 bytes of the code to it.
    const auto header = segment.CreateRequestHeader(6, 3);
    EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()), HexBytes("00 00 00 06 00 00 00 03"));
    EXPECT_EQ(segment.requestHeaderBuffer, header);

    const auto body = JoinLines({"1", "2", "45"});
    const auto& frame = segment.SetRequest(310, body);
    EXPECT_EQ(frame, BuildRequestFrame(310, body));
    EXPECT_EQ(segment.requestBuffer, frame);
    EXPECT_EQ(segment.requestDataBuffer, body);

    // Clearing overwrites the bytes with zeros but keeps the sizes. That is why frame.size() can
    // still be used below, even if frame refers to the segment's own buffer.
    segment.ClearRequestBuffer();
    EXPECT_EQ(segment.requestBuffer, std::vector<uint8_t>(frame.size(), 0));
    EXPECT_EQ(segment.requestDataBuffer, std::vector<uint8_t>(body.size(), 0));
}

TEST(FramingTest, ReadsResponseHeaderFields) {
    TcpSegment segment;
    const auto header = HexBytes("00 00 00 10 00 00 75 BC 00 00 00 01");
    EXPECT_EQ(TcpSegment::GetLength(header), 16);
    EXPECT_EQ(TcpSegment::GetCode(header), 30140);
    EXPECT_EQ(TcpSegment::GetCount(header), 1);

    std::copy(header.begin(), header.end(), segment.receiveHeaderBuffer.begin());
    const ResponseHeader read = segment.ReadResponseHeader();
    // GetLength returns the raw 16, while dataSize is the body alone: 16 minus 8 for code and
    // count.
    EXPECT_EQ(read.dataSize, 8);
    EXPECT_EQ(read.dataCode, 30140);
    EXPECT_EQ(read.dataCount, 1);
    // Subtracting 8 from the smallest int32_t would overflow, so the result has to stay at
    // INT32_MIN, which is still recognisable as a broken size.
    EXPECT_EQ(ParseResponseHeader(HexBytes("80 00 00 00 00 00 00 01 00 00 00 00")).dataSize, INT32_MIN);

    segment.receiveDataBuffer = {1, 2, 3};
    segment.ClearReceiveBuffer();
    EXPECT_EQ(segment.receiveHeaderBuffer, (std::array<uint8_t, 12>{}));
    EXPECT_EQ(segment.receiveDataBuffer, (std::vector<uint8_t>{0, 0, 0}));

    // The count occupies bytes 8 to 11, which an 8-byte header does not have.
    EXPECT_THROW(TcpSegment::GetCount(HexBytes("00 00 00 08 00 00 00 01")), std::out_of_range);
}

TEST(FramingTest, SocketRequestIsAnsweredByAnyOfItsCodes) {
    const SocketRequest request{338, {10003, 100417}};
    EXPECT_TRUE(request.IsAnsweredBy(100417));
    // The request's own code is not among its answers.
    EXPECT_FALSE(request.IsAnsweredBy(338));
}

TEST(FramingTest, ParserCompletesAnEmptyBodyFrameAfterTwelveBytes) {
    ResponseFrameParser parser(1 << 20);
    const auto bytes = HexBytes("00 00 00 08 00 00 4E 81 00 00 00 00");
    // The frame completes with the last header byte; no further Feed is needed for a body of 0
    // bytes.
    const auto step = parser.Feed(bytes);
    EXPECT_EQ(step.result, Result::Complete);
    EXPECT_EQ(step.consumed, 12u);
    const ResponseFrame frame = parser.TakeFrame();
    EXPECT_EQ(frame.header.dataCode, 20097);
    EXPECT_EQ(frame.header.dataSize, 0);
    EXPECT_TRUE(frame.body.empty());
    EXPECT_NO_THROW(ByteConverter::Decode<EmptyResponseData>(frame.body));
}

TEST(FramingTest, ParserAssemblesAHeaderSplitOverReadsAndStopsAtTheFrameEnd) {
    const auto first = HexBytes("00 00 00 10 00 00 75 BC 00 00 00 01 00 00 00 00 00 00 00 03");
    auto stream = first;
    const auto second = BuildResponseFrame(30140, 2, HexBytes("00 00 00 00 00 00 00 04 FF FF FF FF FF FF FF FF"));
    stream.insert(stream.end(), second.begin(), second.end());

    ResponseFrameParser parser(1 << 20);
    EXPECT_EQ(parser.Feed(std::span(stream).first(5)).result, Result::NeedMore);
    // Bytes 5 to 11 finish the header, but it announces a body of 8 bytes, so the parser still
    // asks for more.
    auto step = parser.Feed(std::span(stream).subspan(5, 7));
    EXPECT_EQ(step.result, Result::NeedMore);
    EXPECT_EQ(step.consumed, 7u);
    // Of the 36 bytes offered only 8 are taken. The caller has to offer the rest again, here from
    // 12 + 8 = 20 on.
    step = parser.Feed(std::span(stream).subspan(12));
    ASSERT_EQ(step.result, Result::Complete);
    EXPECT_EQ(step.consumed, 8u);  // the rest belongs to the next frame
    ResponseFrame frame = parser.TakeFrame();
    EXPECT_EQ(frame.header.dataCount, 1);
    const auto throwResult = ByteConverter::DecodeList<Int64ResponseData>(frame.body, frame.header.dataCount);
    ASSERT_EQ(throwResult.size(), 1u);
    EXPECT_EQ(throwResult[0].value, 3);

    step = parser.Feed(std::span(stream).subspan(20));
    ASSERT_EQ(step.result, Result::Complete);
    frame = parser.TakeFrame();
    const auto pair = ByteConverter::DecodeList<Int64ResponseData>(frame.body, frame.header.dataCount);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[1].value, -1);
}

TEST(FramingTest, ParserCutsTheSameFramesFromAByteAtATime) {
    std::vector<uint8_t> stream;
    for (int32_t code : {6, 10001, 30148}) {
        const auto frame =
            BuildResponseFrame(code, code % 5, std::vector<uint8_t>(static_cast<std::size_t>(code % 7), 0xAB));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    ResponseFrameParser parser(64);
    std::vector<ResponseFrame> frames;
    for (uint8_t byte : stream) {
        const auto step = parser.Feed(std::span(&byte, 1));
        ASSERT_EQ(step.consumed, 1u);
        // TakeFrame has to come before the next byte is fed, as that byte already starts another
        // header.
        if (step.result == Result::Complete) frames.push_back(parser.TakeFrame());
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].header.dataCode, 10001);
    EXPECT_EQ(frames[1].header.dataCount, 1);
    EXPECT_EQ(frames[2].body, std::vector<uint8_t>(30148 % 7, 0xAB));
}

TEST(FramingTest, ParserRefusesBrokenLengthsAndOversizedBodiesBeforeStoringThem) {
    struct Case {
        const char* name;
        int32_t length;
        const char* error;
    };
    const Case cases[] = {
        {"length 7", 7, "response length 7 is below 8, the size of code and count"},
        {"length 0", 0, "response length 0 is below 8, the size of code and count"},
        {"length min", std::numeric_limits<int32_t>::min(),
         "response length -2147483648 is below 8, the size of code and count"},
        {"body over the limit", 8 + 101, "response body of 101 bytes exceeds the limit of 100 bytes"},
        {"huge body", std::numeric_limits<int32_t>::max(),
         "response body of 2147483639 bytes exceeds the limit of 100 bytes"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // 13 bytes: the length, 8 zeros for code and count, and one body byte. The length is
        // judged once the header is complete, so 12 bytes are consumed even when it is broken.
        auto header = ByteConverter::ToByteArray(test.length);
        header.insert(header.end(), 8, 0);
        header.push_back(0x55);  // a body byte that must not be taken
        ResponseFrameParser parser(100);
        const auto step = parser.Feed(header);
        EXPECT_EQ(step.result, Result::Bad);
        EXPECT_EQ(step.consumed, 12u);
        EXPECT_EQ(parser.Error(), test.error);
        EXPECT_EQ(parser.Feed(header).result, Result::Bad);  // stays broken
        // Reset drops the error and the gathered bytes. Four bytes of the same broken length then
        // give NeedMore, because the header is not complete yet.
        parser.Reset();
        EXPECT_EQ(parser.Feed(std::span(header).first(4)).result, Result::NeedMore);
    }
    // The limit is inclusive: a body of exactly 100 bytes passes.
    ResponseFrameParser atLimit(100);
    const auto frame = BuildResponseFrame(1, 0, std::vector<uint8_t>(100, 7));
    EXPECT_EQ(atLimit.Feed(frame).result, Result::Complete);
}

// Other tests feed the parser with frames from this builder, so its layout is pinned to literal
// bytes here; a mistake shared by both would otherwise cancel out.
TEST(FramingTest, ResponseFrameBuilderMirrorsTheHeaderLayout) {
    EXPECT_EQ(BuildResponseFrame(30140, 1, HexBytes("00 00 00 00 00 00 00 03")),
              HexBytes("00 00 00 10 00 00 75 BC 00 00 00 01 00 00 00 00 00 00 00 03"));
    EXPECT_EQ(BuildResponseFrame(20097, 0, {}), HexBytes("00 00 00 08 00 00 4E 81 00 00 00 00"));
}

}  // namespace
}  // namespace Kestrane::Network
