#pragma once
// The room and event game payload records the game server sends. A record's fields in the order of
// its YUT_FIELDS list are its wire image; nested records are written inline in their own order.
// Lists with one element per player (userList, the game-start list, the game-end list) are in
// game-index order.
#include <cstdint>
#include <string>
#include <vector>

#include "base/collections/OrderedMap.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/Fields.hpp"
#include "wire/GameEnums.hpp"
#include "wire/JobCardData.hpp"

namespace yut {

using Kestrane::Network::ResponseData;

// One member of the room (inside userList, or alone when a user enters).
struct UserRoomMemberData : ResponseData {
    int32_t gameIndex = 0;
    int32_t nickNameColor = 0;  // Android packed ARGB, alpha in the top byte
    int32_t frame = 0;
    int32_t bubbleType = 0;
    int64_t userId = 0;
    int64_t userCollection = 0;
    int64_t userCollection2 = 0;
    int64_t userCollection3 = 0;
    int64_t userNameTag = 0;
    int64_t userNameTagBgColor = 0;
    int64_t curSkinTheme = 0;
    int64_t currentGem = 0;
    std::string userName;
    Kestrane::Common::OrderedMap<int32_t, int32_t> currentSkin;
    YUT_FIELDS(UserRoomMemberData, gameIndex, nickNameColor, frame, bubbleType, userId, userCollection, userCollection2,
               userCollection3, userNameTag, userNameTagBgColor, curSkinTheme, currentGem, userName, currentSkin);
};

// The room as entered.
struct UserRoomDetailData : ResponseData {
    int64_t roodId = 0;
    std::string roomName;
    int32_t roomIndex = 0;
    int32_t roomMasterIndex = 0;
    int32_t myIndex = 0;
    int32_t roomType = 0;
    int32_t maxUser = 0;
    int32_t roomSkin = 0;
    bool isMumbleRoom = false;
    std::vector<UserRoomMemberData> userList;
    YUT_FIELDS(UserRoomDetailData, roodId, roomName, roomIndex, roomMasterIndex, myIndex, roomType, maxUser, roomSkin,
               isMumbleRoom, userList);
};

struct EventTurnData {
    int32_t turnIndex = 0;
    int32_t turnCount = 0;
    bool isReverse = false;
    YUT_FIELDS(EventTurnData, turnIndex, turnCount, isReverse);
};

// A phase of the game; `state` is one of the GameState codes (GameEnums.hpp).
struct EventStateData {
    int32_t state = 0;
    int64_t duration = 0;  // milliseconds
    EventTurnData turnData;
    YUT_FIELDS(EventStateData, state, duration, turnData);
};

// One player's result.
struct EventEndData : ResponseData {
    int32_t gameOverCode = 0;
    int32_t playerIndex = 0;
    int32_t ranking = 0;
    int32_t rankPoint = 0;
    int32_t gamePoint = 0;
    int32_t rewardAmount = 0;
    bool isWinner = false;
    YUT_FIELDS(EventEndData, gameOverCode, playerIndex, ranking, rankPoint, gamePoint, rewardAmount, isWinner);
};

// One unit (piece), identified by (playerIndex, index). groupUnits holds the units grouped with it,
// in the same layout, to any depth.
struct NewYear2020UnitData : ResponseData {
    int32_t playerIndex = 0;
    int32_t index = 0;
    int32_t tier = 0;  // 1-based
    int32_t jobCode = 0;
    bool isEscaped = false;
    std::vector<NewYear2020UnitData> groupUnits;
    std::vector<int32_t> skills;
    YUT_FIELDS(NewYear2020UnitData, playerIndex, index, tier, jobCode, isEscaped, groupUnits, skills);
};

// One player's starting line-up; unit i has index i.
struct NewYear2020GameStartData : ResponseData {
    int32_t index = 0;
    std::vector<NewYear2020UnitData> units;
    YUT_FIELDS(NewYear2020GameStartData, index, units);
};

// A unit moves along movePath; the last place is where it stops.
struct NewYear2020MoveData {
    NewYear2020UnitData unit;
    std::vector<int32_t> movePath;
    YUT_FIELDS(NewYear2020MoveData, unit, movePath);
};

// A move the current throw allows.
struct NewYear2020MoveInfoData {
    int32_t playerIndex = 0;
    int32_t unitIndex = 0;
    std::vector<int32_t> movePath;
    YUT_FIELDS(NewYear2020MoveInfoData, playerIndex, unitIndex, movePath);
};

// The key of a unit across the module: decimal playerIndex, "_", decimal index (unit 1 of player 2
// is "2_1").
inline std::string UnitKey(int32_t playerIndex, int32_t index) {
    return std::to_string(playerIndex) + "_" + std::to_string(index);
}
inline std::string UnitKey(const NewYear2020UnitData& unit) { return UnitKey(unit.playerIndex, unit.index); }

}  // namespace yut
