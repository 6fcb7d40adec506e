// Replay files: what the writer writes reads back the same, a cut-short last record (a recorder
// that died mid-write) is reported and left out, and anything else that is not a sound version-1
// file is refused with an error naming the file.
#include "wire/ReplayFile.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "wire/ReplayWriter.hpp"

namespace Kestrane::Network {
namespace {

// A response frame laid out by hand: length (8 + body), code, count, body.
std::vector<uint8_t> Frame(int32_t code, std::vector<uint8_t> body) {
    // The length field does not count its own four bytes: a body of 4 bytes gives length 12 and a
    // frame of 16. The count stays 1 even for an empty body.
    std::vector<uint8_t> out(12 + body.size());
    BigEndian::WriteInt32(out.data(), static_cast<int32_t>(body.size() + 8));
    BigEndian::WriteInt32(out.data() + 4, code);
    BigEndian::WriteInt32(out.data() + 8, 1);
    std::copy(body.begin(), body.end(), out.begin() + 12);
    return out;
}

// Overwrites eight bytes in place, most significant first; the vector must already reach to at +
// 8. 1499 ends in the bytes 05 DB.
void Put64(std::vector<uint8_t>& bytes, std::size_t at, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (56 - 8 * i));
}

// A replay file in memory together with what parsing it should give. recordOffsets[i] is the
// position in bytes where record i begins, which lets the tests damage or cut a chosen record.
struct Sample {
    std::vector<uint8_t> bytes;
    std::vector<ReplayRecord> records;
    std::vector<std::size_t> recordOffsets;
};

// A header with metadata, then three records: an empty body, a small one, a larger one.
Sample MakeSample() {
    Sample sample;
    std::string error;
    sample.bytes = ReplayWriter::EncodeHeader({{"recorder", "yut play"}, {"language", "ko"}}, error);
    // The frames take 12, 16 and 312 bytes. The last two records share the time 1500 on purpose:
    // equal times are valid, and going back is the error.
    sample.records = {
        {0, Frame(10003, {})}, {1500, Frame(30102, {1, 2, 3, 4})}, {1500, Frame(30140, std::vector<uint8_t>(300, 7))}};
    for (const auto& record : sample.records) {
        // Taken before the record is appended, so it marks the record's first byte and, for the
        // first record, also the end of the header.
        sample.recordOffsets.push_back(sample.bytes.size());
        const auto encoded = ReplayWriter::EncodeRecord(record.timeMicros, record.frame);
        sample.bytes.insert(sample.bytes.end(), encoded.begin(), encoded.end());
    }
    return sample;
}

void ExpectRecords(const std::vector<ReplayRecord>& actual, const std::vector<ReplayRecord>& expected,
                   std::size_t count) {
    // count is separate from expected because a cut file yields fewer records than the sample. The
    // ASSERT leaves this helper on a mismatch, before the loop could index past the end of actual.
    ASSERT_EQ(actual.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(actual[i].timeMicros, expected[i].timeMicros) << i;
        EXPECT_EQ(actual[i].frame, expected[i].frame) << i;
    }
}

TEST(ReplayFileTest, WhatTheWriterWritesReadsBackRecordForRecord) {
    const std::string path = ::testing::TempDir() + "replay-file-test.yutreplay";
    const auto sample = MakeSample();
    {
        // The writer lives in its own block, so it is destroyed before the file is opened for
        // reading. There is no call to Close, so the test relies on the destructor to finish the
        // file.
        ReplayWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path, {{"recorder", "yut play"}, {"language", "ko"}}, error)) << error;
        for (const auto& record : sample.records)
            ASSERT_TRUE(writer.Write(record.timeMicros, record.frame)) << writer.Error();
        EXPECT_EQ(writer.RecordCount(), 3u);
    }
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators deliver the raw bytes, whereas formatted reading would skip those
    // that look like white space.
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(onDisk, sample.bytes) << "the writer writes the documented layout";

    const auto load = ReplayFile::Load(path);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.file->Meta("recorder"), "yut play");
    EXPECT_EQ(load.file->Meta("language"), "ko");
    EXPECT_EQ(load.file->Meta("absent", "fallback"), "fallback");
    EXPECT_TRUE(load.file->warning.empty());
    ExpectRecords(load.file->records, sample.records, 3);
    std::remove(path.c_str());
}

TEST(ReplayFileTest, ALastRecordCutShortAnywhereIsReportedAndLeftOut) {
    const auto sample = MakeSample();
    const std::size_t last = sample.recordOffsets[2];
    // Tries each length from one byte of the third record to one byte short of its end. The record
    // is 12 + 312 = 324 bytes, so 1 to 323 of them remain. The two records before it must survive
    // in each case.
    for (std::size_t cut = last + 1; cut < sample.bytes.size(); ++cut) {
        SCOPED_TRACE("file cut to " + std::to_string(cut) + " bytes");
        const auto load = ReplayFile::Parse(std::span(sample.bytes).first(cut), "cut.yutreplay");
        ASSERT_TRUE(load.ok()) << load.error;
        ExpectRecords(load.file->records, sample.records, 2);
        EXPECT_NE(load.file->warning.find("cut.yutreplay: the last record 3 (at byte " + std::to_string(last) +
                                          ") is cut short"),
                  std::string::npos)
            << load.file->warning;
        // A record starts with 12 bytes of its own, an 8-byte time and a 4-byte frame size. With
        // exactly 12 left that part is complete, and the frame is what is missing.
        EXPECT_NE(load.file->warning.find(cut - last < 12 ? "header bytes" : "frame bytes"), std::string::npos)
            << load.file->warning;
    }
    const auto atBoundary = ReplayFile::Parse(std::span(sample.bytes).first(last), "cut.yutreplay");
    ASSERT_TRUE(atBoundary.ok());
    EXPECT_TRUE(atBoundary.file->warning.empty()) << "a file that ends between records is whole";
    ExpectRecords(atBoundary.file->records, sample.records, 2);
}

TEST(ReplayFileTest, RefusesWhatIsNotASoundVersionOneFileNamingIt) {
    const auto sample = MakeSample();
    const std::size_t headerEnd = sample.recordOffsets[0];
    const std::size_t second = sample.recordOffsets[1];
    // 14 fixed bytes hold the 8-byte magic, a 2-byte version and a 4-byte metadata size. The
    // metadata is "recorder=yut play" and "language=ko" with a line feed after each, 18 + 12 = 30
    // bytes. The offsets used in the cases below depend on this.
    ASSERT_EQ(headerEnd, 14u + 30u);
    struct Case {
        const char* name;
        // Edits a copy of the sound file in place, and may also shorten it.
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string error;
    };
    // The numbers are offsets into the layout. Byte 14 + 8 is the "=" after "recorder", so a line
    // feed there leaves a line without one. In the second record, bytes 8 to 11 are the frame
    // size: 5 in the lowest is less than a frame's 12-byte header, and 0x10 in the highest makes
    // it huge. Raising the lowest byte of the frame's own length from 12 to 13 makes it claim 13 +
    // 4 = 17 bytes, against the 16 recorded.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "is not a replay file: it does not start with \"YUTREPLY\""},
        {"other magic", [](auto& b) { b[3] = 'X'; }, "it does not start with \"YUTREPLY\""},
        {"header cut in the version", [](auto& b) { b.resize(9); }, "its header is cut short"},
        {"version 2", [](auto& b) { b[9] = 2; }, "is a version 2 replay file; this program reads version 1"},
        {"metadata over the limit", [](auto& b) { b[10] = 0x7F; }, "over the format's limit"},
        {"metadata cut short", [headerEnd](auto& b) { b.resize(headerEnd - 1); }, "its header is cut short"},
        {"metadata not key=value", [](auto& b) { b[14 + 8] = '\n'; }, "its metadata is not \"key=value\" lines"},
        {"frame size below a header", [second](auto& b) { b[second + 11] = 5; },
         "is damaged: its frame size 5 is not between 12 and"},
        {"frame size over the limit", [second](auto& b) { b[second + 8] = 0x10; }, "is damaged: its frame size"},
        {"frame length disagrees", [second](auto& b) { b[second + 12 + 3] += 1; },
         "is damaged: its frame says 17 bytes, the record 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one damage does not hide behind another.
        auto bytes = sample.bytes;
        c.damage(bytes);
        const auto load = ReplayFile::Parse(bytes, "bad.yutreplay");
        ASSERT_FALSE(load.ok());
        // rfind with position 0 can match at the start only, so the message has to begin with the
        // file name.
        EXPECT_EQ(load.error.rfind("bad.yutreplay", 0), 0u) << load.error;
        EXPECT_NE(load.error.find(c.error), std::string::npos) << load.error;
    }

    auto backwards = sample.bytes;
    // One microsecond earlier than record 2 is the smallest step back, and it leaves the rest of
    // the file sound.
    Put64(backwards, sample.recordOffsets[2], 1499);
    const auto load = ReplayFile::Parse(backwards, "bad.yutreplay");
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error, "bad.yutreplay: record 3 (at byte " + std::to_string(sample.recordOffsets[2]) +
                              ") is damaged: its time 1499 us is before the previous record's 1500 us");
}

TEST(ReplayFileTest, TheWriterRefusesWhatTheFormatCannotHold) {
    std::string error;
    // The line would be "a=b=x", which cannot be told from key "a" with value "b=x". An empty
    // result is how EncodeHeader reports failure.
    EXPECT_TRUE(ReplayWriter::EncodeHeader({{"a=b", "x"}}, error).empty());
    EXPECT_NE(error.find("a=b"), std::string::npos) << error;
    // A line feed ends a metadata line, so the rest of this value would be taken for a line of its
    // own.
    EXPECT_TRUE(ReplayWriter::EncodeHeader({{"key", "two\nlines"}}, error).empty());
    EXPECT_NE(error.find("line feed"), std::string::npos) << error;

    ReplayWriter writer;
    // Open does not create folders. The same writer is opened again below, so a failed Open must
    // leave it usable.
    EXPECT_FALSE(writer.Open(::testing::TempDir() + "no-such-folder/x.yutreplay", {}, error));
    EXPECT_NE(error.find("no-such-folder/x.yutreplay"), std::string::npos) << error;

    const std::string path = ::testing::TempDir() + "replay-writer-test.yutreplay";
    ASSERT_TRUE(writer.Open(path, {}, error)) << error;
    // One byte less than a frame's header. The refusal must neither count as a record nor leave
    // bytes behind, which loading the file afterwards confirms: it is whole and has no records.
    const std::vector<uint8_t> tooShort(11, 0);
    EXPECT_FALSE(writer.Write(0, tooShort));
    EXPECT_NE(writer.Error().find("11 bytes"), std::string::npos) << writer.Error();
    EXPECT_EQ(writer.RecordCount(), 0u);
    writer.Close();
    const auto load = ReplayFile::Load(path);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_TRUE(load.file->records.empty());
    std::remove(path.c_str());
}

}  // namespace
}  // namespace Kestrane::Network
