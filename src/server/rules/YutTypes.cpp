/*
 * Turns a game phase into a short lowercase English word for display, with "?" for a value that
 * matches none of the enumerators.
 */
#include "server/rules/YutTypes.hpp"

namespace yut::server {

const char* NameOf(GamePhase p) {
    switch (p) {
        case GamePhase::NotStarted: return "not started";
        case GamePhase::Over: return "over";
        case GamePhase::Start: return "start";
        case GamePhase::Throw: return "throw";
        case GamePhase::Move: return "move";
        case GamePhase::Teleport: return "teleport";
    }
    return "?";
}

}  // namespace yut::server
