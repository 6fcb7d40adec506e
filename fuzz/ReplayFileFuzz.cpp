// Replay files as `yut replay` reads them: the header checked first, then one record at a time. A
// refusal or a damaged record is the reader doing its job; what must hold is that nothing past
// the format's limits is ever held, every record it gives is a whole frame in time order, and
// reading the file whole gives the same records as reading it one by one.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.hpp"
#include "wire/ReplayFile.hpp"
#include "wire/ReplayReader.hpp"

namespace {

using namespace Kestrane::Network;
using yut::fuzz::Require;

uint64_t ReadBig(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t width) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + i];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    auto open = ReplayReader::FromBytes(bytes, "fuzz.yutreplay");
    const auto whole = ReplayFile::Parse(bytes, "fuzz.yutreplay");
    if (!open.reader) {
        Require(!open.error.empty(), "a refused file has no error");
        Require(!whole.ok() && whole.error == open.error, "reading whole refuses the header differently");
        return 0;
    }
    ReplayReader& reader = *open.reader;
    std::size_t metadataBytes = 0;
    for (const auto& [key, value] : reader.metadata()) {
        Require(!key.empty() && key.find('=') == std::string::npos, "a metadata key is empty or holds '='");
        metadataBytes += key.size() + value.size() + 2;
    }
    Require(metadataBytes <= ReplayFormat::kMaxMetadataSize, "the metadata is over its limit");

    std::vector<ReplayRecord> records;
    ReplayRecord record;
    uint64_t previous = 0;
    while (reader.Next(record)) {
        Require(
            record.frame.size() >= ReplayFormat::kMinFrameSize && record.frame.size() <= ReplayFormat::kMaxFrameSize,
            "a record's frame is outside the format's sizes");
        Require(ReadBig(record.frame, 0, 4) + 4 == record.frame.size(), "a frame's length field disagrees with it");
        Require(record.timeMicros >= previous, "record times go backwards");
        previous = record.timeMicros;
        records.push_back(record);
    }
    Require(reader.Next(record) == false, "the reader gives records after its end");
    Require(reader.recordCount() == records.size(), "the reader miscounts its records");
    Require(reader.error().empty() || reader.warning().empty(), "a file is both damaged and cut short");
    if (!reader.error().empty()) {
        Require(!whole.ok() && whole.error == reader.error(), "reading whole misses the damage");
        return 0;
    }
    Require(whole.ok(), "reading whole refuses a file read record by record");
    Require(whole.file->warning == reader.warning(), "reading whole reports the end differently");
    Require(whole.file->records.size() == records.size(), "reading whole gives another number of records");
    for (std::size_t i = 0; i < records.size(); ++i) {
        Require(whole.file->records[i].timeMicros == records[i].timeMicros &&
                    whole.file->records[i].frame == records[i].frame,
                "reading whole gives another record");
    }
    return 0;
}
