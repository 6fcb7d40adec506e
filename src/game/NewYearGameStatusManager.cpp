#include "game/NewYearGameStatusManager.hpp"

#include <cstdlib>

#include "board/BoardController.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/HostHandlingManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SessionManager.hpp"
#include "network/wire/Codes.hpp"
#include "ui/ProfileInfo.hpp"

namespace yut {

namespace {

using Kestrane::Network::CodeValue;
using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::Observe;
using Kestrane::Network::ResponseCode;
using K = Kestrane::Network::KestraneResponseCode;
using Q = Kestrane::Network::QuillmoorResponseCode;

constexpr int kRoomEnter = CodeValue(K::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
constexpr int kEventState = CodeValue(Q::RESPONSE_CODE_GAME_EVENT_STATE);
constexpr int kGameStart = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_GAME_START);
constexpr int kMoveUnit = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT);
constexpr int kCatchUnit = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT);
constexpr int kMoveInfo = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO);
constexpr int kTeleportUnit = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT);
constexpr int kGameEnd = CodeValue(Q::RESPONSE_CODE_EVENT_GAME_END);
constexpr int kUpdateUnit = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);

// The user's unit button of a unit teleported onto the board shrinks away over this long.
constexpr double kButtonShrink = 0.3;

// The start announcement names the first player; every other phase names whose turn it is.
constexpr int kStartAnnouncement = 100;

// A message the manager cannot apply is written to the log with its code and the value at fault,
// and left out; the game goes on with the next message.
template <class... Args>
void Skip(int code, fmt::format_string<Args...> why, Args&&... args) {
    engine::Log::Error("{} ({}) skipped: {}", ResponseCode::ToStringFromResponseCode(code), code,
                       fmt::format(why, std::forward<Args>(args)...));
}

}  // namespace

void NewYearGameStatusManager::Start() {
    Register();
    FillPlaceMap();
}

// The order is part of the contract: pieces and panels register after this, so they see each of
// these messages after the shared state has taken it in.
void NewYearGameStatusManager::Register() {
    Observe(DataNotificationManager<MoveInfoList>::GetInstance(), kMoveInfo, this).AddTo(*this);
    Observe(DataNotificationManager<NewYear2020MoveData>::GetInstance(), kMoveUnit, this).AddTo(*this);
    Observe(DataNotificationManager<EventStateData>::GetInstance(), kEventState, this).AddTo(*this);
    Observe(DataNotificationManager<UserRoomDetailData>::GetInstance(), kRoomEnter, this).AddTo(*this);
    Observe(DataNotificationManager<GameStartList>::GetInstance(), kGameStart, this).AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kTeleportUnit, this).AddTo(*this);
    Observe(DataNotificationManager<UnitList>::GetInstance(), kCatchUnit, this).AddTo(*this);
    Observe(DataNotificationManager<EventEndList>::GetInstance(), kGameEnd, this).AddTo(*this);
    Observe(DataNotificationManager<NewYear2020UnitData>::GetInstance(), kUpdateUnit, this).AddTo(*this);
}

// Place names are unique place numbers; a second place of the same name or an empty slot is a
// layout fault, reported and left out so that the board keeps the first place of each number.
void NewYearGameStatusManager::FillPlaceMap() {
    for (std::size_t i = 0; i < places.size(); ++i) {
        engine::Object* place = places[i].get();
        if (place == nullptr) {
            engine::Log::Error("NewYearGameStatusManager: places[{}] is empty; it is left out of the place map", i);
            continue;
        }
        if (!placeMap.TryAdd(place->name, place)) {
            engine::Log::Error(
                "NewYearGameStatusManager: places[{}] is a second place named \"{}\"; the first one stays", i,
                place->name);
        }
    }
}

const UserRoomMemberData* NewYearGameStatusManager::MyMemberData() const {
    if (roomDetailData == nullptr) return nullptr;
    auto* session = Kestrane::Network::SessionManager::Instance();
    if (session == nullptr || session->Session == nullptr) return nullptr;
    for (const auto& member : roomDetailData->userList) {
        if (member.userId == session->Session->id) return &member;
    }
    return nullptr;
}

bool NewYearGameStatusManager::IsMyTurn() const {
    const auto* me = MyMemberData();
    return me != nullptr && currentTurn.Value() == me->gameIndex;
}

int NewYearGameStatusManager::PanelSlot(int gameIndex, int myIndex) {
    const int slot = (gameIndex - myIndex + 2) % kSeats;
    return slot < 0 ? slot + kSeats : slot;
}

int NewYearGameStatusManager::PanelSlot(const UserRoomMemberData& member) const {
    return roomDetailData == nullptr ? -1 : PanelSlot(member.gameIndex, roomDetailData->myIndex);
}

ProfileInfo* NewYearGameStatusManager::PanelOf(const UserRoomMemberData& member) const {
    const int slot = PanelSlot(member);
    return slot < 0 ? nullptr : profilePanels[static_cast<std::size_t>(slot)].get();
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) {
    if (code != kRoomEnter || data == nullptr) return;
    roomDetailData = std::move(data);
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != kEventState || data == nullptr) return;
    if (data->state == kStartAnnouncement) {
        startPlayer.SetValue(data->turnData.turnIndex);
    } else {
        currentTurn.SetValue(data->turnData.turnIndex);
    }
    if (!IsMyTurn()) selectedUnit.SetValue(std::nullopt);
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<MoveInfoList> data) {
    if (code != kMoveInfo || data == nullptr) return;
    ApplyMoveInfo(data);
}

// The moves are kept when they are the user's or include a partner's unit (a move the team makes
// together); otherwise the board offers nothing. Either way the selection starts over.
void NewYearGameStatusManager::ApplyMoveInfo(const std::shared_ptr<MoveInfoList>& moves) {
    const auto* me = MyMemberData();
    if (me == nullptr) {
        auto* session = Kestrane::Network::SessionManager::Instance();
        if (roomDetailData == nullptr) {
            Skip(kMoveInfo, "the room is not known yet ({} moves)", moves->size());
        } else if (session == nullptr || session->Session == nullptr) {
            Skip(kMoveInfo, "the session is not linked yet, so the user is unknown ({} moves)", moves->size());
        } else {
            Skip(kMoveInfo, "user {} is not a member of the room ({} moves)", session->Session->id, moves->size());
        }
        return;
    }
    const int mine = me->gameIndex;
    bool partnerMove = false;
    for (const auto& move : *moves) {
        if (ArePartners(move.playerIndex, mine)) partnerMove = true;
    }
    if (!moves->empty() && (moves->front().playerIndex == mine || partnerMove)) {
        availablePath = moves;
        selectedUnit.SetValue(std::nullopt);
    } else {
        selectedUnit.SetValue(std::nullopt);
        availablePath = nullptr;
    }
}

// A catch names the catching unit and the caught one; the catcher's piece plays it later.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<UnitList> data) {
    if (code != kCatchUnit || data == nullptr) return;
    if (data->size() < 2) {
        Skip(kCatchUnit, "a catch names the catcher and the caught unit; this one names {} units", data->size());
        return;
    }
    catchList.push_back(std::move(data));
}

// The pieces stay on screen under the result screen; they are simply no longer the game's.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<EventEndList> data) {
    if (code != kGameEnd || data == nullptr) return;
    players.clear();
    eventEndDatas.SetValue(std::move(data));
}

// Game start: every member's panel takes the member and its line-up (the record at the member's
// list position), the line-ups are published and the music starts. A list that does not cover the
// room would pair members with the wrong line-ups, so it is left out as a whole.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<GameStartList> data) {
    if (code != kGameStart || data == nullptr) return;
    if (roomDetailData == nullptr) {
        Skip(kGameStart, "the room is not known yet ({} line-ups)", data->size());
        return;
    }
    const auto& members = roomDetailData->userList;
    if (data->size() < members.size()) {
        Skip(kGameStart, "{} line-ups for a room of {} members", data->size(), members.size());
        return;
    }
    for (std::size_t i = 0; i < members.size(); ++i) InitPanel(members[i], (*data)[i]);
    newYear2020GameStartDatas.SetValue(std::move(data));
    if (auto* music = HostHandlingManager::MainCameraAudio()) music->Play();
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) {
    if (code != kMoveUnit || data == nullptr) return;
    MoveApply(*data);
}

// The first move of a unit brings its piece: made at the board's spawn place, it walks the path of
// this same message itself (it was not registered when this message's delivery began).
void NewYearGameStatusManager::MoveApply(const NewYear2020MoveData& move) {
    const auto* me = MyMemberData();
    const NewYear2020UnitData& unit = move.unit;
    const std::string key = UnitKey(unit.playerIndex, unit.index);
    if (me == nullptr) {
        Skip(kMoveUnit, "the user is not known yet (unit {})", key);
        return;
    }
    if (unit.playerIndex == me->gameIndex) selectedUnit.SetValue(std::nullopt);
    if (players.contains(key)) return;
    CharacterPlayer* piece = CreatePiece(kMoveUnit, key);
    if (piece == nullptr) return;
    piece->Spawn(move);
    if (unit.playerIndex == me->gameIndex) {
        if (engine::Object* button = UnitButton(unit.index)) button->SetActive(false);
    }
}

// A teleport names [player, unit, place]; a unit without a piece is put on the place directly,
// and the user's button for it shrinks away.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    if (code != kTeleportUnit || data == nullptr) return;
    if (data->size() < 3) {
        Skip(kTeleportUnit, "a teleport names the player, the unit and the place; this one has {} values",
             data->size());
        return;
    }
    // 64-bit values carry 32-bit numbers.
    const int player = static_cast<int32_t>((*data)[0].value);
    const int unitIndex = static_cast<int32_t>((*data)[1].value);
    const int position = static_cast<int32_t>((*data)[2].value);
    const std::string key = UnitKey(player, unitIndex);
    if (players.contains(key)) return;
    const auto* me = MyMemberData();
    if (me == nullptr) {
        Skip(kTeleportUnit, "the user is not known yet (unit {})", key);
        return;
    }
    if (!placeMap.contains(std::to_string(position))) {
        Skip(kTeleportUnit, "place {} of unit {} names no place of the board", position, key);
        return;
    }
    CharacterPlayer* piece = CreatePiece(kTeleportUnit, key);
    if (piece == nullptr) return;
    piece->Spawn(player, unitIndex, position);
    if (player != me->gameIndex) return;
    if (engine::Object* button = UnitButton(unitIndex)) {
        engine::Ref<engine::Object> shrinking(button);
        engine::Tweens::Scale(button->transform(), glm::vec3(0.0f), kButtonShrink)
            .SetEase(engine::Ease::OutExpo)
            .OnComplete([shrinking] {
                if (shrinking) shrinking->SetActive(false);
            });
    }
}

// A unit update replaces that unit's record in the published line-ups; the pieces and the unit
// panel, registered later, read the new record when the same message reaches them.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) {
    if (code != kUpdateUnit || data == nullptr) return;
    const auto& lineUps = newYear2020GameStartDatas.Value();
    if (lineUps == nullptr) {
        Skip(kUpdateUnit, "the line-ups are not known yet (unit {})", UnitKey(*data));
        return;
    }
    if (data->playerIndex < 0 || static_cast<std::size_t>(data->playerIndex) >= lineUps->size() || data->index < 0 ||
        static_cast<std::size_t>(data->index) >= (*lineUps)[static_cast<std::size_t>(data->playerIndex)].units.size()) {
        Skip(kUpdateUnit, "the line-ups hold no unit {}", UnitKey(*data));
        return;
    }
    (*lineUps)[static_cast<std::size_t>(data->playerIndex)].units[static_cast<std::size_t>(data->index)] = *data;
}

// Catches wait here until the catching unit has a piece; each frame hands every entry whose
// catcher has one to that piece, oldest first, and keeps the others in order.
void NewYearGameStatusManager::Update() {
    if (catchList.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < catchList.size(); ++i) {
        auto& entry = catchList[i];
        const NewYear2020UnitData& catcher = entry->front();
        if (CharacterPlayer* piece = PieceOf(UnitKey(catcher.playerIndex, catcher.index))) {
            piece->catchQueue.push_back(std::move(entry));
        } else {
            catchList[kept++] = std::move(entry);
        }
    }
    catchList.resize(kept);
}

engine::Object* NewYearGameStatusManager::UnitButton(int unitIndex) const {
    if (unitIndex < 0 || static_cast<std::size_t>(unitIndex) >= unitUIs.size()) {
        engine::Log::Error("NewYearGameStatusManager: no unit button for unit {} (the scene has {})", unitIndex,
                           unitUIs.size());
        return nullptr;
    }
    return unitUIs[static_cast<std::size_t>(unitIndex)].get();
}

void NewYearGameStatusManager::InitPanel(const UserRoomMemberData& member, const NewYear2020GameStartData& lineUp) {
    ProfileInfo* panel = PanelOf(member);
    if (panel == nullptr) {
        engine::Log::Error("NewYearGameStatusManager: no panel in slot {} for seat {}", PanelSlot(member),
                           member.gameIndex);
        return;
    }
    panel->InitProfile(member, lineUp);
}

CharacterPlayer* NewYearGameStatusManager::CreatePiece(int code, const std::string& key) {
    BoardController* board = boardController.get();
    if (playerTemplate == nullptr || board == nullptr || board->spawnPosition == nullptr) {
        Skip(code, "the piece of unit {} cannot be made: the scene gives no {}", key,
             playerTemplate == nullptr ? "piece template"
             : board == nullptr        ? "board"
                                       : "spawn place");
        return nullptr;
    }
    engine::Object& copy = engine::Instantiate(*playerTemplate, board->spawnPosition->transform().position(),
                                               glm::quat(1, 0, 0, 0), board->spawnParent);
    auto* piece = copy.GetComponent<CharacterPlayer>();
    if (piece == nullptr) {
        Skip(code, "the piece template {} carries no CharacterPlayer (unit {})", playerTemplate->file(), key);
        engine::Destroy(copy);
        return nullptr;
    }
    players[key] = piece;
    return piece;
}

CharacterPlayer* NewYearGameStatusManager::PieceOf(const std::string& key) const {
    const auto* piece = players.Find(key);
    return piece == nullptr ? nullptr : piece->get();
}

}  // namespace yut

YUT_COMPONENT(yut::NewYearGameStatusManager, profilePanels, boardController, playerTemplate, unitUIs, places);
