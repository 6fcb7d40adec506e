/*
 * Gives the enumerators of the rules readable names as string literals, which callers need not
 * free.
 */
#include "server/rules/YutTypes.hpp"

namespace yut::server {

const char* NameOf(StickResult r) {
    switch (r) {
        case StickResult::BACK_DO: return "BACK_DO";
        case StickResult::NAK: return "NAK";
        case StickResult::DO: return "DO";
        case StickResult::GAE: return "GAE";
        case StickResult::GEOL: return "GEOL";
        case StickResult::YUT: return "YUT";
        case StickResult::MO: return "MO";
    }
    // Reached by a number cast to StickResult that matches no enumerator; the switch has no
    // default, so compilers can warn about an enumerator left out.
    return "?";
}

const char* NameOf(Side s) { return s == Side::Cow ? "Cow" : "Rat"; }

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
