#pragma once
// Cuts the byte stream of one connection into request frames: a big-endian length (code + body
// size), a big-endian code, then the body. A pure, incremental parser: feed it whatever the
// socket delivered, then take frames until it needs more. The length is checked against the
// limit before any body byte is buffered, so a hostile length never makes us allocate.
//
//   RequestParser parser(64 * 1024);
//   parser.Append(bytes);
//   RequestFrame frame;
//   while (parser.Next(frame) == ParseStatus::Complete) Handle(frame);
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace yut::server {

struct RequestFrame {
    int32_t code = 0;
    std::vector<uint8_t> body;
};

enum class ParseStatus { NeedMore, Complete, Bad };

class RequestParser {
public:
    static constexpr std::size_t HEADER_SIZE = 8;

    // maxFrameBytes bounds a whole frame, header included.
    explicit RequestParser(std::size_t maxFrameBytes);

    void Append(std::span<const uint8_t> bytes);
    // Bad is final: the stream cannot be resynchronised, the connection must go.
    ParseStatus Next(RequestFrame& frame);
    const std::string& Error() const { return error_; }

private:
    std::size_t maxFrameBytes_;
    std::vector<uint8_t> buffer_;
    std::size_t start_ = 0;  // First unread byte of buffer_.
    bool bad_ = false;
    std::string error_;
};

}  // namespace yut::server
