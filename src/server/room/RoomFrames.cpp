/*
 * Turns game events, room entry and chat into wire frames: each function copies its input into a
 * wire record and hands it to ObjectFrame for one record or ListFrame for several, together with a
 * response code. Game events come in through EventFrame, which picks the matching overload of
 * EventToFrame; those overloads share ToRecord for units and Numbers for messages made of plain
 * integers. Nothing is kept between calls, so the order in which frames go out is up to the
 * caller.
 */
#include "server/room/RoomFrames.hpp"

#include "server/net/FrameBuilder.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace yut::server {
namespace {

using Kestrane::Network::ChatData;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorResponseCode;

using Kestrane::Network::CodeValue;

// Names show in white.
constexpr int32_t NAME_COLOR = static_cast<int32_t>(0xFFFFFFFFu);

// Calls itself for the units this one carries, so a whole stack becomes one nested record: a unit
// carrying two others gives a record with two entries in groupUnits, each converted the same way.
// The recursion ends at a unit that carries none.
yut::NewYear2020UnitData ToRecord(const UnitInfo& unit) {
    yut::NewYear2020UnitData record;
    record.playerIndex = unit.playerIndex;
    record.index = unit.index;
    record.tier = unit.tier;
    record.jobCode = unit.jobCode;
    record.isEscaped = unit.isEscaped;
    for (const auto& carried : unit.groupUnits) record.groupUnits.push_back(ToRecord(carried));
    record.skills.assign(unit.skills.begin(), unit.skills.end());
    return record;
}

// Wraps each number in a record of its own, so only its position tells a reader what it means. The
// order inside the braces at each call is therefore part of the message: {2, 1, 7} from a teleport
// means seat 2, unit 1, place 7.
Frame Numbers(int32_t code, std::initializer_list<int64_t> values) {
    std::vector<Int64ResponseData> list;
    for (int64_t v : values) {
        Int64ResponseData item;
        item.value = v;
        list.push_back(item);
    }
    return ListFrame(code, list);
}

// Visitor for std::visit, which needs an overload for each kind of event and the same return type
// from all of them. That is why every overload returns an optional, although only one of them
// comes back empty.
struct EventToFrame {
    std::optional<Frame> operator()(const PhaseChanged& e) const {
        yut::EventStateData data;
        // The state is sent as its number, so renumbering the enum changes what clients receive.
        data.state = static_cast<int32_t>(e.state);
        data.duration = e.durationMs;
        data.turnData.turnIndex = e.turnIndex;
        data.turnData.turnCount = e.turnCount;
        return ObjectFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE), data);
    }
    std::optional<Frame> operator()(const GameStarted& e) const {
        std::vector<yut::NewYear2020GameStartData> list;
        for (const auto& lineUp : e.lineUps) {
            yut::NewYear2020GameStartData data;
            data.index = lineUp.index;
            for (const auto& unit : lineUp.units) data.units.push_back(ToRecord(unit));
            list.push_back(std::move(data));
        }
        return ListFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GAME_START), list);
    }
    std::optional<Frame> operator()(const ThrowResult& e) const {
        return Numbers(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT),
                       {e.seat, static_cast<int64_t>(e.result)});
    }
    // Here movePath carries the places the unit may go to; in the UnitMoved message the field of
    // that name carries the path actually taken.
    std::optional<Frame> operator()(const MoveOptions& e) const {
        std::vector<yut::NewYear2020MoveInfoData> list;
        for (const auto& move : e.moves) {
            yut::NewYear2020MoveInfoData data;
            data.playerIndex = move.playerIndex;
            data.unitIndex = move.unitIndex;
            data.movePath.assign(move.destinations.begin(), move.destinations.end());
            list.push_back(std::move(data));
        }
        return ListFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO), list);
    }
    std::optional<Frame> operator()(const UnitMoved& e) const {
        yut::NewYear2020MoveData data;
        data.unit = ToRecord(e.unit);
        data.movePath.assign(e.path.begin(), e.path.end());
        return ObjectFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT), data);
    }
    // The two records have no role marked on them: the carrier comes first, the unit that joined
    // it second.
    std::optional<Frame> operator()(const Grouped& e) const {
        return ListFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT),
                         std::vector{ToRecord(e.carrier), ToRecord(e.joined)});
    }
    // As with grouping, position gives the role: the catcher first, then the caught unit.
    std::optional<Frame> operator()(const Caught& e) const {
        return ListFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT),
                         std::vector{ToRecord(e.catcher), ToRecord(e.caught)});
    }
    std::optional<Frame> operator()(const SkillActivated& e) const {
        return Numbers(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL),
                       {e.seat, e.unitIndex, e.jobCode});
    }
    std::optional<Frame> operator()(const UnitUpdated& e) const {
        return ObjectFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT), ToRecord(e.unit));
    }
    std::optional<Frame> operator()(const Teleported& e) const {
        return Numbers(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT),
                       {e.seat, e.unitIndex, e.place});
    }
    // Has no message, but the overload must exist for the visit to compile.
    std::optional<Frame> operator()(const ResultsForfeited&) const { return std::nullopt; }
    std::optional<Frame> operator()(const GameEnded& e) const {
        std::vector<yut::EventEndData> list;
        for (const auto& r : e.results) {
            yut::EventEndData data;
            data.playerIndex = r.playerIndex;
            data.ranking = r.ranking;
            data.rankPoint = r.rankPoint;
            data.gamePoint = r.gamePoint;
            data.rewardAmount = r.rewardAmount;
            data.isWinner = r.isWinner;
            list.push_back(data);
        }
        return ListFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END), list);
    }
};

}  // namespace

// The member list is the same for every seat and only myIndex differs, so each seat needs its own
// frame. All seats are listed, bots included, and a member's gameIndex is its position in the
// array.
Frame RoomEnterFrame(int64_t roomId, int mySeat, const std::array<SeatPlayer, SEATS>& seats) {
    yut::UserRoomDetailData room;
    room.roodId = roomId;
    room.roomName = "Yut Nori " + std::to_string(roomId);
    room.roomIndex = static_cast<int32_t>(roomId);
    room.myIndex = mySeat;
    room.maxUser = SEATS;
    for (int i = 0; i < SEATS; ++i) {
        const auto& player = seats[static_cast<std::size_t>(i)];
        yut::UserRoomMemberData member;
        member.gameIndex = i;
        member.nickNameColor = NAME_COLOR;
        member.userId = player.userId;
        member.userName = player.name;
        // The panels read a member's rating from curSkinTheme, and the badge from the field of its range.
        member.curSkinTheme = player.rating;
        // At most one of the three badge fields is filled: range 2 sets userCollection2 and leaves
        // the other two at their defaults. Any range outside 1 to 3 sends no badge.
        switch (player.looks.badgeRange) {
            case 1: member.userCollection = player.looks.badge; break;
            case 2: member.userCollection2 = player.looks.badge; break;
            case 3: member.userCollection3 = player.looks.badge; break;
            default: break;
        }
        member.frame = static_cast<int32_t>(player.looks.frame);
        member.userNameTag = player.looks.nameTag;
        room.userList.push_back(std::move(member));
    }
    return ObjectFrame(CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS), room);
}

// The chat number and time come from the caller; no clock is read and no counter kept here. The
// speaker goes out both as a seat and as a name.
Frame ChatFrame(int64_t chatId, int speakerSeat, const std::string& speaker, const std::string& text, int64_t timeMs) {
    ChatData chat;
    chat.chatId = chatId;
    chat.speakerIndex = speakerSeat;
    chat.nickNameColor = NAME_COLOR;
    chat.chatTime = timeMs;
    chat.speaker = speaker;
    chat.context = text;
    return ObjectFrame(CodeValue(KestraneResponseCode::RESPONSE_CODE_CHAT), chat);
}

// The result is empty for an event without a message, so callers must test it before sending.
std::optional<Frame> EventFrame(const GameEvent& event) { return std::visit(EventToFrame{}, event); }

}  // namespace yut::server
