#pragma once
// Response frames from records: one record (an object payload) or a list of them (the header's
// count tells how many). Include only where frames are built: it pulls in the codec.
#include "network/wire/ByteConverter.hpp"
#include "network/wire/RequestFrame.hpp"
#include "server/net/Connection.hpp"

#include <memory>
#include <vector>

namespace yut::server {

template <class T>
Frame ObjectFrame(int32_t code, const T& record) {
    const auto body = Kestrane::Network::ByteConverter::ToByteArray(record);
    return std::make_shared<const std::vector<uint8_t>>(
        Kestrane::Network::BuildResponseFrame(code, body.empty() ? 0 : 1, body));
}

template <class T>
Frame ListFrame(int32_t code, const std::vector<T>& records) {
    const auto body = Kestrane::Network::ByteConverter::ListToByteArray(records);
    return std::make_shared<const std::vector<uint8_t>>(
        Kestrane::Network::BuildResponseFrame(code, static_cast<int32_t>(records.size()), body));
}

}  // namespace yut::server
