#pragma once
// A host bridge for the message client's tests: records the calls it gets and, like the game's
// bridge, leaves the room (request 12) and disconnects on OnGameEnd.
#include <string>
#include <vector>

#include "engine/core/AttachedService.hpp"
#include "engine/core/Component.hpp"
#include "network/IHostBridge.hpp"
#include "network/SocketManager.hpp"

namespace support {

class FakeHostBridge : public engine::Component, public Kestrane::Network::IHostBridge {
public:
    std::vector<std::string> calls;

    // Found by the session manager as the runtime's host bridge, as the game's bridge is.
    void Awake() override { engine::AttachWhileAlive<Kestrane::Network::IHostBridge>(*this, *this); }

    void OnGameEnd() override {
        calls.push_back("OnGameEnd");
        if (auto* socket = Kestrane::Network::SocketManager::Instance()) {
            socket->Request(Kestrane::Network::KestraneRequestCode::REQUEST_CODE_EXITROOM);
            socket->Disconnect();
        }
    }
    void OnClose() override { calls.push_back("OnClose"); }
    void ClearSessionTokens() override { calls.push_back("ClearSessionTokens"); }
};

}  // namespace support
