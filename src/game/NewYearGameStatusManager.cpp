#include "game/NewYearGameStatusManager.hpp"

#include <cstdlib>

#include "board/BoardController.hpp"
#include "board/JobArt.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "game/DataManager.hpp"
#include "game/HostHandlingManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SessionManager.hpp"
#include "screens/BoardPlayback.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ProfilePanels.hpp"
#include "wire/Codes.hpp"

namespace yut {

namespace {

using Kestrane::Network::CodeValue;
using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::Observe;
namespace ObserverPriority = Kestrane::Network::ObserverPriority;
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
constexpr int kThrowYut = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_THROW_YUT);
constexpr int kGameEnd = CodeValue(Q::RESPONSE_CODE_EVENT_GAME_END);
constexpr int kUpdateUnit = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);
constexpr int kGroupingUnit = CodeValue(Q::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT);

// A message the manager cannot apply is written to the log with its code and the value at fault,
// and left out; the game goes on with the next message.
template <class... Args>
void Skip(int code, fmt::format_string<Args...> why, Args&&... args) {
    engine::Log::Error("{} ({}) skipped: {}", ResponseCode::ToStringFromResponseCode(code), code,
                       fmt::format(why, std::forward<Args>(args)...));
}

}  // namespace

// A new game scene is a new match: the state of the one before (a scene loaded again) is gone.
void NewYearGameStatusManager::Awake() {
    state.Reset();
    engine::Service<ProfilePanels>().slots = profilePanels;
    // The result screen waits for the board to play the winning move out, then the pieces stand
    // where the state has them and are no longer the game's.
    const engine::Ref<NewYearGameStatusManager> self(this);
    engine::Service<BoardPlayback>() =
        BoardPlayback{[self] { return !self || !self->boardController || self->boardController->CaughtUp(); },
                      [self] {
                          if (!self) return;
                          if (auto* board = self->boardController.get()) board->CatchUpNow();
                          self->players.clear();
                      }};
    boardObjects.players.clear();
    boardObjects.placeMap.clear();
    boardObjects.unitUIs = unitUIs;
    std::vector<JobArtPaths> jobs;
    if (const auto* data = DataManager::Instance(); data && data->jobDataSet) {
        for (const JobData& job : data->jobDataSet->datas) {
            jobs.push_back(
                {job.name, job.originalCharacterImage, job.skeletonData, job.thumbImage, job.skillNameImage});
        }
    }
    engine::Service<JobArt>().SetCatalogue(std::move(jobs));
}

void NewYearGameStatusManager::Start() {
    boardObjects.unitUIs = unitUIs;
    if (playerTemplate) {
        boardObjects.playerTemplate = playerTemplate->AsTemplate();
    } else {
        engine::Log::Error("NewYearGameStatusManager: the scene gives no piece template; no piece can be made");
    }
    Register();
    FillPlaceMap();
}

// The state's priority is part of the contract: pieces and panels see each of these messages after
// the shared state has taken it in, whenever they registered.
void NewYearGameStatusManager::Register() {
    Observe(DataNotificationManager<MoveInfoList>::GetInstance(), kMoveInfo, this, ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<NewYear2020MoveData>::GetInstance(), kMoveUnit, this, ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<EventStateData>::GetInstance(), kEventState, this, ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<UserRoomDetailData>::GetInstance(), kRoomEnter, this, ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<GameStartList>::GetInstance(), kGameStart, this, ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kTeleportUnit, this,
            ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kThrowYut, this,
            ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<UnitList>::GetInstance(), kCatchUnit, this, ObserverPriority::State).AddTo(*this);
    Observe(DataNotificationManager<EventEndList>::GetInstance(), kGameEnd, this, ObserverPriority::State).AddTo(*this);
    Observe(DataNotificationManager<NewYear2020UnitData>::GetInstance(), kUpdateUnit, this, ObserverPriority::State)
        .AddTo(*this);
    Observe(DataNotificationManager<UnitList>::GetInstance(), kGroupingUnit, this, ObserverPriority::State)
        .AddTo(*this);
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

const UserRoomMemberData* NewYearGameStatusManager::MyMemberData() const { return state.MyMemberData(); }

bool NewYearGameStatusManager::IsMyTurn() const { return state.IsMyTurn(); }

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

// A room record starts the state over: a new match, or this one sent again from its start.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) {
    if (code != kRoomEnter || data == nullptr) return;
    state.EnterRoom(std::move(data));
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != kEventState || data == nullptr) return;
    state.ApplyPhase(*data);
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<MoveInfoList> data) {
    if (code != kMoveInfo || data == nullptr) return;
    std::string why;
    if (!state.ApplyMoveInfo(std::move(data), why)) Skip(kMoveInfo, "{}", why);
}

// A grouping names the carrier and the carried unit, a catch the catcher and the caught one.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<UnitList> data) {
    if ((code != kCatchUnit && code != kGroupingUnit) || data == nullptr) return;
    std::string why;
    const bool applied = code == kCatchUnit ? state.ApplyCatch(std::move(data), why) : state.ApplyCarry(*data, why);
    if (!applied) Skip(code, "{}", why);
}

// The pieces stay on screen under the result screen; they are simply no longer the game's once
// the board has played them out (BoardPlayback, which the result screen waits for).
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<EventEndList> data) {
    if (code != kGameEnd || data == nullptr) return;
    state.End(std::move(data));
}

// Game start: every member's panel takes the member and its line-up (the record at the member's
// list position), the line-ups are published and the music starts. A list that does not cover the
// room would pair members with the wrong line-ups, so it is left out as a whole.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<GameStartList> data) {
    if (code != kGameStart || data == nullptr) return;
    std::string why;
    const std::shared_ptr<GameStartList> lineUps = data;
    if (!state.StartGame(std::move(data), why)) {
        Skip(kGameStart, "{}", why);
        return;
    }
    const auto& members = roomDetailData->userList;
    for (std::size_t i = 0; i < members.size(); ++i) InitPanel(members[i], (*lineUps)[i]);
    if (auto* music = HostHandlingManager::MainCameraAudio()) music->Play();
}

void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) {
    if (code != kMoveUnit || data == nullptr) return;
    MoveApply(*data);
}

void NewYearGameStatusManager::MoveApply(const NewYear2020MoveData& move) {
    const auto* me = MyMemberData();
    const std::string key = UnitKey(move.unit.playerIndex, move.unit.index);
    if (me == nullptr) {
        Skip(kMoveUnit, "the user is not known yet (unit {})", key);
        return;
    }
    if (move.unit.playerIndex == me->gameIndex) selectedUnit.SetValue(std::nullopt);
    std::string why;
    if (!state.ApplyMove(move, why)) Skip(kMoveUnit, "{}", why);
}

// A throw names [thrower, result]; a teleport [player, unit, place].
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    if (code == kThrowYut && data != nullptr) {
        // The throw controller reports a short one.
        if (data->size() >= 2)
            state.ApplyThrow(static_cast<int32_t>((*data)[0].value), static_cast<int32_t>((*data)[1].value));
        return;
    }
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
    if (!placeMap.contains(std::to_string(position))) {
        Skip(kTeleportUnit, "place {} of unit {} names no place of the board", position, UnitKey(player, unitIndex));
        return;
    }
    std::string why;
    if (!state.ApplyTeleport(player, unitIndex, position, why)) Skip(kTeleportUnit, "{}", why);
}

// A unit update replaces that unit's record in the published line-ups; the pieces and the unit
// panel, registered later, read the new record when the same message reaches them.
void NewYearGameStatusManager::OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) {
    if (code != kUpdateUnit || data == nullptr) return;
    std::string why;
    if (!state.ApplyUnitUpdate(*data, why)) Skip(kUpdateUnit, "{}", why);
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

}  // namespace yut

YUT_COMPONENT(yut::NewYearGameStatusManager, profilePanels, boardController, playerTemplate, unitUIs, places);
