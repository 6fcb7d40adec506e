#pragma once
// Cuts the byte stream from the game server into response frames, whatever pieces the reads
// deliver: a 12-byte header (length, code, count; big-endian), then length - 8 body bytes. A
// header whose length is below 8, or whose body is above the size cap, is a broken stream: the
// reader stops there and the connection must be dropped.
//
//   ResponseFrameReader reader(maxBodySize);
//   auto status = reader.Feed(bytesJustRead,
//       [&](const ResponseHeader& header) { /* log it */ },
//       [&](const ResponseHeader& header, std::span<const uint8_t> body) { /* handle the frame */ });
//   if (status != ResponseFrameReader::Status::Ok) { /* drop the connection */ }
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "network/wire/ResponseHeader.hpp"

namespace Kestrane::Network {

class ResponseFrameReader {
public:
    enum class Status { Ok, LengthBelowHeader, BodyTooLarge };

    explicit ResponseFrameReader(std::size_t maxBodySize) : maxBodySize_(maxBodySize) {}

    // Feeds the bytes of one read. onHeader(header) runs once per complete header, onFrame(header,
    // body) once per complete frame, in stream order; an exception from either leaves the reader
    // in an undefined position (the caller ends the stream). After a status other than Ok the
    // reader keeps failing until Reset.
    template <class OnHeader, class OnFrame>
    Status Feed(std::span<const uint8_t> data, OnHeader&& onHeader, OnFrame&& onFrame);

    void Reset() {
        headerFill_ = 0;
        inBody_ = false;
        body_.clear();
        status_ = Status::Ok;
    }

    // The length field of the header that broke the stream.
    int32_t BrokenLength() const { return brokenLength_; }
    std::size_t MaxBodySize() const { return maxBodySize_; }

private:
    static int32_t ReadInt32(const uint8_t* p) {
        return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]});
    }

    // Validates the complete header in header_; false when the stream is broken.
    bool TakeHeader() {
        const int32_t length = ReadInt32(header_.data());
        current_ = ResponseHeader{length >= 8 ? length - 8 : -1, ReadInt32(header_.data() + 4), ReadInt32(header_.data() + 8)};
        if (length < 8) {
            brokenLength_ = length;
            status_ = Status::LengthBelowHeader;
            return false;
        }
        if (static_cast<std::size_t>(current_.dataSize) > maxBodySize_) {
            brokenLength_ = length;
            status_ = Status::BodyTooLarge;
            return false;
        }
        return true;
    }

    std::size_t maxBodySize_;
    std::array<uint8_t, ResponseHeader::Size> header_{};
    std::size_t headerFill_ = 0;
    bool inBody_ = false;
    ResponseHeader current_{};
    std::vector<uint8_t> body_;  // the body collected so far when it spans reads
    Status status_ = Status::Ok;
    int32_t brokenLength_ = 0;
};

template <class OnHeader, class OnFrame>
ResponseFrameReader::Status ResponseFrameReader::Feed(std::span<const uint8_t> data, OnHeader&& onHeader, OnFrame&& onFrame) {
    while (status_ == Status::Ok && !data.empty()) {
        if (!inBody_) {
            const std::size_t take = std::min(data.size(), header_.size() - headerFill_);
            std::memcpy(header_.data() + headerFill_, data.data(), take);
            headerFill_ += take;
            data = data.subspan(take);
            if (headerFill_ < header_.size()) break;
            headerFill_ = 0;
            if (!TakeHeader()) break;
            onHeader(current_);
            inBody_ = true;
            body_.clear();
        }
        const auto size = static_cast<std::size_t>(current_.dataSize);
        if (body_.empty() && data.size() >= size) {
            // The whole body is in this read: hand it over without copying.
            inBody_ = false;
            const ResponseHeader header = current_;
            auto body = data.first(size);
            data = data.subspan(size);
            onFrame(header, body);
            continue;
        }
        const std::size_t take = std::min(data.size(), size - body_.size());
        body_.insert(body_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take));
        data = data.subspan(take);
        if (body_.size() == size) {
            inBody_ = false;
            const ResponseHeader header = current_;
            std::vector<uint8_t> body = std::move(body_);
            body_.clear();
            onFrame(header, std::span<const uint8_t>(body));
        }
    }
    // An empty body completes with its header, even when the read ended right after it.
    if (status_ == Status::Ok && inBody_ && current_.dataSize == 0) {
        inBody_ = false;
        onFrame(current_, std::span<const uint8_t>{});
    }
    return status_;
}

}  // namespace Kestrane::Network
