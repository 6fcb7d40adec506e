/*
 * Turns each event into one line of text for logs. Describe hands the variant to Describer, whose
 * overload for the held type builds the string from the event's own fields alone, so no game state
 * is consulted. Units are written as seat_index, with a group's carrier first and its passengers
 * joined by plus signs. A new alternative in GameEvent needs an overload here, or std::visit does
 * not compile.
 */
#include "server/rules/GameEvent.hpp"

#include <algorithm>
#include <string>

namespace yut::server {

namespace {

std::string Key(const UnitInfo& u) { return std::to_string(u.playerIndex) + "_" + std::to_string(u.index); }

// Goes one level deep, which is enough because carried units' own lists are empty. Unit 1 of seat
// 0 carrying unit 0 of seat 2 reads "0_1+2_0".
std::string Group(const UnitInfo& u) {
    std::string text = Key(u);
    for (const auto& g : u.groupUnits) text += "+" + Key(g);
    return text;
}

// The separator goes before every value but the first, so 3 and 5 with "/" give "3/5" and an empty
// list gives an empty string.
std::string Ints(const std::vector<int>& values, const char* separator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i ? separator : "") + std::to_string(values[i]);
    return text;
}

struct Describer {
    std::string operator()(const PhaseChanged& e) const {
        // In this state turnIndex names the first player, not the owner of a phase, so it gets its
        // own wording and the duration is left out.
        if (e.state == GamePhase::Start) return "game starts; seat " + std::to_string(e.turnIndex) + " plays first";
        return "state " + std::to_string(static_cast<int>(e.state)) + " (" + NameOf(e.state) + ") for seat " +
               std::to_string(e.turnIndex) + ", " + std::to_string(e.durationMs) + " ms";
    }
    std::string operator()(const GameStarted& e) const {
        std::string text = "line-ups:";
        for (const auto& l : e.lineUps) {
            text += " seat " + std::to_string(l.index) + " [";
            for (size_t i = 0; i < l.units.size(); ++i)
                text += (i ? ", " : "") + std::string("job ") + std::to_string(l.units[i].jobCode) + " tier " +
                        std::to_string(l.units[i].tier);
            text += "]";
        }
        return text;
    }
    std::string operator()(const ThrowResult& e) const {
        return "seat " + std::to_string(e.seat) + " throws " + NameOf(e.result) + " (gauge " + std::to_string(e.gauge) +
               ")";
    }
    std::string operator()(const MoveOptions& e) const {
        std::string text = "seat " + std::to_string(e.seat) + " may move:";
        for (const auto& m : e.moves)
            text += " unit " + std::to_string(m.unitIndex) + " -> " + Ints(m.destinations, "/") + ";";
        // Drops the semicolon after the last unit. With no moves it drops the colon of the heading
        // instead, so the text is never empty here.
        text.pop_back();
        return text;
    }
    std::string operator()(const UnitMoved& e) const {
        // The emptiness test must come first, since back() on an empty vector is undefined.
        const bool finished = !e.path.empty() && e.path.back() == EXIT_POSITION;
        return "seat " + std::to_string(e.seat) + " moves " + Group(e.unit) + " with " + NameOf(e.spent) + ": " +
               Ints(e.path, " > ") + (finished ? " (finished)" : "");
    }
    std::string operator()(const Grouped& e) const { return Key(e.carrier) + " picks up " + Group(e.joined); }
    std::string operator()(const Caught& e) const {
        return Key(e.catcher) + " catches " + Group(e.caught) + " (" + std::to_string(e.unitsCaught) + " unit" +
               (e.unitsCaught == 1 ? "" : "s") + " sent home)";
    }
    std::string operator()(const SkillActivated& e) const {
        return "seat " + std::to_string(e.seat) + " unit " + std::to_string(e.unitIndex) + " uses the skill of job " +
               std::to_string(e.jobCode);
    }
    std::string operator()(const UnitUpdated& e) const {
        // The record shows the unit after the change, so the direction is read from its skills:
        // any update without the frog skill reads as the end of the curse.
        const bool frog = HasFrogSkill(e.unit.skills);
        return Key(e.unit) + (frog ? " turns into a frog" : " is no longer a frog");
    }
    std::string operator()(const Teleported& e) const {
        return std::to_string(e.seat) + "_" + std::to_string(e.unitIndex) + " teleports to " + std::to_string(e.place);
    }
    std::string operator()(const ResultsForfeited& e) const {
        std::string text = "seat " + std::to_string(e.seat) + " forfeits";
        for (auto r : e.results) text += std::string(" ") + NameOf(r);
        return text;
    }
    std::string operator()(const GameEnded& e) const {
        std::string text = std::string("game over: ") + NameOf(e.winner) + " wins;";
        for (const auto& r : e.results) {
            // to_string writes a minus itself but no plus, so only the plus is added: 20 gives
            // "+20 RP" and -10 gives "-10 RP".
            text += " seat " + std::to_string(r.playerIndex) + " #" + std::to_string(r.ranking) + " " +
                    (r.rankPoint >= 0 ? "+" : "") + std::to_string(r.rankPoint) + " RP, " +
                    std::to_string(r.gamePoint) + " pt, reward " + std::to_string(r.rewardAmount) + ";";
        }
        // Removes the last semicolon, which is the one after "wins" if there are no results.
        text.pop_back();
        return text;
    }
};

}  // namespace

std::string Describe(const GameEvent& event) { return std::visit(Describer{}, event); }

}  // namespace yut::server
