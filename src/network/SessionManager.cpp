/*
 * Connects the socket client to the game server and binds that connection to a session by sending
 * the session token. SessionConnect stores the address and token, and a one-shot handler starts
 * LinkSession once the socket reports a connection. ReJoin and a new token from the server work
 * from the stored values instead and send the link request without awaiting it. Their login record
 * comes back through the observer overload, which replaces Session.
 */
#include "network/SessionManager.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/IHostBridge.hpp"
#include "network/SocketManager.hpp"

namespace Kestrane::Network {

namespace {
constexpr auto SessionLink = QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK;
constexpr auto LinkToken = QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN;
constexpr auto GameStartFail = QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL;
constexpr auto Ban = KestraneResponseCode::RESPONSE_CODE_COMMON_BAN;
constexpr auto LoginSuccess = KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS;
}  // namespace

// The registrations end with this object (or at the next scene unload, whichever comes first).
void SessionManager::Start() {
    Observe(DataNotificationManager<StringResponseData>::GetInstance(), LinkToken, this).AddTo(*this);
    auto& empties = DataNotificationManager<EmptyResponseData>::GetInstance();
    // Both codes reach the same overload, which treats them alike: either one ends the game.
    Observe(empties, GameStartFail, this).AddTo(*this);
    Observe(empties, Ban, this).AddTo(*this);
    // The login record is also taken where it is delivered, so the messages that follow it in the
    // same read already see the session; the awaiting link routine resumes only later in the frame.
    Observe(DataNotificationManager<QuillmoorLoginData>::GetInstance(), LoginSuccess, this).AddTo(*this);
}

void SessionManager::OnDestroy() {
    Kestrane::Common::SingletonComponent<SessionManager>::OnDestroy();
    // Walks the live sockets instead of asking Instance(), which would log a warning when the
    // socket is already gone. A handler left registered would be called on a destroyed object.
    for (auto* socket : engine::FindObjectsOfType<SocketManager>()) {
        socket->OnSocketConnected.Remove(this, &SessionManager::OnSessionServerConnected);
        socket->OnSocketConnected.Remove(this, &SessionManager::OnSessionReJoin);
    }
}

// The host bridge is the live component that implements IHostBridge (the game's HostHandlingManager).
IHostBridge* SessionManager::HostBridge() {
    // The host bridge announces itself as its runtime's IHostBridge while it lives.
    if (auto* bridge = engine::FindService<IHostBridge>()) return bridge;
    engine::Log::Warning("[Singleton] HostHandlingManager is null");
    return nullptr;
}

void SessionManager::SessionConnect(const std::string& token, const std::string& serverHost,
                                    const std::string& serverPort) {
    // Stored before the socket lookup, because the connected handlers and ReJoin read these
    // members later.
    port = serverPort;
    sessionToken = token;
    host = serverHost;
    auto* socket = SocketManager::Instance();
    if (socket == nullptr) return;
    // Registered before Connect, so that the connection cannot complete unnoticed.
    socket->OnSocketConnected.Add(this, &SessionManager::OnSessionServerConnected);
    socket->Connect(host, port);
    if (auto* bridge = HostBridge()) bridge->ClearSessionTokens();
}

void SessionManager::OnSessionServerConnected() {
    if (auto* socket = SocketManager::Instance())
        socket->OnSocketConnected.Remove(this, &SessionManager::OnSessionServerConnected);
    // The handler has just removed itself, so a later reconnection does not start this routine
    // again.
    StartCoroutine(LinkSession(sessionToken));
}

// The token is taken by value: the routine keeps its own copy across the wait, even if
// sessionToken is replaced meanwhile.
engine::Routine SessionManager::LinkSession(std::string token) {
    auto* socket = SocketManager::Instance();
    if (socket == nullptr) co_return;
    auto answer = socket->RequestWithDataAsync<QuillmoorLoginData>(SessionLink, token, {CodeValue(LoginSuccess)});
    std::shared_ptr<QuillmoorLoginData> login;
    try {
        login = co_await answer;
    } catch (const std::exception& e) {
        // A failed wait ends the routine here, with Session unchanged and OnSessionConnected not
        // raised.
        engine::Log::Error("The session link failed: {}", e.what());
        co_return;
    }
    // Set before the event, so that its handlers can already read Session.
    Session = std::move(login);
    OnSessionConnected.Invoke();
}

void SessionManager::OnMessageReceieved(int code, std::shared_ptr<StringResponseData> data) {
    if (code != CodeValue(LinkToken) || data == nullptr) return;
    // Kept as well as sent, so that a later ReJoin links with the newest token.
    sessionToken = data->context;
    if (auto* socket = SocketManager::Instance()) socket->Request(SessionLink, std::vector<std::string>{sessionToken});
}

void SessionManager::OnMessageReceieved(int code, std::shared_ptr<EmptyResponseData> /*data*/) {
    if (code != CodeValue(GameStartFail) && code != CodeValue(Ban)) return;
    if (auto* bridge = HostBridge()) {
        bridge->OnGameEnd();
        bridge->OnClose();
    }
}

// Raises no event, so a re-link refreshes Session without announcing the session again.
void SessionManager::OnMessageReceieved(int code, std::shared_ptr<QuillmoorLoginData> data) {
    if (code != CodeValue(LoginSuccess) || data == nullptr) return;
    Session = std::move(data);
}

void SessionManager::ReJoin() {
    auto* socket = SocketManager::Instance();
    if (socket == nullptr) return;
    // Removing first keeps repeated ReJoin calls from stacking up handlers, each of which would
    // send its own link request.
    socket->OnSocketConnected.Remove(this, &SessionManager::OnSessionReJoin);
    socket->OnSocketConnected.Add(this, &SessionManager::OnSessionReJoin);
    socket->Connect(host, port);
}

void SessionManager::OnSessionReJoin() {
    auto* socket = SocketManager::Instance();
    if (socket == nullptr) return;
    socket->OnSocketConnected.Remove(this, &SessionManager::OnSessionReJoin);
    socket->Request(SessionLink, std::vector<std::string>{sessionToken});
}

}  // namespace Kestrane::Network

YUT_COMPONENT(Kestrane::Network::SessionManager);
