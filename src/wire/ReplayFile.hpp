#pragma once
// A replay file read back whole (ReplayFormat.hpp, docs/replay-format.md): its metadata and its
// records in order; a player reads records as it plays them with ReplayReader. Reading checks everything before a byte
// is trusted: a file that does not start with a version-1 header is refused, and so is a record whose sizes or time
// make no sense; a last record cut short (the recording program died mid-write) is reported in `warning` and left out.
//
//   auto load = ReplayFile::Load("match.yutreplay");
//   if (!load.ok()) Fail(load.error);            // "match.yutreplay is not a replay file: ..."
//   if (!load.file->warning.empty()) Warn(load.file->warning);
//   for (const auto& record : load.file->records) Feed(record.frame);
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/ReplayFormat.hpp"

namespace Kestrane::Network {

struct ReplayFileLoad;

struct ReplayFile {
    ReplayMetadata metadata;
    std::vector<ReplayRecord> records;
    std::string warning;  // the cut-short last record, when there was one

    // The value of a metadata key, or `fallback`.
    std::string Meta(std::string_view key, std::string fallback = {}) const;

    // Reads the file at `path`; errors and warnings name it.
    static ReplayFileLoad Load(const std::string& path);
    // Reads file bytes; `name` stands for the file in errors and warnings.
    static ReplayFileLoad Parse(std::span<const uint8_t> bytes, const std::string& name);
};

struct ReplayFileLoad {
    std::optional<ReplayFile> file;
    std::string error;  // empty when file is set

    bool ok() const { return file.has_value(); }
};

}  // namespace Kestrane::Network
