#include "server/store/PlayerTables.hpp"

#include "server/store/StoreSchema.hpp"

#include <sqlite3.h>

#include <map>

namespace yut::server {
namespace {

// ProfileOf reads these columns by position, 0 to 10, so a change of order here needs the same
// change there. It is a macro so that the text joins the SQL literals around it.
#define YUT_PROFILE_COLUMNS \
    "user_id, name, rating, matches, wins, catches, last_seen, badge_range, badge, frame, name_tag"

PlayerProfile ProfileOf(const SqliteStatement& row) {
    PlayerProfile profile;
    profile.userId = row.Int64(0);
    profile.name = row.Text(1);
    profile.rating = row.Int64(2);
    profile.matches = row.Int64(3);
    profile.wins = row.Int64(4);
    profile.catches = row.Int64(5);
    profile.lastSeenMs = row.Int64(6);
    profile.looks.badgeRange = static_cast<int>(row.Int64(7));
    profile.looks.badge = row.Int64(8);
    profile.looks.frame = row.Int64(9);
    profile.looks.nameTag = row.Int64(10);
    return profile;
}

}  // namespace

std::unique_ptr<SqliteConnection> OpenPlayerDatabase(const std::string& path, std::chrono::milliseconds busyTimeout) {
    std::unique_ptr<SqliteConnection> db;
    try {
        db = std::make_unique<SqliteConnection>(path, SqliteConnection::OpenMode::ReadWriteCreate);
    } catch (const SqliteError& e) {
        throw StoreRefused("the players store " + path + " cannot be opened: " + e.what());
    }
    db->SetBusyTimeout(busyTimeout);
    // Comes before the switch to WAL, which is stored in the file itself: a file that is refused
    // here has not been changed by it.
    CheckStoreFile(*db, path);
    try {
        // WAL: readers never wait for the writer, and several processes share the file. A commit
        // is in the log before it returns, so a killed process loses no committed match.
        db->Execute("PRAGMA journal_mode = WAL");
        // NORMAL does not sync the log at each commit, so a power cut, unlike a killed process,
        // can still drop the latest ones.
        db->Execute("PRAGMA synchronous = NORMAL");
        // SQLite keeps this setting per connection, not in the file, so it is set at each open.
        db->Execute("PRAGMA foreign_keys = ON");
    } catch (const SqliteError& e) {
        throw StoreRefused("the players store " + path + " cannot be used: " + e.what());
    }
    MigrateStoreSchema(*db, path);
    return db;
}

// The connection is borrowed and must outlive this object. In the upsert, ?3 is the signed rating
// change: a new player with -20 starts at 0, one at 15 with -20 drops to 0, one at 100 with 30
// reaches 130. The update adds ?3 and not excluded.rating, which is already raised to 0 and would
// hide a loss.
PlayerTables::PlayerTables(SqliteConnection& db)
    : db_(db),
      find_(db.Prepare("SELECT " YUT_PROFILE_COLUMNS " FROM players WHERE user_id = ?1")),
      insertMatch_(db.Prepare("INSERT INTO matches (room_id, started_at, ended_at, length_ms, turns, winner_team) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")),
      upsertPlayer_(
          db.Prepare("INSERT INTO players (user_id, name, rating, matches, wins, catches, last_seen) "
                     "VALUES (?1, ?2, max(0, ?3), 1, ?4, ?5, ?6) "
                     "ON CONFLICT (user_id) DO UPDATE SET name = excluded.name, rating = max(0, rating + ?3), "
                     "matches = matches + 1, wins = wins + ?4, catches = catches + ?5, last_seen = ?6 "
                     "RETURNING rating")),
      insertSeat_(db.Prepare("INSERT INTO match_seats (match_id, seat, user_id, name, team, ranking, rank_point, "
                             "catches, winner, rating_after) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")) {}

std::optional<PlayerProfile> PlayerTables::Find(int64_t userId) {
    find_.Bind(1, userId);
    std::optional<PlayerProfile> found;
    if (find_.Step()) found = ProfileOf(find_);
    // Ends the read: a statement left on its row would keep its snapshot open and could not be
    // bound again.
    find_.Reset();
    return found;
}

std::vector<PlayerProfile> PlayerTables::All() {
    auto select = db_.Prepare("SELECT " YUT_PROFILE_COLUMNS " FROM players ORDER BY user_id");
    std::vector<PlayerProfile> players;
    while (select.Step()) players.push_back(ProfileOf(select));
    return players;
}

// An exception anywhere before Commit makes the transaction's destructor roll everything back, so
// the caller can hand in the same match again without counting it twice.
void PlayerTables::RecordMatch(const MatchRecord& match, int64_t nowMs) {
    SqliteTransaction transaction(db_);
    insertMatch_.Bind(1, match.roomId)
        .Bind(2, match.startedAtMs)
        .Bind(3, match.endedAtMs)
        .Bind(4, match.lengthMs)
        .Bind(5, match.turns)
        .Bind(6, match.winnerTeam);
    insertMatch_.Run();
    // Taken before the loop, because inserting players and seats can move the connection's last
    // row id.
    const int64_t matchId = sqlite3_last_insert_rowid(db_.Handle());
    for (const auto& seat : match.seats) {
        std::optional<int64_t> ratingAfter;
        if (!seat.IsBot()) {
            upsertPlayer_.Bind(1, seat.userId)
                .Bind(2, seat.name)
                .Bind(3, seat.rankPoint)
                .Bind(4, seat.winner ? 1 : 0)
                .Bind(5, seat.catches)
                .Bind(6, nowMs);
            // The first step already applies the change and yields the RETURNING row. The new
            // rating is read before Reset, which ends access to that row.
            if (upsertPlayer_.Step()) ratingAfter = upsertPlayer_.Int64(0);
            upsertPlayer_.Reset();
        }
        insertSeat_.Bind(1, matchId)
            .Bind(2, seat.seat)
            .Bind(3, seat.userId)
            .Bind(4, seat.name)
            .Bind(5, seat.team)
            .Bind(6, seat.ranking)
            .Bind(7, seat.rankPoint)
            .Bind(8, seat.catches)
            .Bind(9, seat.winner ? 1 : 0);
        // For a bot the parameter stays unbound and rating_after is stored as NULL; Run clears the
        // bindings when it finishes, so the rating of the seat before does not carry over.
        if (ratingAfter) insertSeat_.Bind(10, *ratingAfter);
        insertSeat_.Run();
    }
    transaction.Commit();
}

// Does not create a player. SQLite counts a matched row as changed even when the new looks equal
// the old ones, so false means that no row has this id.
bool PlayerTables::SetLooks(int64_t userId, const PlayerLooks& looks) {
    auto update =
        db_.Prepare("UPDATE players SET badge_range = ?2, badge = ?3, frame = ?4, name_tag = ?5 WHERE user_id = ?1");
    update.Bind(1, userId).Bind(2, looks.badgeRange).Bind(3, looks.badge).Bind(4, looks.frame).Bind(5, looks.nameTag);
    update.Run();
    return sqlite3_changes(db_.Handle()) > 0;
}

// The join gives one row per seat, with the match's columns repeated. Rows of one match must
// follow each other, since a new MatchRecord starts whenever the match id changes; the ORDER BY
// provides that.
std::vector<MatchRecord> PlayerTables::Matches(std::optional<int64_t> userId) {
    std::string sql =
        "SELECT m.match_id, m.room_id, m.started_at, m.ended_at, m.length_ms, m.turns, m.winner_team, s.seat, "
        "s.user_id, s.name, s.team, s.ranking, s.rank_point, s.catches, s.winner FROM matches m JOIN match_seats s "
        "ON s.match_id = m.match_id";
    // Selects by match id rather than by s.user_id, so the other seats of the user's matches are
    // returned as well.
    if (userId) sql += " WHERE m.match_id IN (SELECT match_id FROM match_seats WHERE user_id = ?1)";
    sql += " ORDER BY m.match_id, s.seat";
    auto select = db_.Prepare(sql);
    if (userId) select.Bind(1, *userId);
    std::vector<MatchRecord> matches;
    // Row ids assigned by SQLite start at 1, so the first row differs from this and opens a match.
    int64_t current = -1;
    while (select.Step()) {
        if (select.Int64(0) != current) {
            current = select.Int64(0);
            MatchRecord match;
            match.matchId = current;
            match.roomId = select.Int64(1);
            match.startedAtMs = select.Int64(2);
            match.endedAtMs = select.Int64(3);
            match.lengthMs = select.Int64(4);
            match.turns = static_cast<int>(select.Int64(5));
            match.winnerTeam = static_cast<int>(select.Int64(6));
            matches.push_back(std::move(match));
        }
        const auto seatIndex = select.Int64(7);
        // The seat number is the array index, so 4 or -1 from the file is skipped instead of
        // writing outside the four places. A place without a row keeps its defaults, and its user
        // id 0 makes it count as a bot.
        if (seatIndex < 0 || seatIndex >= static_cast<int64_t>(matches.back().seats.size())) continue;
        MatchSeatRecord& seat = matches.back().seats[static_cast<std::size_t>(seatIndex)];
        seat.seat = static_cast<int>(seatIndex);
        seat.userId = select.Int64(8);
        seat.name = select.Text(9);
        seat.team = static_cast<int>(select.Int64(10));
        seat.ranking = static_cast<int>(select.Int64(11));
        seat.rankPoint = static_cast<int>(select.Int64(12));
        seat.catches = static_cast<int>(select.Int64(13));
        seat.winner = select.Int64(14) != 0;
    }
    return matches;
}

int64_t PlayerTables::MatchCount() { return db_.QueryInt64("SELECT count(*) FROM matches"); }

#undef YUT_PROFILE_COLUMNS

}  // namespace yut::server
