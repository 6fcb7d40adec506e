#pragma once
// The request codes the server tells apart, as the numbers the frames carry.
#include "wire/Codes.hpp"

#include <cstdint>

namespace yut::server::requests {

using Kestrane::Network::CodeValue;
using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::QuillmoorRequestCode;

inline constexpr int32_t LINK = CodeValue(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK);
inline constexpr int32_t HEARTBEAT = CodeValue(KestraneRequestCode::REQUEST_CODE_TELLTIME);
inline constexpr int32_t CHAT = CodeValue(KestraneRequestCode::REQUEST_CODE_CHAT);
inline constexpr int32_t EXIT_ROOM = CodeValue(KestraneRequestCode::REQUEST_CODE_EXITROOM);
inline constexpr int32_t ACTION = CodeValue(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION);

}  // namespace yut::server::requests
