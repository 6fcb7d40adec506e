#pragma once
// Response frames from records: one record (an object payload) or a list of them (the header's
// count tells how many). Include only where frames are built: it pulls in the codec.
//
// A frame is encoded into a buffer the thread keeps (no allocation once it has grown) and then
// copied once into its shared, exactly sized bytes, which every seat's connection writes.
#include "server/net/Connection.hpp"
#include "wire/BigEndian.hpp"
#include "wire/ByteConverter.hpp"

#include <memory>
#include <vector>

namespace yut::server {

namespace frame_detail {

constexpr std::size_t HEADER_SIZE = 12;

// The thread's encoding buffer, with room for the header in front.
inline std::vector<uint8_t>& Scratch() {
    thread_local std::vector<uint8_t> scratch;
    scratch.resize(HEADER_SIZE);
    return scratch;
}

inline Frame Finish(std::vector<uint8_t>& scratch, int32_t code, int32_t count) {
    const auto body = static_cast<int32_t>(scratch.size() - HEADER_SIZE);
    Kestrane::Network::BigEndian::WriteInt32(scratch.data(), body + 8);
    Kestrane::Network::BigEndian::WriteInt32(scratch.data() + 4, code);
    Kestrane::Network::BigEndian::WriteInt32(scratch.data() + 8, count);
    return std::make_shared<const std::vector<uint8_t>>(scratch.begin(), scratch.end());
}

}  // namespace frame_detail

template <class T>
Frame ObjectFrame(int32_t code, const T& record) {
    auto& scratch = frame_detail::Scratch();
    Kestrane::Network::ByteConverter::Append(scratch, record);
    return frame_detail::Finish(scratch, code, scratch.size() > frame_detail::HEADER_SIZE ? 1 : 0);
}

template <class T>
Frame ListFrame(int32_t code, const std::vector<T>& records) {
    auto& scratch = frame_detail::Scratch();
    for (const T& record : records) Kestrane::Network::ByteConverter::Append(scratch, record);
    return frame_detail::Finish(scratch, code, static_cast<int32_t>(records.size()));
}

}  // namespace yut::server
