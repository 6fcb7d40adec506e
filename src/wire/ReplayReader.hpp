#pragma once
// A replay file read as it is played (ReplayFormat.hpp, docs/replay-format.md): the header is read
// and checked when the reader opens, each record only when it is asked for, so a file of any size
// (or no end, like /dev/zero) costs at most one record's bytes. Every size is checked before a byte
// is stored. A last record cut short (the recording program died mid-write) ends the records with
// `warning` set; a damaged one ends them with `error` set.
//
//   auto open = ReplayReader::Open("match.yutreplay");
//   if (!open.reader) Fail(open.error);          // "match.yutreplay is not a replay file: ..."
//   ReplayRecord record;
//   while (open.reader->Next(record)) Feed(record.frame);
//   if (!open.reader->error().empty()) Fail(open.reader->error());
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "wire/ReplayFormat.hpp"

namespace Kestrane::Network {

struct ReplayReaderOpen;

class ReplayReader {
public:
    // Fills `out` from the file's next bytes: how many it gave (fewer only at the end), or -1 when
    // reading failed, with `error` set.
    using Source = std::function<long(std::span<uint8_t> out, std::string& error)>;

    // Opens the file at `path` (a directory is refused) and reads its header; errors name it.
    static ReplayReaderOpen Open(const std::string& path);
    // Reads from `source`; `name` stands for the file in errors and warnings.
    static ReplayReaderOpen FromSource(Source source, const std::string& name);
    static ReplayReaderOpen FromBytes(std::span<const uint8_t> bytes, const std::string& name);

    const ReplayMetadata& metadata() const { return metadata_; }
    // The value of a metadata key, or `fallback`.
    std::string Meta(std::string_view key, std::string fallback = {}) const;

    // The next record into `record`; false at the end of the records (see warning and error).
    bool Next(ReplayRecord& record);
    std::size_t recordCount() const { return records_; }
    const std::string& warning() const { return warning_; }  // the cut-short last record
    const std::string& error() const { return error_; }      // a damaged record, or a failed read

private:
    ReplayReader(Source source, std::string name) : source_(std::move(source)), name_(std::move(name)) {}
    // The header's fault, or empty.
    std::string ReadHeader();
    // Reads exactly `out.size()` bytes unless the file ends or fails first; how many it read, or -1.
    long ReadUpTo(std::span<uint8_t> out);

    Source source_;
    std::string name_;
    ReplayMetadata metadata_;
    std::size_t offset_ = 0;  // bytes read so far
    std::size_t records_ = 0;
    uint64_t previousTime_ = 0;
    bool ended_ = false;
    std::string warning_;
    std::string error_;
};

struct ReplayReaderOpen {
    std::unique_ptr<ReplayReader> reader;
    std::string error;  // empty when reader is set
};

}  // namespace Kestrane::Network
