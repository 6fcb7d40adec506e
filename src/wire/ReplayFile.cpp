/*
 * Collects a whole replay into memory by running a ReplayReader to its end, whether the bytes come
 * from a path or a buffer.
 */
#include "wire/ReplayFile.hpp"

#include "wire/ReplayReader.hpp"

namespace Kestrane::Network {

namespace {

ReplayFileLoad ReadAll(ReplayReaderOpen open) {
    if (!open.reader) return {std::nullopt, std::move(open.error)};
    ReplayReader& reader = *open.reader;
    ReplayFile file;
    file.metadata = reader.metadata();
    // Next sets the time and resizes the frame, so one record can be moved from and filled again.
    ReplayRecord record;
    while (reader.Next(record)) file.records.push_back(std::move(record));
    // An error drops the records already read; a warning keeps them.
    if (!reader.error().empty()) return {std::nullopt, reader.error()};
    file.warning = reader.warning();
    return {std::move(file), {}};
}

}  // namespace

std::string ReplayFile::Meta(std::string_view key, std::string fallback) const {
    for (const auto& [k, v] : metadata) {
        if (k == key) return v;
    }
    return fallback;
}

ReplayFileLoad ReplayFile::Load(const std::string& path) { return ReadAll(ReplayReader::Open(path)); }

ReplayFileLoad ReplayFile::Parse(std::span<const uint8_t> bytes, const std::string& name) {
    return ReadAll(ReplayReader::FromBytes(bytes, name));
}

}  // namespace Kestrane::Network
