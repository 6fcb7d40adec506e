/*
 * Keeps the authoritative state of one match by applying messages in the order they come. A room
 * has to be entered before StartGame accepts line-ups, and StartGame creates the units that every
 * later move, carry, catch, teleport or record update looks up through Find. Calls that take a
 * `why` do their checks first and change the state only once those have passed. Board changes that
 * affect a whole group go through WithGroup, then add an event to the journal for the pieces to
 * play. BeginMatch is the common reset behind a new room, a repeated game start and Reset.
 */
#include "match/MatchState.hpp"
#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "match/SpentResult.hpp"
#include "network/SessionManager.hpp"

namespace yut {

namespace {

// The start announcement names the first player; every other phase names whose turn it is.

}  // namespace

// The result points into the room's userList, so it must not be kept once the room record is
// replaced or its list changes.
const UserRoomMemberData* MatchState::MyMemberData() const {
    if (roomDetailData == nullptr) return nullptr;
    auto* session = Kestrane::Network::SessionManager::Instance();
    if (session == nullptr || session->Session == nullptr) return nullptr;
    for (const auto& member : roomDetailData->userList) {
        if (member.userId == session->Session->id) return &member;
    }
    return nullptr;
}

// Without a room, a linked session or a matching member there is no seat to compare, so the answer
// is false.
bool MatchState::IsMyTurn() const {
    const auto* me = MyMemberData();
    return !watchOnly && me != nullptr && currentTurn.Value() == me->gameIndex;
}

const UnitState* MatchState::Unit(int32_t playerIndex, int32_t index) const {
    return units.Find(UnitKey(playerIndex, index));
}

// Leaves roomDetailData and watchOnly alone: StartGame relies on the room surviving when a second
// match begins in it.
void MatchState::BeginMatch() {
    journal_.clear();
    units.clear();
    catchList.clear();
    availablePath = nullptr;
    bankedResults.clear();
    bankedSeat_ = -1;
    selectedUnit.SetValue(std::nullopt);
    currentPosition.SetValue(std::nullopt);
    currentTurn.SetValue(-1);
    phase.SetValue(0);
    startPlayer.SetValue(std::nullopt);
    newYear2020GameStartDatas.SetValue(nullptr);
    eventEndDatas.SetValue(nullptr);
    // Counted up last, so whoever reacts to the new number finds the board, turn and results
    // already emptied.
    match.SetValue(match.Value() + 1);
}

void MatchState::Reset() {
    BeginMatch();
    roomDetailData = nullptr;
}

void MatchState::EnterRoom(std::shared_ptr<UserRoomDetailData> room) {
    BeginMatch();
    roomDetailData = std::move(room);
}

void MatchState::ApplyPhase(const EventStateData& state) {
    // The start announcement leaves currentTurn as it was; the first phase of another kind sets
    // it.
    if (state.state == GameState::START) {
        startPlayer.SetValue(state.turnData.turnIndex);
    } else {
        currentTurn.SetValue(state.turnData.turnIndex);
    }
    // A further throw phase for the same seat keeps its bank. With seat 1 holding two results,
    // another THROW for seat 1 leaves both, while a THROW for seat 2 empties the list and makes
    // seat 2 its owner.
    if (state.state == GameState::THROW && state.turnData.turnIndex != bankedSeat_) {
        bankedResults.clear();
        bankedSeat_ = state.turnData.turnIndex;
    }
    phase.SetValue(state.state);
    // IsMyTurn reads currentTurn, so this has to follow the turn update above.
    if (!IsMyTurn()) selectedUnit.SetValue(std::nullopt);
}

void MatchState::ApplyThrow(int32_t thrower, int32_t result) {
    // The same change of owner as in ApplyPhase, so a result never joins another seat's bank even
    // when no throw phase for the thrower came first.
    if (thrower != bankedSeat_) {
        bankedResults.clear();
        bankedSeat_ = thrower;
    }
    if (result != static_cast<int32_t>(YutResult::NAK)) bankedResults.push_back(result);
}

bool MatchState::StartGame(std::shared_ptr<GameStartList> lineUps, std::string& why) {
    if (roomDetailData == nullptr) {
        why = fmt::format("the room is not known yet ({} line-ups)", lineUps->size());
        return false;
    }
    // More line-ups than members are accepted; fewer are refused before anything is reset.
    if (lineUps->size() < roomDetailData->userList.size()) {
        why = fmt::format("{} line-ups for a room of {} members", lineUps->size(), roomDetailData->userList.size());
        return false;
    }
    // The room's second game start is its next match: the board of the first one goes.
    if (newYear2020GameStartDatas.Value() != nullptr) BeginMatch();
    // The position in the list is the seat number: the second unit of the third line-up gets
    // playerIndex 2 and index 1.
    for (std::size_t seat = 0; seat < lineUps->size(); ++seat) {
        const auto& lineUp = (*lineUps)[seat];
        for (std::size_t i = 0; i < lineUp.units.size(); ++i) {
            UnitState unit;
            unit.playerIndex = static_cast<int32_t>(seat);
            unit.index = static_cast<int32_t>(i);
            unit.frog = HasFrogSkill(lineUp.units[i].skills);
            units[UnitKey(unit.playerIndex, unit.index)] = unit;
        }
    }
    // Set after the units are filled in, so a listener that hears of the line-ups can already look
    // up their units.
    newYear2020GameStartDatas.SetValue(std::move(lineUps));
    return true;
}

// The moves are kept when they are the user's or include a partner's unit (a move the team makes
// together); otherwise the board offers nothing. Either way the selection starts over.
bool MatchState::ApplyMoveInfo(std::shared_ptr<MoveInfoList> moves, std::string& why) {
    // A refusal here leaves the earlier moves and selection untouched. The branches below only
    // work out which of MyMemberData's conditions failed.
    const auto* me = MyMemberData();
    if (me == nullptr) {
        auto* session = Kestrane::Network::SessionManager::Instance();
        if (roomDetailData == nullptr) {
            why = fmt::format("the room is not known yet ({} moves)", moves->size());
        } else if (session == nullptr || session->Session == nullptr) {
            why = fmt::format("the session is not linked yet, so the user is unknown ({} moves)", moves->size());
        } else {
            why = fmt::format("user {} is not a member of the room ({} moves)", session->Session->id, moves->size());
        }
        return false;
    }
    const int mine = me->gameIndex;
    bool partnerMove = false;
    for (const auto& move : *moves) {
        // Partners sit two seats apart: for seat 1, a move of seat 3 gives 2 and counts, while
        // seats 0 and 2 give 1 and do not.
        if (std::abs(move.playerIndex - mine) == 2) partnerMove = true;
    }
    // The emptiness check must come before front(). An empty list goes to the other branch and
    // clears the offered moves.
    if (!moves->empty() && (moves->front().playerIndex == mine || partnerMove)) {
        availablePath = std::move(moves);
        selectedUnit.SetValue(std::nullopt);
    } else {
        selectedUnit.SetValue(std::nullopt);
        availablePath = nullptr;
    }
    return true;
}

// Writes `why` only on a miss, so callers can pass the text on as it is.
UnitState* MatchState::Find(const NewYear2020UnitData& unit, std::string& why) {
    UnitState* found = units.Find(UnitKey(unit));
    if (found == nullptr) why = fmt::format("the line-ups hold no unit {}", UnitKey(unit));
    return found;
}

template <class F>
void MatchState::WithGroup(const UnitState& top, F&& f) {
    // The key is a copy because the callback may rewrite carrier fields during the loop. Only
    // direct passengers are matched, which is why ApplyCarry points a whole group at its new
    // carrier.
    const std::string key = UnitKey(top.playerIndex, top.index);
    for (auto& [unitKey, unit] : units) {
        if (unitKey == key || unit.carrier == key) f(unit);
    }
}

bool MatchState::ApplyMove(const NewYear2020MoveData& move, std::string& why) {
    UnitState* mover = Find(move.unit, why);
    if (mover == nullptr) return false;
    if (move.movePath.empty()) {
        why = fmt::format("the move of unit {} has no path", UnitKey(move.unit));
        return false;
    }
    // Done before the group is updated, since SpentResult needs the mover's frog state and
    // finishing clears it. One matching entry is erased, so an equal second result stays banked.
    if (move.unit.playerIndex == bankedSeat_) {
        if (const auto spent = SpentResult(bankedResults, move.movePath, mover->frog)) {
            bankedResults.erase(std::find(bankedResults.begin(), bankedResults.end(), *spent));
        }
    }
    const int32_t stop = move.movePath.back();
    const bool leaves = stop == EXIT_POSITION;
    // A unit that moves by itself leaves whoever carried it; its own passengers still name it and
    // come along.
    mover->carrier.clear();
    WithGroup(*mover, [&](UnitState& unit) {
        if (leaves) {
            unit.where = UnitWhere::Finished;
            unit.carrier.clear();
            unit.frog = false;
        } else {
            unit.where = UnitWhere::Board;
            unit.place = stop;
        }
    });
    journal_.push_back({BoardEvent::Kind::Move, move.unit, {}, move.movePath});
    return true;
}

bool MatchState::ApplyCarry(const UnitList& list, std::string& why) {
    if (list.size() < 2) {
        why = fmt::format("a grouping names the carrier and the carried unit; this one names {} units", list.size());
        return false;
    }
    UnitState* carrier = Find(list[0], why);
    // The second lookup is skipped when the first fails, so `why` names the first missing unit and
    // one null check covers both.
    UnitState* carried = carrier ? Find(list[1], why) : nullptr;
    if (carried == nullptr) return false;
    // Otherwise the unit would end up with its own key as its carrier.
    if (carrier == carried) {
        why = fmt::format("unit {} cannot carry itself", UnitKey(list[0]));
        return false;
    }
    const std::string carrierKey = UnitKey(list[0]);
    const int32_t place = carrier->place;
    carrier->where = UnitWhere::Board;
    // If 0_1 carries 0_2 and is then carried by 0_0, both get carrier 0_0 and its place, so no
    // chain forms.
    WithGroup(*carried, [&](UnitState& unit) {
        unit.where = UnitWhere::Board;
        unit.place = place;
        unit.carrier = carrierKey;
    });
    journal_.push_back({BoardEvent::Kind::Carry, list[0], list[1], {}});
    return true;
}

bool MatchState::ApplyCatch(std::shared_ptr<UnitList> list, std::string& why) {
    if (list->size() < 2) {
        why = fmt::format("a catch names the catcher and the caught unit; this one names {} units", list->size());
        return false;
    }
    UnitState* caught = Find((*list)[1], why);
    // Both units are looked up before anything changes, so an unknown catcher does not send the
    // caught unit home.
    if (caught == nullptr || Find((*list)[0], why) == nullptr) return false;
    WithGroup(*caught, [](UnitState& unit) {
        unit.where = UnitWhere::Home;
        unit.place = START_POSITION;
        unit.carrier.clear();
        unit.frog = false;
    });
    // Both entries are copied into the journal before the next line gives the list away.
    journal_.push_back({BoardEvent::Kind::Catch, (*list)[0], (*list)[1], {}});
    catchList.push_back(std::move(list));
    return true;
}

bool MatchState::ApplyTeleport(int32_t playerIndex, int32_t index, int32_t place, std::string& why) {
    // Only the two indices are filled in, so the journal's unit has defaults in its other fields.
    NewYear2020UnitData named;
    named.playerIndex = playerIndex;
    named.index = index;
    UnitState* unit = Find(named, why);
    if (unit == nullptr) return false;
    // Frees the unit from its carrier, which stays where it was; only the unit's own passengers
    // are taken along.
    unit->carrier.clear();
    WithGroup(*unit, [&](UnitState& member) {
        member.where = UnitWhere::Board;
        member.place = place;
    });
    journal_.push_back({BoardEvent::Kind::Teleport, named, {}, {place}});
    return true;
}

bool MatchState::ApplyUnitUpdate(const NewYear2020UnitData& update, std::string& why) {
    const auto& lineUps = newYear2020GameStartDatas.Value();
    if (lineUps == nullptr) {
        why = fmt::format("the line-ups are not known yet (unit {})", UnitKey(update));
        return false;
    }
    UnitState* unit = Find(update, why);
    // The casts turn a negative index into a huge number, so these bounds refuse it as well as one
    // past the end.
    if (unit == nullptr || static_cast<std::size_t>(update.playerIndex) >= lineUps->size() ||
        static_cast<std::size_t>(update.index) >=
            (*lineUps)[static_cast<std::size_t>(update.playerIndex)].units.size()) {
        why = fmt::format("the line-ups hold no unit {}", UnitKey(update));
        return false;
    }
    (*lineUps)[static_cast<std::size_t>(update.playerIndex)].units[static_cast<std::size_t>(update.index)] = update;
    // Set from the new record both ways: a record without the skill lifts the curse. The unit's
    // place and carrier are not touched.
    unit->frog = HasFrogSkill(update.skills);
    journal_.push_back({BoardEvent::Kind::Frog, update, {}, {}});
    return true;
}

// The board and journal stay as they are until the next BeginMatch, so the final position can
// still be read.
void MatchState::End(std::shared_ptr<EventEndList> results) { eventEndDatas.SetValue(std::move(results)); }

}  // namespace yut
