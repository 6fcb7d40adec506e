#pragma once
// The players store's statements over one open connection: read a profile, list them, record a
// finished match, change a player's looks. Used by the server's store threads and by the
// operator's `yut players` command alike.
//
//   auto db = OpenPlayerDatabase("players.db", std::chrono::seconds(5));  // checked, migrated
//   PlayerTables tables(*db);
//   tables.RecordMatch(match, nowMs);
#include "server/store/PlayerStore.hpp"
#include "server/store/SqliteConnection.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace yut::server {

// Opens the file (created when missing; ":memory:" keeps nothing), refuses it when it is not a
// players store (StoreRefused, with the path), sets WAL mode and the busy timeout, and migrates it.
std::unique_ptr<SqliteConnection> OpenPlayerDatabase(const std::string& path, std::chrono::milliseconds busyTimeout);

class PlayerTables {
public:
    explicit PlayerTables(SqliteConnection& db);

    std::optional<PlayerProfile> Find(int64_t userId);
    // Every player, by user id.
    std::vector<PlayerProfile> All();
    // One transaction: the match, its seats, and each human's rating and record.
    void RecordMatch(const MatchRecord& match, int64_t nowMs);
    // False when the store has no such player.
    bool SetLooks(int64_t userId, const PlayerLooks& looks);
    // Matches by id, oldest first; with a user id, only those the user played.
    std::vector<MatchRecord> Matches(std::optional<int64_t> userId = std::nullopt);
    int64_t MatchCount();

private:
    SqliteConnection& db_;
    SqliteStatement find_;
    SqliteStatement insertMatch_;
    SqliteStatement upsertPlayer_;
    SqliteStatement insertSeat_;
};

}  // namespace yut::server
