#pragma once
// Turns the match messages one client receives into one readable line each: the room, the
// line-ups, the phases, throws, allowed moves, moves, carries, catches, skills, chat and the
// results, with players and units by name. It keeps just the state that naming needs (the seats'
// names, the local seat, each unit's job).
//
//   MatchNarrator narrator;
//   std::string line = narrator.Room(room);          // "Room 3: seat 0 Ana (Cow), seat 1 ..."
//   line = narrator.Throw(seat, result);             // "Ana throws geol"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace yut {

class MatchNarrator {
public:
    MatchNarrator();

    std::string Linked(const Kestrane::Network::QuillmoorLoginData& login);
    std::string Room(const UserRoomDetailData& room);
    std::vector<std::string> LineUps(const std::vector<NewYear2020GameStartData>& lineUps);
    std::string Phase(const EventStateData& state) const;
    std::string Throw(const std::vector<Kestrane::Network::Int64ResponseData>& values) const;
    std::string MoveOptions(const std::vector<NewYear2020MoveInfoData>& moves) const;
    std::string Move(const NewYear2020MoveData& move);
    std::string Grouping(const std::vector<NewYear2020UnitData>& units);
    std::string Catch(const std::vector<NewYear2020UnitData>& units);
    std::string Skill(const std::vector<Kestrane::Network::Int64ResponseData>& values) const;
    std::string UnitUpdate(const NewYear2020UnitData& unit);
    std::string Teleport(const std::vector<Kestrane::Network::Int64ResponseData>& values) const;
    std::vector<std::string> Results(const std::vector<EventEndData>& results) const;
    std::string Chat(const Kestrane::Network::ChatData& chat) const;

    // "Ana", or "Ana (you)" for the local seat; "seat N" before the room is known.
    std::string Player(int32_t seat) const;
    // "Ana's Witch 0_1".
    std::string Unit(int32_t seat, int32_t index) const;
    static std::string ResultName(int64_t result);
    static std::string TeamName(int32_t seat);

private:
    struct Job {
        std::string name;
        std::string skill;
    };
    void Remember(const NewYear2020UnitData& unit);
    std::string JobName(int32_t jobCode) const;
    std::string UnitJobName(int32_t seat, int32_t index) const;

    std::map<int32_t, std::string> names_;
    int32_t mySeat_ = -1;
    std::map<std::string, int32_t> jobs_;  // unit key -> job code
    std::map<int32_t, Job> jobTable_;
};

}  // namespace yut
