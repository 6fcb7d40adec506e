#pragma once
// Who takes a seat when a room is formed: a linked user with its connection, or a bot.
#include "server/store/PlayerStore.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace yut::server {

class Connection;

struct SeatPlayer {
    int64_t userId = 0;  // Bots have negative ids, so they never match a user's id.
    std::string name;
    std::shared_ptr<Connection> connection;  // Null for a bot.
    // From the players store when the match starts (0 and no looks without one).
    int64_t rating = 0;
    PlayerLooks looks;

    bool IsBot() const { return userId <= 0; }
};

// Told by rooms about seats they no longer hold for a user. Called from the room's strand.
class RoomObserver {
public:
    virtual ~RoomObserver() = default;
    // The user's seat is no longer theirs (the resume window ran out): forget the binding.
    virtual void OnSeatReleased(int64_t roomId, int64_t userId) = 0;
    // A link came back for a seat that was released meanwhile (the window ran out while the link
    // was on its way): the user's new connection needs a new match instead.
    virtual void OnResumeRefused(int64_t roomId, int64_t userId) = 0;
    // The match is over and no seat is held any more: the room can go.
    virtual void OnRoomClosed(int64_t roomId) = 0;
};

}  // namespace yut::server
