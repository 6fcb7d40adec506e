#include "wire/ReplayFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Kestrane::Network {

namespace {

uint64_t ReadBig(const uint8_t* bytes, int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | bytes[i];
    return value;
}

ReplayFileLoad Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

bool ParseMetadata(std::string_view text, ReplayMetadata& out) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return false;  // every entry ends with a line feed
        const auto line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) return false;
        out.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return true;
}

}  // namespace

std::string ReplayFile::Meta(std::string_view key, std::string fallback) const {
    for (const auto& [k, v] : metadata) {
        if (k == key) return v;
    }
    return fallback;
}

ReplayFileLoad ReplayFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse("cannot read the replay file " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Refuse("reading the replay file " + path + " failed: " + std::strerror(errno));
    return Parse(bytes, path);
}

ReplayFileLoad ReplayFile::Parse(std::span<const uint8_t> bytes, const std::string& name) {
    using namespace ReplayFormat;
    const std::string notReplay = name + " is not a replay file: ";
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        return Refuse(notReplay + "it does not start with \"YUTREPLY\"");
    }
    if (bytes.size() < kFixedHeaderSize) return Refuse(notReplay + "its header is cut short");
    const auto version = static_cast<uint16_t>(ReadBig(bytes.data() + 8, 2));
    if (version != kVersion) {
        return Refuse(name + " is a version " + std::to_string(version) + " replay file; this program reads version " +
                      std::to_string(kVersion));
    }
    const auto metadataSize = ReadBig(bytes.data() + 10, 4);
    if (metadataSize > kMaxMetadataSize) {
        return Refuse(notReplay + "its metadata size " + std::to_string(metadataSize) +
                      " is over the format's limit of " + std::to_string(kMaxMetadataSize) + " bytes");
    }
    if (bytes.size() < kFixedHeaderSize + metadataSize) return Refuse(notReplay + "its header is cut short");

    ReplayFile file;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data() + kFixedHeaderSize), metadataSize);
    if (!ParseMetadata(text, file.metadata)) return Refuse(notReplay + "its metadata is not \"key=value\" lines");

    std::size_t offset = kFixedHeaderSize + metadataSize;
    uint64_t previousTime = 0;
    while (offset < bytes.size()) {
        const std::size_t number = file.records.size() + 1;
        const auto where = "record " + std::to_string(number) + " (at byte " + std::to_string(offset) + ")";
        const std::size_t left = bytes.size() - offset;
        if (left < kRecordHeaderSize) {
            file.warning = name + ": the last " + where + " is cut short (" + std::to_string(left) + " of its " +
                           std::to_string(kRecordHeaderSize) + " header bytes); it is ignored";
            break;
        }
        const uint64_t time = ReadBig(bytes.data() + offset, 8);
        const uint64_t size = ReadBig(bytes.data() + offset + 8, 4);
        if (size < kMinFrameSize || size > kMaxFrameSize) {
            return Refuse(name + ": " + where + " is damaged: its frame size " + std::to_string(size) +
                          " is not between " + std::to_string(kMinFrameSize) + " and " + std::to_string(kMaxFrameSize));
        }
        if (time < previousTime) {
            return Refuse(name + ": " + where + " is damaged: its time " + std::to_string(time) +
                          " us is before the previous record's " + std::to_string(previousTime) + " us");
        }
        if (left - kRecordHeaderSize < size) {
            file.warning = name + ": the last " + where + " is cut short (" + std::to_string(left - kRecordHeaderSize) +
                           " of its " + std::to_string(size) + " frame bytes); it is ignored";
            break;
        }
        const uint8_t* frame = bytes.data() + offset + kRecordHeaderSize;
        // The frame's own length field counts the bytes after it.
        const uint64_t length = ReadBig(frame, 4);
        if (length + 4 != size) {
            return Refuse(name + ": " + where + " is damaged: its frame says " + std::to_string(length + 4) +
                          " bytes, the record " + std::to_string(size));
        }
        file.records.push_back({time, std::vector<uint8_t>(frame, frame + size)});
        previousTime = time;
        offset += kRecordHeaderSize + size;
    }
    return {std::move(file), {}};
}

}  // namespace Kestrane::Network
