/*
 * Turns metadata and timed frames into the bytes of a replay file and appends them to a stdio
 * stream. The static encoders build complete byte blocks in memory, and Open and Write pass each
 * block to WriteAll, which writes and flushes it. A null file_ means nothing is open; a failed
 * write brings the writer back to that state and leaves the cause in error_. Write therefore needs
 * a successful Open before it.
 */
#include "wire/ReplayWriter.hpp"

#include <cerrno>
#include <cstring>

namespace Kestrane::Network {

namespace {

// High byte first: 0x0102 is appended as 01 02.
void Append16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void Append32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void Append64(std::vector<uint8_t>& out, uint64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

ReplayWriter::~ReplayWriter() { Close(); }

std::vector<uint8_t> ReplayWriter::EncodeHeader(const ReplayMetadata& metadata, std::string& error) {
    std::string text;
    for (const auto& [key, value] : metadata) {
        // A key cannot hold '=', so the first '=' of a line ends the key and a value may hold more
        // of them. Line feeds are refused in both because they end an entry.
        if (key.empty() || key.find_first_of("=\n") != std::string::npos) {
            error = "the replay metadata key \"" + key + "\" is empty or holds '=' or a line feed";
            return {};
        }
        if (value.find('\n') != std::string::npos) {
            error = "the replay metadata value of " + key + " holds a line feed";
            return {};
        }
        // The entry {"recorder", "yut play"} becomes "recorder=yut play\n", 18 bytes.
        text += key + "=" + value + "\n";
    }
    if (text.size() > ReplayFormat::kMaxMetadataSize) {
        error = "the replay metadata is " + std::to_string(text.size()) + " bytes, more than the format's " +
                std::to_string(ReplayFormat::kMaxMetadataSize);
        return {};
    }
    // Version and text size add six bytes even for empty metadata, so a good header is never empty
    // and Open can take an empty vector as failure.
    std::vector<uint8_t> out(ReplayFormat::kMagic.begin(), ReplayFormat::kMagic.end());
    Append16(out, ReplayFormat::kVersion);
    Append32(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Does not check the frame's size; Write does so before calling, which keeps the cast to 32 bits
// from losing anything there.
std::vector<uint8_t> ReplayWriter::EncodeRecord(uint64_t timeMicros, std::span<const uint8_t> frame) {
    std::vector<uint8_t> out;
    out.reserve(ReplayFormat::kRecordHeaderSize + frame.size());
    Append64(out, timeMicros);
    Append32(out, static_cast<uint32_t>(frame.size()));
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

bool ReplayWriter::Open(const std::string& path, const ReplayMetadata& metadata, std::string& error) {
    Close();
    path_ = path;
    error_.clear();
    records_ = 0;
    // Encoded before fopen, because "wb" truncates: metadata that is refused leaves an existing
    // file at this path as it was.
    const auto header = EncodeHeader(metadata, error);
    if (header.empty()) return false;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) {
        error = "cannot write the replay file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!WriteAll(header)) {
        error = error_;
        return false;
    }
    return true;
}

bool ReplayWriter::Write(uint64_t timeMicros, std::span<const uint8_t> frame) {
    if (file_ == nullptr) {
        // After a failed write file_ is null too, and error_ then keeps the original cause instead
        // of this general message.
        if (error_.empty()) error_ = "the replay file is not open";
        return false;
    }
    // Refused before any byte is written, so the file stays open and whole, and a later frame of a
    // valid size can still be appended.
    if (frame.size() < ReplayFormat::kMinFrameSize || frame.size() > ReplayFormat::kMaxFrameSize) {
        error_ = "a frame of " + std::to_string(frame.size()) + " bytes does not fit the replay format (" +
                 std::to_string(ReplayFormat::kMinFrameSize) + " to " + std::to_string(ReplayFormat::kMaxFrameSize) +
                 ")";
        return false;
    }
    if (!WriteAll(EncodeRecord(timeMicros, frame))) return false;
    ++records_;
    return true;
}

// Needs an open file_. A short write and a failed flush are treated alike, since buffered bytes
// may fail to reach the file at the flush.
bool ReplayWriter::WriteAll(std::span<const uint8_t> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        // The message is built before fclose, which may change errno.
        error_ = "writing the replay file " + path_ + " failed: " + std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void ReplayWriter::Close() {
    if (file_ == nullptr) return;
    // The stream is gone even when fclose reports failure, so file_ is cleared either way. An
    // earlier error is kept over the closing one.
    if (std::fclose(file_) != 0 && error_.empty())
        error_ = "closing the replay file " + path_ + " failed: " + std::strerror(errno);
    file_ = nullptr;
}

}  // namespace Kestrane::Network
