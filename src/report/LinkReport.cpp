#include "report/LinkReport.hpp"

#include <fmt/format.h>

#include "base/text/PrintableText.hpp"
#include "engine/core/Time.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SocketManager.hpp"

namespace yut {

namespace {
using Kestrane::Network::CodeValue;
using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorLoginData;
using Kestrane::Network::QuillmoorResponseCode;
using Kestrane::Network::SocketManager;

const int LOGIN = CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS);
const int ROOM_ENTER = CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int GAME_END = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);
const int BANNED = CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_BAN);
const int NO_GAME = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL);
}  // namespace

void LinkReport::Start() {
    registered_ = true;
    Observe(DataNotificationManager<QuillmoorLoginData>::GetInstance(), LOGIN, this).AddTo(*this);
    Observe(DataNotificationManager<UserRoomDetailData>::GetInstance(), ROOM_ENTER, this).AddTo(*this);
    Observe(DataNotificationManager<std::vector<EventEndData>>::GetInstance(), GAME_END, this).AddTo(*this);
    auto& empties = DataNotificationManager<Kestrane::Network::EmptyResponseData>::GetInstance();
    Observe(empties, BANNED, this).AddTo(*this);
    Observe(empties, NO_GAME, this).AddTo(*this);
    if (auto* socket = SocketManager::Instance()) {
        socket->OnSocketConnected.Add(this, &LinkReport::OnLinkUp);
        socket->OnSocketDisconnected.Add(this, &LinkReport::OnLinkDown);
        up_ = socket->IsConnected();
    }
}

void LinkReport::OnDestroy() {
    if (!registered_) return;
    // At teardown the socket may already be gone; looking it up must not complain about that.
    for (auto* socket : engine::FindObjectsOfType<SocketManager>()) {
        socket->OnSocketConnected.Remove(this, &LinkReport::OnLinkUp);
        socket->OnSocketDisconnected.Remove(this, &LinkReport::OnLinkDown);
    }
}

void LinkReport::Update() {
    if (refusedLinks_ > 0) refusedSeconds_ += engine::Time::deltaTime();
}

void LinkReport::Write(const std::string& line) const {
    if (output) output(line);
}

void LinkReport::OnLinkUp() {
    up_ = true;
    loginOnThisLink_ = false;
}

void LinkReport::OnLinkDown() {
    auto* socket = SocketManager::Instance();
    // A disconnect the module asked for (leaving after the results) is no loss.
    if (!up_ || socket == nullptr || !socket->IsForceConnected()) {
        up_ = false;
        return;
    }
    up_ = false;
    lost_ = true;
    if (loginOnThisLink_) {
        Write("The link to the server is lost; reconnecting every 5 s");
        return;
    }
    if (refusedLinks_++ == 0) refusedSeconds_ = 0;
    Write(
        "The server closed the link before the login (is the token expired, or signed with another secret?); "
        "retrying every 5 s");
}

void LinkReport::OnMessageReceieved(int code, std::shared_ptr<QuillmoorLoginData> data) {
    if (code != LOGIN || !data) return;
    loginOnThisLink_ = true;
    refusedLinks_ = 0;
    refusedSeconds_ = 0;
    if (!lost_) return;
    lost_ = false;
    // The name is the server's text: cut, and kept to the one line.
    Write(fmt::format("The link is back: linked again as {} (user {})", base::LogText(data->userName), data->id));
}

// A room record while a match is in progress is either the same room sent again (a fresh start
// gets the whole match replayed) or a new match: another room, seat or line of members. A server
// restarted with its room numbers from 1 shows as the latter by the seats, unless it happened to
// seat everyone as before.
void LinkReport::OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) {
    if (code != ROOM_ENTER || !data) return;
    std::vector<int64_t> members;
    for (const auto& member : data->userList) members.push_back(member.userId);
    const bool sameRoom = data->roodId == roomId_ && data->myIndex == seat_ && members == members_;
    if (roomId_ != 0 && !matchEnded_ && !sameRoom) {
        Write(fmt::format("The server started a new match (room {}) instead of the one in progress (room {})",
                          data->roodId, roomId_));
    }
    roomId_ = data->roodId;
    seat_ = data->myIndex;
    members_ = std::move(members);
    matchEnded_ = false;
}

void LinkReport::OnMessageReceieved(int code, std::shared_ptr<std::vector<EventEndData>> data) {
    if (code != GAME_END || !data) return;
    matchEnded_ = true;
}

void LinkReport::OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::EmptyResponseData> /*data*/) {
    if (code == BANNED) {
        refusal_ = Refusal::Banned;
        Write("The server refused this user: the user is banned from it");
    } else if (code == NO_GAME) {
        refusal_ = Refusal::NoGame;
        Write("The server refused the game: no game can start there now (it may be full)");
    }
}

}  // namespace yut
