#pragma once
// The room's messages as wire frames: the room record each seat gets on entry (10001), chat (6),
// and one frame per game event (30102, 30138, 30140–30148).
#include "server/net/Connection.hpp"
#include "server/room/SeatPlayer.hpp"
#include "server/rules/GameEvent.hpp"

#include <array>
#include <optional>
#include <string>

namespace yut::server {

Frame RoomEnterFrame(int64_t roomId, int mySeat, const std::array<SeatPlayer, SEATS>& seats);
Frame ChatFrame(int64_t chatId, int speakerSeat, const std::string& speaker, const std::string& text, int64_t timeMs);
// None for events that have no message (forfeited results).
std::optional<Frame> EventFrame(const GameEvent& event);

}  // namespace yut::server
