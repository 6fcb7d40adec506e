#include "report/MatchTranscript.hpp"

#include "base/text/PrintableText.hpp"
#include "engine/log/Log.hpp"
#include "game/HostHandlingManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SocketManager.hpp"

namespace yut {

namespace {
using Kestrane::Network::ChatData;
using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::Observe;
using Q = Kestrane::Network::QuillmoorResponseCode;

using Kestrane::Network::CodeValue;
}  // namespace

// Calls fn(hub, code) for every (payload kind, code) this transcript observes.
template <class Fn>
void MatchTranscript::ForEachRegistration(Fn&& fn) {
    fn(DataNotificationManager<Kestrane::Network::QuillmoorLoginData>::GetInstance(),
       CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS));
    fn(DataNotificationManager<UserRoomDetailData>::GetInstance(),
       CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS));
    fn(DataNotificationManager<std::vector<NewYear2020GameStartData>>::GetInstance(),
       CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_GAME_START));
    fn(DataNotificationManager<EventStateData>::GetInstance(), CodeValue(Q::RESPONSE_CODE_GAME_EVENT_STATE));
    auto& values = DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance();
    fn(values, CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_THROW_YUT));
    fn(values, CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL));
    fn(values, CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT));
    fn(DataNotificationManager<NewYear2020MoveData>::GetInstance(), CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT));
    auto& units = DataNotificationManager<std::vector<NewYear2020UnitData>>::GetInstance();
    fn(units, CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT));
    fn(units, CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT));
    fn(DataNotificationManager<NewYear2020UnitData>::GetInstance(),
       CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT));
    fn(DataNotificationManager<std::vector<NewYear2020MoveInfoData>>::GetInstance(),
       CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO));
    fn(DataNotificationManager<std::vector<EventEndData>>::GetInstance(), CodeValue(Q::RESPONSE_CODE_EVENT_GAME_END));
    fn(DataNotificationManager<ChatData>::GetInstance(), CodeValue(KestraneResponseCode::RESPONSE_CODE_CHAT));
}

void MatchTranscript::Start() {
    ForEachRegistration([this](auto& hub, int code) { Observe(hub, code, this).AddTo(*this); });
}

void MatchTranscript::Update() {
    if (!closePending_) return;
    closePending_ = false;
    auto* bridge = HostHandlingManager::Instance();
    if (bridge == nullptr) return;
    // The event screen leaves the room itself when the results arrive; the transcript leaves it
    // only in a scene without one.
    if (auto* socket = Kestrane::Network::SocketManager::Instance(); socket != nullptr && socket->IsConnected())
        bridge->OnGameEnd();
    bridge->OnClose();
}

// Names and chat lines come from the server as they were typed: a line is printed with its
// control codes escaped, so it stays one line of the terminal and of the transcript.
void MatchTranscript::Write(const std::string& line) const {
    if (output) output(base::Printable(line));
}

// The login record goes to the session link's waiting request and, like every bound message, to
// the observers of its code.
void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::QuillmoorLoginData> data) {
    if (code != CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS) || !data) return;
    Write(narrator_.Linked(*data));
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) {
    if (code != CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS) || !data) return;
    Write(narrator_.Room(*data));
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020GameStartData>> data) {
    if (code != CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_GAME_START) || !data) return;
    for (const auto& line : narrator_.LineUps(*data)) Write(line);
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != CodeValue(Q::RESPONSE_CODE_GAME_EVENT_STATE) || !data) return;
    Write(narrator_.Phase(*data));
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    if (!data) return;
    // A record with fewer values than it names would be told about a seat or unit that does not
    // exist (seat -1); it is left out, and the log says so.
    const auto told = [&](const char* what, std::size_t needed) {
        if (data->size() >= needed) return true;
        engine::Log::Error("MatchTranscript: a {} message ({}) with {} of its {} values is left out", what, code,
                           data->size(), needed);
        return false;
    };
    if (code == CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_THROW_YUT)) {
        if (told("throw", 2)) Write(narrator_.Throw(*data));
    } else if (code == CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL)) {
        if (told("skill", 3)) Write(narrator_.Skill(*data));
    } else if (code == CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT)) {
        if (told("teleport", 3)) Write(narrator_.Teleport(*data));
    }
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) {
    if (code != CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT) || !data) return;
    Write(narrator_.Move(*data));
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020UnitData>> data) {
    if (!data) return;
    if (code == CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT)) {
        Write(narrator_.Grouping(*data));
    } else if (code == CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT)) {
        Write(narrator_.Catch(*data));
    }
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) {
    if (code != CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT) || !data) return;
    Write(narrator_.UnitUpdate(*data));
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020MoveInfoData>> data) {
    if (code != CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO) || !data) return;
    Write(narrator_.MoveOptions(*data));
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<std::vector<EventEndData>> data) {
    if (code != CodeValue(Q::RESPONSE_CODE_EVENT_GAME_END) || !data) return;
    for (const auto& line : narrator_.Results(*data)) Write(line);
    gameEnded_ = true;
    // Left and closed on the next frame, outside the delivery of this message.
    if (closeOnGameEnd) closePending_ = true;
}

void MatchTranscript::OnMessageReceieved(int code, std::shared_ptr<ChatData> data) {
    if (code != CodeValue(KestraneResponseCode::RESPONSE_CODE_CHAT) || !data) return;
    Write(narrator_.Chat(*data));
}

}  // namespace yut
