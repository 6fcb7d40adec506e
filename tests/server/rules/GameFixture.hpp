#pragma once
// Helpers for game tests: a started game with fixed first seat and jobs, positions built from
// trails, scripted throws, and event filters.
#include "server/rules/Game.hpp"

#include <string>
#include <variant>
#include <vector>

namespace yut::server::testing {

using R = YutResult;

inline GameConfig QuietConfig() {
    GameConfig c;
    c.firstSeat = 0;
    c.skillsEnabled = false;
    c.jobs = {{3, 3}, {3, 3}, {3, 3}, {3, 3}};
    c.tiers = {{1, 2}, {1, 2}, {1, 2}, {1, 2}};
    return c;
}

inline Game StartedGame(GameConfig config = QuietConfig(), uint64_t seed = 7) {
    Game game(std::move(config), seed);
    game.Start();
    return game;
}

// The trail of a unit that walked the outer ring from the start corner to `station`.
inline std::vector<int> Outer(int station) {
    std::vector<int> t{START_POSITION};
    for (int s = 1; s <= station; ++s) t.push_back(s);
    return t;
}

template <class T>
std::vector<T> EventsOf(const ActionResult& r) {
    std::vector<T> found;
    for (const auto& e : r.events)
        if (const T* t = std::get_if<T>(&e)) found.push_back(*t);
    return found;
}

// A compact outline of an action's events, e.g. "moved caught 300".
inline std::string Outline(const ActionResult& r) {
    std::string text;
    for (const auto& e : r.events) {
        if (!text.empty()) text += " ";
        text += std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, PhaseChanged>)
                    return std::to_string(static_cast<int>(v.state));
                else if constexpr (std::is_same_v<T, GameStarted>)
                    return "started";
                else if constexpr (std::is_same_v<T, ThrowResult>)
                    return "threw";
                else if constexpr (std::is_same_v<T, MoveOptions>)
                    return "options";
                else if constexpr (std::is_same_v<T, UnitMoved>)
                    return "moved";
                else if constexpr (std::is_same_v<T, Grouped>)
                    return "grouped";
                else if constexpr (std::is_same_v<T, Caught>)
                    return "caught";
                else if constexpr (std::is_same_v<T, SkillActivated>)
                    return "skill";
                else if constexpr (std::is_same_v<T, UnitUpdated>)
                    return "updated";
                else if constexpr (std::is_same_v<T, Teleported>)
                    return "teleported";
                else if constexpr (std::is_same_v<T, ResultsForfeited>)
                    return "forfeited";
                else
                    return "ended";
            },
            e);
    }
    return text;
}

// Destinations per listed unit, in listing order.
inline std::vector<std::vector<int>> LegalMoves(const Game& game) {
    std::vector<std::vector<int>> d;
    for (const auto& m : game.LegalMoves()) d.push_back(m.destinations);
    return d;
}

inline std::string Log(const ActionResult& r) {
    std::string text;
    for (const auto& e : r.events) text += Describe(e) + "\n";
    return text;
}

}  // namespace yut::server::testing
