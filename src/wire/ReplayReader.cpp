/*
 * Reads a replay front to back through a Source callback, so a file and a memory buffer share one
 * parser. FromSource checks the header before it hands out a reader, and each Next then takes one
 * record from where the last read stopped. ReadUpTo makes all the reads and advances the offset
 * that messages quote. Once Next has returned false the reader stays ended, and the warning and
 * error texts tell a cut-short record or a failure from a plain end.
 */
#include "wire/ReplayReader.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Kestrane::Network {

namespace {

// Big-endian, first byte highest: the bytes 1, 2 give 1 * 256 + 2 = 258. A size over 8 would shift
// the leading bytes out.
uint64_t ReadBig(const uint8_t* bytes, int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Empty text is valid and gives no entries. The first equals sign splits a line, so "a=b=c" has
// the key "a" and the value "b=c"; an empty key is refused, an empty value is not. Repeated keys
// are all kept, in file order.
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

ReplayReaderOpen Refuse(std::string error) { return {nullptr, std::move(error)}; }

}  // namespace

ReplayReaderOpen ReplayReader::Open(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Refuse("cannot read the replay file " + path + ": " + std::strerror(errno));
    // On Linux fopen can open a directory for reading and only the read fails, so this check gives
    // the clearer message.
    if (S_ISDIR(info.st_mode)) return Refuse(path + " is a directory, not a replay file");
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (raw == nullptr) return Refuse("cannot read the replay file " + path + ": " + std::strerror(errno));
    // Source is a std::function, which needs a copyable callable, so the handle is shared; the
    // file closes when the last copy goes.
    std::shared_ptr<std::FILE> file(raw, &std::fclose);
    return FromSource(
        [file, path](std::span<uint8_t> out, std::string& error) -> long {
            const std::size_t n = std::fread(out.data(), 1, out.size(), file.get());
            // A short count alone is the end of the file; only the stream's error flag makes it a
            // failure.
            if (n < out.size() && std::ferror(file.get())) {
                error = "reading the replay file " + path + " failed: " + std::strerror(errno);
                return -1;
            }
            return static_cast<long>(n);
        },
        path);
}

ReplayReaderOpen ReplayReader::FromBytes(std::span<const uint8_t> bytes, const std::string& name) {
    // The lambda's own span is the read position and shrinks with each call. It does not copy the
    // bytes, so the caller's buffer must outlive the reader.
    return FromSource(
        [bytes](std::span<uint8_t> out, std::string&) mutable -> long {
            const std::size_t n = std::min(out.size(), bytes.size());
            std::copy_n(bytes.begin(), n, out.begin());
            bytes = bytes.subspan(n);
            return static_cast<long>(n);
        },
        name);
}

ReplayReaderOpen ReplayReader::FromSource(Source source, const std::string& name) {
    // The constructor is private, out of reach of make_unique.
    std::unique_ptr<ReplayReader> reader(new ReplayReader(std::move(source), name));
    std::string fault = reader->ReadHeader();
    if (!fault.empty()) return Refuse(std::move(fault));
    return {std::move(reader), {}};
}

std::string ReplayReader::Meta(std::string_view key, std::string fallback) const {
    // The first entry wins when a key is repeated.
    for (const auto& [k, v] : metadata_) {
        if (k == key) return v;
    }
    return fallback;
}

// Asks again after a partial read, until the buffer is full or the source gives 0. A failure
// returns -1 without counting the bytes already read in this call.
long ReplayReader::ReadUpTo(std::span<uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
        const long n = source_(out.subspan(got), error_);
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    offset_ += got;
    return static_cast<long>(got);
}

std::string ReplayReader::ReadHeader() {
    using namespace ReplayFormat;
    const std::string notReplay = name_ + " is not a replay file: ";
    std::array<uint8_t, kFixedHeaderSize> fixed{};
    const long got = ReadUpTo(fixed);
    // FromSource takes an empty text for success, so a source that returns -1 must also set its
    // error.
    if (got < 0) return error_;
    const auto have = static_cast<std::size_t>(got);
    // Tested before the header's length, so a short file of another kind is told it has the wrong
    // start, while 10 bytes that begin with the magic are reported as cut short.
    if (have < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), fixed.begin())) {
        return notReplay + "it does not start with \"YUTREPLY\"";
    }
    if (have < kFixedHeaderSize) return notReplay + "its header is cut short";
    const auto version = static_cast<uint16_t>(ReadBig(fixed.data() + 8, 2));
    if (version != kVersion) {
        return name_ + " is a version " + std::to_string(version) + " replay file; this program reads version " +
               std::to_string(kVersion);
    }
    const auto metadataSize = ReadBig(fixed.data() + 10, 4);
    // Checked before the string is allocated, since the field could ask for up to 4 GiB.
    if (metadataSize > kMaxMetadataSize) {
        return notReplay + "its metadata size " + std::to_string(metadataSize) + " is over the format's limit of " +
               std::to_string(kMaxMetadataSize) + " bytes";
    }
    std::string text(metadataSize, '\0');
    const long metadataGot = ReadUpTo(std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()));
    if (metadataGot < 0) return error_;
    if (static_cast<std::size_t>(metadataGot) < metadataSize) return notReplay + "its header is cut short";
    if (!ParseMetadata(text, metadata_)) return notReplay + "its metadata is not \"key=value\" lines";
    return {};
}

bool ReplayReader::Next(ReplayRecord& record) {
    using namespace ReplayFormat;
    if (ended_) return false;
    // Set first so that every early return below is final: after damage or a short read the
    // position no longer marks the start of a record.
    ended_ = true;  // until a whole record is read
    // Taken before the read moves the offset. With 20 bytes of metadata the first record starts at
    // byte 14 + 20 = 34.
    const std::size_t start = offset_;
    const auto where = "record " + std::to_string(records_ + 1) + " (at byte " + std::to_string(start) + ")";
    std::array<uint8_t, kRecordHeaderSize> head{};
    const long got = ReadUpTo(head);
    if (got < 0) return false;
    if (got == 0) return false;  // the end, between records
    if (static_cast<std::size_t>(got) < kRecordHeaderSize) {
        warning_ = name_ + ": the last " + where + " is cut short (" + std::to_string(got) + " of its " +
                   std::to_string(kRecordHeaderSize) + " header bytes); it is ignored";
        return false;
    }
    const uint64_t time = ReadBig(head.data(), 8);
    const uint64_t size = ReadBig(head.data() + 8, 4);
    // Has to come before the resize below, which allocates whatever size it is given.
    if (size < kMinFrameSize || size > kMaxFrameSize) {
        error_ = name_ + ": " + where + " is damaged: its frame size " + std::to_string(size) + " is not between " +
                 std::to_string(kMinFrameSize) + " and " + std::to_string(kMaxFrameSize);
        return false;
    }
    // Equal times pass, so frames received in the same microsecond are kept.
    if (time < previousTime_) {
        error_ = name_ + ": " + where + " is damaged: its time " + std::to_string(time) +
                 " us is before the previous record's " + std::to_string(previousTime_) + " us";
        return false;
    }
    // The caller's record is overwritten before the last checks, so its contents count only when
    // Next returns true.
    record.timeMicros = time;
    record.frame.resize(size);
    const long frameGot = ReadUpTo(record.frame);
    if (frameGot < 0) return false;
    if (static_cast<std::size_t>(frameGot) < size) {
        warning_ = name_ + ": the last " + where + " is cut short (" + std::to_string(frameGot) + " of its " +
                   std::to_string(size) + " frame bytes); it is ignored";
        return false;
    }
    // The frame's own length field counts the bytes after it.
    const uint64_t length = ReadBig(record.frame.data(), 4);
    // The sum is done in 64 bits, so a length near the 32-bit maximum cannot wrap round to a
    // match. A 100-byte frame must carry the length 96.
    if (length + 4 != size) {
        error_ = name_ + ": " + where + " is damaged: its frame says " + std::to_string(length + 4) +
                 " bytes, the record " + std::to_string(size);
        return false;
    }
    // Reached only by a record that passed every check, so recordCount leaves out a cut-short or
    // damaged one.
    previousTime_ = time;
    ++records_;
    ended_ = false;
    return true;
}

}  // namespace Kestrane::Network
