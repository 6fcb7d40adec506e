#pragma once
// Every setting of the game server, with the defaults `yut server` uses. Tests shrink the
// durations; `yut play` embeds a server with an in-memory secret.
#include "server/bots/BotLevel.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace yut::server {

struct ServerMetrics;
class ThinkingPool;
class PlayerStore;

enum class Pace {
    Normal,  // Phases wait for the clients' animations (a step takes 0.25 s).
    Fast,    // Phases follow each other as soon as the rules allow.
};

struct ServerConfig {
    using Duration = std::chrono::milliseconds;

    std::string host = "127.0.0.1";
    uint16_t port = 0;   // 0 picks a free port; GameServer::Port() tells which.
    std::string secret;  // HMAC key of the session tokens; required.
    int threads = 1;
    // CPUs the game threads run on: thread i on gameCpus[i % size]; empty leaves them to the system.
    // A thread of its own per core keeps the system from stacking two game threads on one core, where
    // each waits out the other's turn, while another core idles (it places a woken thread beside
    // its waker).
    std::vector<int> gameCpus;

    // Matchmaking: a room starts with four linked players, or with bots in the empty seats once
    // the first waiting player has waited this long.
    Duration fillWait = std::chrono::seconds(5);
    bool botsEnabled = true;

    // Phase limits; when one runs out the server acts for the player.
    Duration throwTime = std::chrono::seconds(10);
    Duration moveTime = std::chrono::seconds(15);
    Pace pace = Pace::Normal;
    uint64_t seed = 0;  // 0: seeded from the system's random source.

    std::unordered_set<int64_t> bannedUsers;

    // Connection safety.
    Duration linkTimeout = std::chrono::seconds(10);     // An unlinked connection is closed after this.
    Duration silenceTimeout = std::chrono::seconds(15);  // Nothing received for this long counts as a drop.
    Duration resumeWindow = std::chrono::seconds(60);    // A dropped seat is held this long.
    std::size_t maxFrameBytes = 64 * 1024;
    // Connections open at once; above it a new connection gets 20097 (no game) and is closed.
    // 0: as many as the open-file limit leaves room for (the server raises its soft limit to the
    // hard one when it starts).
    int maxConnections = 0;
    double requestBurst = 20;  // Requests allowed at once, refilled at this many per second.

    // How long a bot thinks before acting at normal pace.
    Duration botThinkTime = std::chrono::milliseconds(900);

    // Readiness turns 503 ("full") while this many rooms are open; 0: no limit.
    int maxRooms = 0;
    // A drain lets the running rooms play this long; the rooms left then end unfinished.
    Duration drainTime = std::chrono::seconds(900);
    // Where the server counts what it does (ServerMetrics.hpp: the tests read it, the admin port
    // exports it); GameServer makes one when none is given.
    std::shared_ptr<ServerMetrics> metrics;
    // How well the bots play, in empty seats and for dropped players alike.
    BotLevel botLevel = BotLevel::Normal;
    // Threads the searching bots think on, apart from the game's threads (0: as many as `threads`).
    int botThreads = 0;
    // Where rooms hand their bots' searches: set by GameServer to its pool. Null: a bot searches
    // on its room's strand.
    ThinkingPool* thinkingPool = nullptr;
    // What the server remembers of its players (ratings, records, looks): the rooms read it when a
    // match starts and write each finished match to it. Null: the server remembers nothing.
    std::shared_ptr<PlayerStore> players;
};

}  // namespace yut::server
