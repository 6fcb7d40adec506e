#pragma once
// What the screens read of the match's shared state. The game's status manager implements it; a
// screen finds it with FindLive<IGameStatus>() and subscribes to its reactive values.
//
//   auto* status = yut::FindLive<yut::IGameStatus>();
//   status->StartPlayer().Subscribe([this](const std::optional<int>& first) { ... }).AddTo(*this);
#include <memory>
#include <optional>
#include <vector>

#include "engine/reactive/ReactiveProperty.hpp"
#include "network/wire/GameRecords.hpp"

namespace yut {

class ProfileInfo;

class IGameStatus {
public:
    using GameStartList = std::vector<NewYear2020GameStartData>;
    using EventEndList = std::vector<EventEndData>;
    static constexpr int kPanelSlots = 4;

    virtual ~IGameStatus() = default;

    // The line-ups in game-index order; none until the game starts.
    virtual engine::ReactiveProperty<std::shared_ptr<GameStartList>>& GameStartDatas() = 0;
    // The game index of the first player; none until the start announcement.
    virtual engine::ReactiveProperty<std::optional<int>>& StartPlayer() = 0;
    // The final results in game-index order; none until the game ends.
    virtual engine::ReactiveProperty<std::shared_ptr<EventEndList>>& EventEndDatas() = 0;
    // The room as last entered; none before it.
    virtual std::shared_ptr<UserRoomDetailData> RoomDetailData() const = 0;
    // The room's member that is the linked user; none without a room or a match.
    virtual const UserRoomMemberData* MyMemberData() const = 0;
    // The panel in screen slot 0-3 (slot 2 is the user's own); none when the slot is empty.
    virtual ProfileInfo* ProfilePanel(int slot) const = 0;
};

}  // namespace yut
