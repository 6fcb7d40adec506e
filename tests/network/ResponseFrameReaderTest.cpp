// Cutting the response stream into frames, whatever pieces the reads deliver.
#include "network/ResponseFrameReader.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "support/FakeGameServer.hpp"

namespace Kestrane::Network {
namespace {

using yut::testing::FakeGameServer;

// Headers and frames are counted apart because the reader reports them through two callbacks, and
// a test must be able to see one without the other. The bodies are copied, since a span owns no
// bytes and they are compared after Feed has returned.
struct Seen {
    int headers = 0;
    std::vector<std::pair<ResponseHeader, std::vector<uint8_t>>> frames;
};

// The cuts are offsets from the start of the stream, not piece lengths, and must rise and stay
// within its size, or end - start would wrap. For a 12-byte frame, {4, 8} feeds bytes 0-3, 4-7 and
// 8-11. Only the status of the last Feed is returned.
ResponseFrameReader::Status FeedAll(ResponseFrameReader& reader, const std::vector<uint8_t>& bytes,
                                   const std::vector<std::size_t>& cuts, Seen& seen) {
    std::size_t start = 0;
    auto status = ResponseFrameReader::Status::Ok;
    auto feed = [&](std::size_t end) {
        status = reader.Feed(
            std::span<const uint8_t>(bytes).subspan(start, end - start), [&](const ResponseHeader&) { ++seen.headers; },
            [&](const ResponseHeader& h, std::span<const uint8_t> body) { seen.frames.push_back({h, {body.begin(), body.end()}}); });
        start = end;
    };
    for (auto cut : cuts) feed(cut);
    // The remainder always goes in as one more piece, which is empty when the last cut equals the
    // size.
    feed(bytes.size());
    return status;
}

// Each header takes 12 bytes: length, code and count. The frames are thus 20, 12 and 18 bytes
// long, 50 in all, and the empty one in the middle shows that a frame without a body does not hold
// up or swallow the next.
std::vector<uint8_t> Stream() {
    // A one-record list, an empty body, then a text record: three frames back to back.
    std::vector<uint8_t> body1;
    FakeGameServer::PutInt64(body1, 3);
    std::vector<uint8_t> body3;
    FakeGameServer::PutString(body3, "hi");
    auto stream = FakeGameServer::ResponseFrame(30140, 1, body1);
    auto empty = FakeGameServer::ResponseFrame(10012, 0, std::span<const uint8_t>{});
    auto text = FakeGameServer::ResponseFrame(100416, 0, body3);
    stream.insert(stream.end(), empty.begin(), empty.end());
    stream.insert(stream.end(), text.begin(), text.end());
    return stream;
}

void ExpectThreeFrames(const Seen& seen) {
    // The assertion guards the indexing below. It leaves only this helper, so the calling test
    // goes on after a failure.
    ASSERT_EQ(seen.frames.size(), 3u);
    EXPECT_EQ(seen.headers, 3);
    EXPECT_EQ(seen.frames[0].first.dataCode, 30140);
    EXPECT_EQ(seen.frames[0].first.dataCount, 1);
    EXPECT_EQ(seen.frames[0].second, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(seen.frames[1].first.dataCode, 10012);
    // dataSize covers the body alone, while the length on the wire also counts the 8 bytes of code
    // and count.
    EXPECT_EQ(seen.frames[1].first.dataSize, 0);
    EXPECT_TRUE(seen.frames[1].second.empty());
    EXPECT_EQ(seen.frames[2].first.dataCode, 100416);
    EXPECT_EQ(seen.frames[2].second, (std::vector<uint8_t>{0, 0, 0, 2, 'h', 'i'}));
}

TEST(ResponseFrameReaderTest, CutsFramesAtEverySplitOfTheStream) {
    const auto stream = Stream();
    // Both ends are included: cuts 0 and 50 deliver an empty read before or after the whole
    // stream, which must change nothing.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The reader keeps a partial frame between feeds, so every split starts with a new one.
        ResponseFrameReader reader(1024);
        Seen seen;
        EXPECT_EQ(FeedAll(reader, stream, {cut}, seen), ResponseFrameReader::Status::Ok);
        ExpectThreeFrames(seen);
    }
}

TEST(ResponseFrameReaderTest, AssemblesAStreamDeliveredByteByByte) {
    const auto stream = Stream();
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < stream.size(); ++i) cuts.push_back(i);
    ResponseFrameReader reader(1024);
    Seen seen;
    EXPECT_EQ(FeedAll(reader, stream, cuts, seen), ResponseFrameReader::Status::Ok);
    ExpectThreeFrames(seen);
}

TEST(ResponseFrameReaderTest, AHeaderInThreeReadsOfFourBytesIsHandledOnce) {
    const auto frame = FakeGameServer::ResponseFrame(20097, 0, std::span<const uint8_t>{});
    ResponseFrameReader reader(1024);
    Seen seen;
    // The frame is nothing but its header, so it must be delivered as soon as the twelfth byte
    // arrives; no later read would trigger it.
    FeedAll(reader, frame, {4, 8}, seen);
    ASSERT_EQ(seen.frames.size(), 1u);
    EXPECT_EQ(seen.frames[0].first.dataCode, 20097);
}

TEST(ResponseFrameReaderTest, BrokenLengthsStopTheStream) {
    struct Case {
        int32_t length;
        ResponseFrameReader::Status status;
    };
    // The length counts the code and the count, so 8 is the smallest valid value. With the cap of
    // 64 used below, 72 is the largest and 73 is refused. INT32_MIN is listed because taking 8
    // from it in 32 bits would overflow.
    const Case cases[] = {
        {7, ResponseFrameReader::Status::LengthBelowHeader},
        {0, ResponseFrameReader::Status::LengthBelowHeader},
        {-1, ResponseFrameReader::Status::LengthBelowHeader},
        {INT32_MIN, ResponseFrameReader::Status::LengthBelowHeader},
        {8 + 65, ResponseFrameReader::Status::BodyTooLarge},  // one byte above the cap
        {INT32_MAX, ResponseFrameReader::Status::BodyTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> bytes;
        FakeGameServer::PutInt32(bytes, c.length);
        FakeGameServer::PutInt32(bytes, 6);
        FakeGameServer::PutInt32(bytes, 0);
        // The padding exceeds the 65 bytes that the length 73 announces, so that case is refused
        // for its size and not left waiting for more data.
        bytes.resize(bytes.size() + 100, 0);
        ResponseFrameReader reader(64);
        Seen seen;
        EXPECT_EQ(FeedAll(reader, bytes, {}, seen), c.status);
        EXPECT_EQ(reader.BrokenLength(), c.length);
        EXPECT_TRUE(seen.frames.empty());
        // The length is judged before the header callback runs, so a broken frame is never
        // announced.
        EXPECT_EQ(seen.headers, 0);
        // It stays broken: later bytes are not taken for a new header.
        EXPECT_EQ(FeedAll(reader, Stream(), {}, seen), c.status);
        EXPECT_TRUE(seen.frames.empty());
    }
}

TEST(ResponseFrameReaderTest, ABodyOfExactlyTheCapIsAccepted) {
    const std::vector<uint8_t> body(64, 0xAB);
    ResponseFrameReader reader(64);
    Seen seen;
    // The cut at 20 splits the body as well: 8 of its 64 bytes come with the header and 56 in the
    // second read.
    EXPECT_EQ(FeedAll(reader, FakeGameServer::ResponseFrame(6, 0, body), {20}, seen), ResponseFrameReader::Status::Ok);
    ASSERT_EQ(seen.frames.size(), 1u);
    EXPECT_EQ(seen.frames[0].second, body);
}

}  // namespace
}  // namespace Kestrane::Network
