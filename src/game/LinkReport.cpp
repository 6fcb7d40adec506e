/*
 * Follows the server link and writes a line when it is lost, refused before a login, back again,
 * or when another match replaces an unfinished one. Socket events and the login, room and game-end
 * messages each update a few flags, and the next event is judged by them. Start subscribes to all
 * of these and OnDestroy undoes it.
 */
#include "game/LinkReport.hpp"

#include <fmt/format.h>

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
}  // namespace

void LinkReport::Start() {
    registered_ = true;
    DataNotificationManager<QuillmoorLoginData>::GetInstance().AddObserver(LOGIN, this);
    DataNotificationManager<UserRoomDetailData>::GetInstance().AddObserver(ROOM_ENTER, this);
    DataNotificationManager<std::vector<EventEndData>>::GetInstance().AddObserver(GAME_END, this);
    if (auto* socket = SocketManager::Instance()) {
        socket->OnSocketConnected.Add(this, &LinkReport::OnLinkUp);
        socket->OnSocketDisconnected.Add(this, &LinkReport::OnLinkDown);
        // The link may have come up before this subscription, so its present state is read once
        // instead of waiting for an event.
        up_ = socket->IsConnected();
    }
}

void LinkReport::OnDestroy() {
    // If Start never ran there is nothing to remove.
    if (!registered_) return;
    DataNotificationManager<QuillmoorLoginData>::GetInstance().RemoveObserver(LOGIN, this);
    DataNotificationManager<UserRoomDetailData>::GetInstance().RemoveObserver(ROOM_ENTER, this);
    DataNotificationManager<std::vector<EventEndData>>::GetInstance().RemoveObserver(GAME_END, this);
    if (auto* socket = SocketManager::Instance()) {
        socket->OnSocketConnected.Remove(this, &LinkReport::OnLinkUp);
        socket->OnSocketDisconnected.Remove(this, &LinkReport::OnLinkDown);
    }
}

void LinkReport::Update() {
    // Counts the time since the first refused link; a login sets both values back to 0.
    if (refusedLinks_ > 0) refusedSeconds_ += engine::Time::deltaTime();
}

void LinkReport::Write(const std::string& line) const {
    if (output) output(line);
}

void LinkReport::OnLinkUp() {
    up_ = true;
    // Each link needs its own login: a drop before it counts as refused, a drop after it as lost.
    loginOnThisLink_ = false;
}

void LinkReport::OnLinkDown() {
    // A second disconnect in a row also ends here, because up_ is already false, so one loss gives
    // one line.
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
    // The old count is compared, so only the first refusal of a run restarts the clock; the second
    // and third let it run on.
    if (refusedLinks_++ == 0) refusedSeconds_ = 0;
    Write("The server closed the link before the login (is the token expired, or signed with another secret?); "
          "retrying every 5 s");
}

void LinkReport::OnMessageReceieved(int code, std::shared_ptr<QuillmoorLoginData> data) {
    if (code != LOGIN || !data) return;
    loginOnThisLink_ = true;
    refusedLinks_ = 0;
    refusedSeconds_ = 0;
    // An ordinary first login is silent; only one that follows a lost or refused link is reported.
    if (!lost_) return;
    lost_ = false;
    Write(fmt::format("The link is back: linked again as {} (user {})", data->userName, data->id));
}

void LinkReport::OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) {
    if (code != ROOM_ENTER || !data) return;
    // Room 0 means none was seen yet. After room 3, room 5 is reported only if room 3 had no game
    // end; room 3 again is silent.
    if (roomId_ != 0 && data->roodId != roomId_ && !matchEnded_) {
        Write(fmt::format("The server started a new match (room {}) instead of the one in progress (room {})",
                          data->roodId, roomId_));
    }
    roomId_ = data->roodId;
    matchEnded_ = false;
}

void LinkReport::OnMessageReceieved(int code, std::shared_ptr<std::vector<EventEndData>> data) {
    if (code != GAME_END || !data) return;
    matchEnded_ = true;
}

}  // namespace yut
