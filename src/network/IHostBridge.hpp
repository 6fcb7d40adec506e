#pragma once
// What the message client asks of the host bridge. The game's host bridge (HostHandlingManager)
// implements it; the session link finds it among the live scene objects, so the message client
// does not depend on the game code above it.
namespace Kestrane::Network {

class IHostBridge {
public:
    virtual ~IHostBridge() = default;
    // Leave the room and drop the connection.
    virtual void OnGameEnd() = 0;
    // Ask the host to finish the activity.
    virtual void OnClose() = 0;
    // The stored session string has been used to connect: forget it (`sessionTokens` to none).
    virtual void ClearSessionTokens() = 0;
};

}  // namespace Kestrane::Network
