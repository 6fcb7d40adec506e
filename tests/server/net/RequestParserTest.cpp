/*
 * Checks how raw bytes become request frames and how fast requests may come, without any sockets.
 * The parser collects bytes through Append, and Next is called until it no longer answers
 * Complete, since one piece may hold several frames or only part of one. A length that breaks the
 * limit makes the stream bad for good. The limiter is told the time on each call, so the test
 * moves the clock by adding to a fixed start instead of sleeping.
 */
#include "server/net/RateLimiter.hpp"
#include "server/net/RequestParser.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

// The length counts the code and the body but not itself: a body of "0\n57" gives a length of 8 in
// a frame of 12 bytes.
std::vector<uint8_t> Frame(int32_t code, const std::string& body) {
    const auto length = static_cast<uint32_t>(4 + body.size());
    std::vector<uint8_t> out;
    out.reserve(8 + body.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(code) >> shift));
    for (char c : body) out.push_back(static_cast<uint8_t>(c));
    return out;
}

TEST(RequestParserTest, AssemblesFramesSplitAnywhere) {
    auto bytes = Frame(310, "0\n57");
    const auto second = Frame(16, "");
    bytes.insert(bytes.end(), second.begin(), second.end());
    // The two frames take 12 + 8 = 20 bytes. Cuts at 0 and 20 leave one piece empty, and a cut at
    // 12 falls between the frames.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        RequestParser parser(1024);
        std::vector<RequestFrame> frames;
        RequestFrame frame;
        parser.Append(std::span(bytes.data(), cut));
        while (parser.Next(frame) == ParseStatus::Complete) frames.push_back(frame);
        parser.Append(std::span(bytes.data() + cut, bytes.size() - cut));
        while (parser.Next(frame) == ParseStatus::Complete) frames.push_back(frame);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].code, 310);
        EXPECT_EQ(std::string(frames[0].body.begin(), frames[0].body.end()), "0\n57");
        EXPECT_EQ(frames[1].code, 16);
        EXPECT_TRUE(frames[1].body.empty());
    }
}

TEST(RequestParserTest, FrameLimitCountsTheWholeFrame) {
    struct Case {
        const char* name;
        std::size_t body;
        ParseStatus status;
    };
    // A limit of 64 bytes holds a 56-byte body behind the 8 header bytes, and not one byte more.
    const Case cases[] = {{"ample", 40, ParseStatus::Complete},
                          {"just enough", 56, ParseStatus::Complete},
                          {"one byte over", 57, ParseStatus::Bad}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RequestParser parser(64);
        // The frame is a temporary that is gone before Next runs, so Append has to keep its own
        // copy of the bytes.
        parser.Append(Frame(3, std::string(c.body, 'x')));
        RequestFrame frame;
        EXPECT_EQ(parser.Next(frame), c.status);
    }
}

TEST(RequestParserTest, RefusesAHostileLengthBeforeItsBodyArrives) {
    RequestParser parser(64 * 1024);
    auto header = Frame(3, "");
    header[0] = 0x7F;  // Claims about 2 GiB.
    parser.Append(header);
    RequestFrame frame;
    EXPECT_EQ(parser.Next(frame), ParseStatus::Bad);
    EXPECT_NE(parser.Error().find("exceeds the limit"), std::string::npos);

    RequestParser negative(1024);
    // The length is -1 if read as signed. Read as unsigned it is the largest 32-bit value, and
    // adding four in 32 bits would wrap to 3, well under the limit.
    const std::vector<uint8_t> tooShort = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 3};
    negative.Append(tooShort);
    EXPECT_EQ(negative.Next(frame), ParseStatus::Bad);
    EXPECT_EQ(negative.Next(frame), ParseStatus::Bad) << "a broken stream stays broken";
}

TEST(RateLimiterTest, AllowsABurstThenRefillsOverTime) {
    const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    RateLimiter limiter(3, start);
    EXPECT_TRUE(limiter.Allow(start));
    EXPECT_TRUE(limiter.Allow(start));
    EXPECT_TRUE(limiter.Allow(start));
    EXPECT_FALSE(limiter.Allow(start));
    // At three per second, 340 ms bring back 1.02 requests: enough for one, while the 0.02 left
    // over does not allow another.
    EXPECT_TRUE(limiter.Allow(start + std::chrono::milliseconds(340)));  // One third of a second: one more.
    EXPECT_FALSE(limiter.Allow(start + std::chrono::milliseconds(340)));
    EXPECT_TRUE(limiter.Allow(start + std::chrono::seconds(10)));
}

}  // namespace
}  // namespace yut::server
