#pragma once
// The codes of the board messages, as the numbers the board's logs name them by.
#include "wire/Codes.hpp"

namespace yut::board_codes {

using Kestrane::Network::QuillmoorResponseCode;

inline constexpr int kMoveUnit = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT);
inline constexpr int kGroupingUnit = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT);
inline constexpr int kCatchUnit = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT);
inline constexpr int kTeleportUnit = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT);

}  // namespace yut::board_codes
