#pragma once
// The session link, a scene-object service (SessionManager::Instance()). The host has logged the
// user in already and hands over a session token with the game server's address; this connects the
// socket client, links the connection to the host's session by sending the token (338) and keeps
// the login record (10003) as Session. It re-links after every reconnection and whenever the server
// hands out a new token (100416), and ends the game when the server refuses the user (10012 ban,
// 20097 failed game start).
//
// States: Unlinked -> Connecting (SessionConnect) -> Linking (338 sent, 10003 awaited) -> Linked
// (Session set, OnSessionConnected raised once). A link that gets no answer in 30 s stays Linking.
//
// The token is a secret: it is never written to the log or put into an error text.
#include <memory>
#include <string>

#include "common/SingletonComponent.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"

namespace Kestrane::Network {

class IHostBridge;

class SessionManager : public Kestrane::Common::SingletonComponent<SessionManager>,
                       public IDataObserver<StringResponseData>,
                       public IDataObserver<EmptyResponseData>,
                       public IDataObserver<QuillmoorLoginData> {
public:
    engine::Event<> OnSessionConnected;
    std::shared_ptr<QuillmoorLoginData> Session;

    void SessionConnect(const std::string& sessionToken, const std::string& host, const std::string& port);
    void ReJoin();

    void OnMessageReceieved(int code, std::shared_ptr<StringResponseData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<EmptyResponseData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<QuillmoorLoginData> data) override;

    // Handlers of SocketManager::OnSocketConnected.
    void OnSessionServerConnected();
    void OnSessionReJoin();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LinkSession(std::string token);
    static IHostBridge* HostBridge();

    std::string host;
    std::string port;
    std::string sessionToken;
};

}  // namespace Kestrane::Network
