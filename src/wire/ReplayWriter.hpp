#pragma once
// Writes a replay file (ReplayFormat.hpp): the header on Open, then one record per frame, each
// flushed at once, so that a program that dies mid-match leaves every frame but possibly the last
// on disk (a reader reports a cut-short last record and ignores it). Not thread-safe: one writer
// is used by one thread at a time.
//
//   ReplayWriter writer;
//   std::string error;
//   if (!writer.Open("match.yutreplay", {{"recorder", "yut play"}}, error)) Fail(error);
//   writer.Write(elapsedMicros, frameBytes);
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "wire/ReplayFormat.hpp"

namespace Kestrane::Network {

class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates (or replaces) the file and writes the header. False with `error` naming the file
    // when it cannot be written or the metadata cannot be stored (a key holding '=' or a line
    // feed, a value holding a line feed, more than 64 KiB).
    bool Open(const std::string& path, const ReplayMetadata& metadata, std::string& error);
    // Appends one record. A frame outside the format's sizes is refused; a failed write closes the
    // file. False with Error() set on failure.
    bool Write(uint64_t timeMicros, std::span<const uint8_t> frame);
    void Close();

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }
    std::size_t RecordCount() const { return records_; }

    // The header bytes for this metadata, or an empty vector with `error` set.
    static std::vector<uint8_t> EncodeHeader(const ReplayMetadata& metadata, std::string& error);
    static std::vector<uint8_t> EncodeRecord(uint64_t timeMicros, std::span<const uint8_t> frame);

private:
    bool WriteAll(std::span<const uint8_t> bytes);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    std::size_t records_ = 0;
};

}  // namespace Kestrane::Network
