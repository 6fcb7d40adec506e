#pragma once
// What the server remembers of its players: per user id the name, rating, matches, wins, catches,
// when they last played and the looks they chose (badge, frame, name tag from the shipped tables),
// and every finished match (who sat where, teams, results, length).
//
// The interface keeps the game's threads off the disk: Load and RecordMatch return at once and
// call back on the store's own threads. RecordMatch adds each human's rank points to their rating
// (never below 0) in one transaction with the match's record.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace yut::server {

// The chosen cosmetics, as the member records carry them: the badge is one code of one of the
// three badge ranges (userCollection, userCollection2 or userCollection3); 0 is "none".
struct PlayerLooks {
    int badgeRange = 0;  // 1, 2 or 3; 0 with no badge
    int64_t badge = 0;
    int64_t frame = 0;
    int64_t nameTag = 0;

    bool operator==(const PlayerLooks&) const = default;
};

struct PlayerProfile {
    int64_t userId = 0;
    std::string name;
    int64_t rating = 0;
    int64_t matches = 0;
    int64_t wins = 0;
    int64_t catches = 0;
    int64_t lastSeenMs = 0;  // Unix time in milliseconds of the last match's end; 0: never.
    PlayerLooks looks;
};

struct MatchSeatRecord {
    int seat = 0;
    int64_t userId = 0;  // Bots have ids <= 0 and no profile.
    std::string name;
    int team = 0;  // 0 Cow, 1 Rat
    int ranking = 0;
    int rankPoint = 0;  // signed change of the rating
    int catches = 0;
    bool winner = false;

    bool IsBot() const { return userId <= 0; }
};

struct MatchRecord {
    int64_t matchId = 0;  // Given by the store when it writes the match.
    int64_t roomId = 0;
    int64_t startedAtMs = 0;  // Unix time in milliseconds
    int64_t endedAtMs = 0;
    int64_t lengthMs = 0;
    int turns = 0;
    int winnerTeam = 0;
    std::array<MatchSeatRecord, 4> seats;
};

enum class WriteOutcome {
    Written,  // committed to the store
    Kept,     // the store could not write it now: it is kept in memory and written again later
};

class PlayerStore {
public:
    using LoadDone = std::function<void(std::vector<PlayerProfile>)>;
    using WriteDone = std::function<void(WriteOutcome)>;

    virtual ~PlayerStore() = default;

    // The profiles of these users, in the order asked (a user the store does not know yet has a
    // fresh profile with rating 0 and no looks). `done` runs on a store thread.
    virtual void Load(std::vector<int64_t> userIds, LoadDone done) = 0;
    // Records a finished match and moves its players' ratings and records. `done` (may be null)
    // runs on the store's writing thread once the match is written or kept for a later try.
    virtual void RecordMatch(MatchRecord match, WriteDone done) = 0;
    // Waits until every call made so far has called back.
    virtual void Flush() = 0;
};

}  // namespace yut::server
