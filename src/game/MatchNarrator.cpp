/*
 * Words each match message as a line of text, looking up names in state gathered from earlier
 * messages. The constructor loads job and skill names, Room sets the seat names and the local
 * seat, and Remember records each unit's job from the line-ups, moves, groupings, catches and unit
 * updates. Room and LineUps should therefore come before the messages that mention players and
 * units; until then the lines fall back to seat numbers and the word "unit".
 */
#include "game/MatchNarrator.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/assets/AssetFile.hpp"
#include "base/assets/JobTableFile.hpp"
#include "engine/log/Log.hpp"

namespace yut {

namespace {

using Kestrane::Network::Int64ResponseData;

// A path entry with this value is no station: Places writes it as "off the board", and Move reads
// it as a finish when it comes last.
constexpr int32_t kExitPosition = 42;

std::string Places(const std::vector<int32_t>& path) {
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) text += ", ";
        text += path[i] == kExitPosition ? std::string("off the board") : std::to_string(path[i]);
    }
    return text;
}

// Counts through every level but leaves out the unit itself: a unit carrying one that carries
// another gives 2.
std::size_t CarriedCount(const NewYear2020UnitData& unit) {
    std::size_t count = 0;
    for (const auto& carried : unit.groupUnits) count += 1 + CarriedCount(carried);
    return count;
}

// A message with too few values yields -1 for the rest instead of a read past the end; a teleport
// with two values names place -1.
int64_t ValueAt(const std::vector<Int64ResponseData>& values, std::size_t i) {
    return i < values.size() ? values[i].value : -1;
}

}  // namespace

MatchNarrator::MatchNarrator() {
    // Job and skill names from the job table (assets/tables/jobs.json); codes stand in without it.
    const auto path = base::AssetPath("tables/jobs.json");
    std::string text;
    std::string error;
    if (!base::ReadTextFile(path, text, error)) {
        engine::Log::Warning("Job table {} is missing; jobs are shown by code", path);
        return;
    }
    base::JobTableFile table;
    if (!base::JobTableFile::Parse(text, table, error)) {
        engine::Log::Warning("Job table {} is unreadable ({}); jobs are shown by code", path, error);
        return;
    }
    // A job without a skill is kept with an empty skill name, which Skill() replaces with "the
    // skill of" and the job's name.
    for (const auto& job : table.jobs) jobTable_[job.code] = Job{job.name, job.skill ? job.skill->name : std::string{}};
}

// An empty name counts as unknown, so seat 2 then reads "seat 2". mySeat_ is -1 until Room() sets
// it, which matches no seat from 0 up.
std::string MatchNarrator::Player(int32_t seat) const {
    const auto it = names_.find(seat);
    std::string name = it != names_.end() && !it->second.empty() ? it->second : fmt::format("seat {}", seat);
    return seat == mySeat_ ? name + " (you)" : name;
}

std::string MatchNarrator::TeamName(int32_t seat) { return NameOf(TeamOf(seat)); }

std::string MatchNarrator::JobName(int32_t jobCode) const {
    const auto it = jobTable_.find(jobCode);
    return it != jobTable_.end() && !it->second.name.empty() ? it->second.name : fmt::format("job {}", jobCode);
}

// The job is known only once Remember() has seen the unit, so callers that hold a unit record
// remember it before they name it.
std::string MatchNarrator::UnitJobName(int32_t seat, int32_t index) const {
    const auto job = jobs_.find(UnitKey(seat, index));
    return job != jobs_.end() ? JobName(job->second) : "unit";
}

std::string MatchNarrator::Unit(int32_t seat, int32_t index) const {
    return fmt::format("{}'s {} {}", Player(seat), UnitJobName(seat, index), UnitKey(seat, index));
}

std::string MatchNarrator::ResultName(int64_t result) {
    switch (result) {
        case -1: return "back-do";
        case 0: return "nak";
        case 1: return "do";
        case 2: return "gae";
        case 3: return "geol";
        case 4: return "yut";
        case 5: return "mo";
        default: return fmt::format("an unknown result ({})", result);
    }
}

void MatchNarrator::Remember(const NewYear2020UnitData& unit) {
    // A frog's job code is stored only for a unit not seen before; its next record without the
    // frog skill replaces it.
    const bool frog = HasFrogSkill(unit.skills);
    // A frog keeps its own job: the curse is a look, not a new unit.
    if (!frog || jobs_.find(UnitKey(unit)) == jobs_.end()) jobs_[UnitKey(unit)] = unit.jobCode;
    // Carried units can arrive nested inside their carrier, so they are recorded at every depth.
    for (const auto& carried : unit.groupUnits) Remember(carried);
}

std::string MatchNarrator::Linked(const Kestrane::Network::QuillmoorLoginData& login) {
    return fmt::format("Linked as {} (user {})", login.userName.empty() ? "a nameless user" : login.userName, login.id);
}

std::string MatchNarrator::Room(const UserRoomDetailData& room) {
    // The seat and the names are set before the text is built, because Player() reads both.
    // Clearing the names keeps those of an earlier room from showing up in this one.
    mySeat_ = room.myIndex;
    names_.clear();
    for (const auto& member : room.userList) names_[member.gameIndex] = member.userName;
    std::string text = fmt::format("Room {}:", room.roodId);
    for (std::size_t i = 0; i < room.userList.size(); ++i) {
        const auto seat = room.userList[i].gameIndex;
        text += fmt::format("{} seat {} {} ({})", i == 0 ? "" : ",", seat, Player(seat), TeamName(seat));
    }
    return text;
}

std::vector<std::string> MatchNarrator::LineUps(const std::vector<NewYear2020GameStartData>& lineUps) {
    std::vector<std::string> lines;
    for (const auto& lineUp : lineUps) {
        std::string units;
        for (const auto& unit : lineUp.units) {
            // Recording the line-ups gives later messages, which may carry only a seat and an
            // index, a job to name the unit by.
            Remember(unit);
            units += fmt::format("{}{} {}", units.empty() ? "" : ", ", JobName(unit.jobCode), UnitKey(unit));
        }
        lines.push_back(fmt::format("Line-up of {} ({}): {}", Player(lineUp.index), TeamName(lineUp.index), units));
    }
    return lines;
}

std::string MatchNarrator::Phase(const EventStateData& state) const {
    const auto seat = state.turnData.turnIndex;
    // The duration is in milliseconds: 15000 is shown as "15.0 s".
    const double seconds = static_cast<double>(state.duration) / 1000.0;
    switch (state.state) {
        case GameState::START: return fmt::format("The match starts: {} throws first", Player(seat));
        case GameState::THROW: return fmt::format("{} to throw ({:.1f} s)", Player(seat), seconds);
        case GameState::MOVE: return fmt::format("{} to move ({:.1f} s)", Player(seat), seconds);
        case GameState::TELEPORT: return fmt::format("A teleport for {}", Player(seat));
        default: return fmt::format("Phase {} for {} ({:.1f} s)", state.state, Player(seat), seconds);
    }
}

// The values are the thrower's seat and the result: [1, 3] reads as seat 1's name followed by
// "throws geol".
std::string MatchNarrator::Throw(const std::vector<Int64ResponseData>& values) const {
    return fmt::format("{} throws {}", Player(static_cast<int32_t>(ValueAt(values, 0))),
                       ResultName(ValueAt(values, 1)));
}

std::string MatchNarrator::MoveOptions(const std::vector<NewYear2020MoveInfoData>& moves) const {
    if (moves.empty()) return "No move is possible";
    std::string options;
    for (const auto& move : moves) {
        options +=
            fmt::format("{}{} {} to {}", options.empty() ? "" : "; ", UnitJobName(move.playerIndex, move.unitIndex),
                        UnitKey(move.playerIndex, move.unitIndex), Places(move.movePath));
    }
    // The heading takes its player from the first move alone, so the list is expected to hold one
    // player's moves.
    return fmt::format("{} may move: {}", Player(moves.front().playerIndex), options);
}

std::string MatchNarrator::Move(const NewYear2020MoveData& move) {
    // Recorded first, so that the line below can name the unit's job even if this is its first
    // message.
    Remember(move.unit);
    const bool finishes = !move.movePath.empty() && move.movePath.back() == kExitPosition;
    std::vector<int32_t> stations = move.movePath;
    // The exit is worded at the end of the line rather than listed as a station: path 19, 42 gives
    // "moves 19 and finishes", and 42 alone gives "moves off the board: finished".
    if (finishes) stations.pop_back();
    std::string text = fmt::format("{} moves", Unit(move.unit.playerIndex, move.unit.index));
    if (!stations.empty()) text += fmt::format(" {}", Places(stations));
    if (const auto carried = CarriedCount(move.unit); carried > 0)
        text += fmt::format(" carrying {} unit{}", carried, carried == 1 ? "" : "s");
    if (finishes) text += stations.empty() ? " off the board: finished" : " and finishes";
    return text;
}

// The carrier comes first and the carried unit second. The units are recorded before the size
// check, so even a short list adds to what is known.
std::string MatchNarrator::Grouping(const std::vector<NewYear2020UnitData>& units) {
    for (const auto& unit : units) Remember(unit);
    if (units.size() < 2) return "A grouping without two units";
    return fmt::format("{} picks up {}", Unit(units[0].playerIndex, units[0].index),
                       Unit(units[1].playerIndex, units[1].index));
}

// The catcher comes first and the caught unit second.
std::string MatchNarrator::Catch(const std::vector<NewYear2020UnitData>& units) {
    for (const auto& unit : units) Remember(unit);
    if (units.size() < 2) return "A catch without two units";
    return fmt::format("{} catches {}: back home", Unit(units[0].playerIndex, units[0].index),
                       Unit(units[1].playerIndex, units[1].index));
}

// The values are the seat, the unit's index and the job code. The skill comes from that code,
// while the unit is named by its remembered job.
std::string MatchNarrator::Skill(const std::vector<Int64ResponseData>& values) const {
    const auto seat = static_cast<int32_t>(ValueAt(values, 0));
    const auto index = static_cast<int32_t>(ValueAt(values, 1));
    const auto jobCode = static_cast<int32_t>(ValueAt(values, 2));
    const auto job = jobTable_.find(jobCode);
    const std::string skill = job != jobTable_.end() && !job->second.skill.empty()
                                  ? job->second.skill
                                  : fmt::format("the skill of {}", JobName(jobCode));
    return fmt::format("Skill: {} uses {}", Unit(seat, index), skill);
}

std::string MatchNarrator::UnitUpdate(const NewYear2020UnitData& unit) {
    Remember(unit);
    // An update without the frog skill reads as "is itself again", even if the unit was no frog
    // before.
    const bool frog = HasFrogSkill(unit.skills);
    return fmt::format("{} {}", Unit(unit.playerIndex, unit.index), frog ? "is turned into a frog" : "is itself again");
}

std::string MatchNarrator::Teleport(const std::vector<Int64ResponseData>& values) const {
    return fmt::format("{} teleports to {}",
                       Unit(static_cast<int32_t>(ValueAt(values, 0)), static_cast<int32_t>(ValueAt(values, 1))),
                       ValueAt(values, 2));
}

std::vector<std::string> MatchNarrator::Results(const std::vector<EventEndData>& results) const {
    std::vector<std::string> lines;
    int32_t winner = -1;
    for (const auto& r : results) {
        // The first winning record decides the verdict; its teammates' records add only their own
        // lines. With no winner there is no verdict line.
        if (r.isWinner && winner < 0) winner = r.playerIndex;
        lines.push_back(fmt::format("Result of {} ({}): {}, ranking {}, rank points {:+d}, game points {}, reward {}",
                                    Player(r.playerIndex), TeamName(r.playerIndex), r.isWinner ? "won" : "lost",
                                    r.ranking, r.rankPoint, r.gamePoint, r.rewardAmount));
    }
    if (winner >= 0) {
        std::string verdict = fmt::format("{} wins the match", TeamName(winner));
        // Teams are compared, not seats, so a teammate's win counts as the local player's. Without
        // a known local seat this part is left out.
        if (mySeat_ >= 0) verdict += TeamOf(mySeat_) == TeamOf(winner) ? ": you won" : ": you lost";
        lines.push_back(verdict);
    }
    return lines;
}

std::string MatchNarrator::Chat(const Kestrane::Network::ChatData& chat) const {
    return fmt::format("{} says: {}", Player(chat.speakerIndex), chat.context);
}

}  // namespace yut
