#pragma once
// What the server has done since it started, as plain counters: each is only ever raised, by any of
// the server's threads, and may be read from any thread (GameServer::Stats()). The log tells the
// same story in words; these are the numbers to check and to export.
#include <atomic>
#include <cstdint>

namespace yut::server {

struct ServerStats {
    using Counter = std::atomic<uint64_t>;

    // Admission.
    Counter connectionsOpened{0};
    Counter connectionsRefused{0};  // Over the connection limit: told no game can start, closed.
    Counter acceptFailures{0};

    // Connections closed, by reason.
    Counter closedByClient{0};
    Counter closedUnlinked{0};  // Not linked within the link time-out.
    Counter closedSilent{0};    // Nothing heard within the silence time-out.
    Counter closedFlooding{0};  // More requests than the rate limit.
    Counter closedBadFrame{0};  // A frame the parser refused (too long, malformed).
    Counter closedByServer{0};  // Refused links, replaced links, bans, seats no longer held.
    Counter closedOnError{0};   // A read or a write failed.

    // Links.
    Counter linksAccepted{0};
    Counter linksRefused{0};  // Bad, expired or malformed tokens, invalid user ids, bans.
    Counter requestsBeforeLink{0};

    // Rooms and seats.
    Counter roomsStarted{0};
    Counter roomsClosed{0};
    Counter matchesFinished{0};
    Counter seatsLeft{0};             // The player left; a bot plays the seat.
    Counter seatsDropped{0};          // The connection was lost; the seat is held for the resume window.
    Counter seatsResumed{0};          // A dropped player came back to the held seat.
    Counter seatsReleased{0};         // The resume window ran out.
    Counter standInActions{0};        // Actions a bot took for a dropped player.
    Counter phaseTimeouts{0};         // Phases that ran out: the server acted for the seat.
    Counter refusedServerActions{0};  // Actions of a bot, a time-out or the start that the rules refused.

    // Player requests ignored, by reason.
    Counter actionsMalformed{0};   // Not an action the protocol knows.
    Counter actionsClosed{0};      // No phase open for actions, or the match is over.
    Counter actionsOffTurn{0};     // Another seat is on turn.
    Counter actionsWrongPhase{0};  // A throw in the move phase or a move in the throw phase.
    Counter actionsRefused{0};     // The rules refused it (a unit or place not allowed).
    Counter actionsNoRoom{0};      // The user sits in no room, or not through this connection.
    Counter chatsIgnored{0};
};

}  // namespace yut::server
