#include "server/store/StoreSchema.hpp"

#include <fmt/format.h>

#include <array>

namespace yut::server {
namespace {

// Each entry takes a file from version i to version i + 1. Entries are never edited once shipped:
// a change of the tables is a new entry.
constexpr std::array<const char*, STORE_SCHEMA_VERSION> MIGRATIONS = {
    // 1: players with their rating and record; matches with their seats.
    R"sql(
CREATE TABLE players (
    user_id   INTEGER PRIMARY KEY,
    name      TEXT    NOT NULL,
    rating    INTEGER NOT NULL DEFAULT 0 CHECK (rating >= 0),
    matches   INTEGER NOT NULL DEFAULT 0,
    wins      INTEGER NOT NULL DEFAULT 0,
    last_seen INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE matches (
    match_id    INTEGER PRIMARY KEY AUTOINCREMENT,
    room_id     INTEGER NOT NULL,
    ended_at    INTEGER NOT NULL,
    length_ms   INTEGER NOT NULL,
    winner_team INTEGER NOT NULL
);
CREATE TABLE match_seats (
    match_id   INTEGER NOT NULL REFERENCES matches (match_id),
    seat       INTEGER NOT NULL,
    user_id    INTEGER NOT NULL,
    team       INTEGER NOT NULL,
    rank_point INTEGER NOT NULL,
    winner     INTEGER NOT NULL,
    PRIMARY KEY (match_id, seat)
);
CREATE INDEX match_seats_by_user ON match_seats (user_id);
)sql",
    // 2: catches and the chosen looks per player; a match's start and turns, a seat's name,
    // ranking, catches and the rating it left the player with.
    R"sql(
ALTER TABLE players ADD COLUMN catches    INTEGER NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN badge_range INTEGER NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN badge      INTEGER NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN frame      INTEGER NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN name_tag   INTEGER NOT NULL DEFAULT 0;
ALTER TABLE matches ADD COLUMN started_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE matches ADD COLUMN turns      INTEGER NOT NULL DEFAULT 0;
ALTER TABLE match_seats ADD COLUMN name         TEXT    NOT NULL DEFAULT '';
ALTER TABLE match_seats ADD COLUMN ranking      INTEGER NOT NULL DEFAULT 0;
ALTER TABLE match_seats ADD COLUMN catches      INTEGER NOT NULL DEFAULT 0;
ALTER TABLE match_seats ADD COLUMN rating_after INTEGER;
)sql",
};

// The first lines of SQLite's integrity report, on one line.
std::string Summary(const std::string& report) {
    constexpr int LINES = 4;
    std::string out;
    std::size_t at = 0;
    for (int line = 0; line < LINES && at < report.size(); ++line) {
        const std::size_t end = std::min(report.find('\n', at), report.size());
        out += (out.empty() ? "" : "; ") + report.substr(at, end - at);
        at = end + 1;
    }
    return at < report.size() ? out + "; ..." : out;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
    throw StoreRefused(fmt::format("the players store {} cannot be used: {}", path, why));
}

}  // namespace

int StoreSchemaVersion(SqliteConnection& db) { return static_cast<int>(db.QueryInt64("PRAGMA user_version")); }

void CheckStoreFile(SqliteConnection& db, const std::string& path) {
    // Only reads until the file is known to be ours: a foreign or broken file stays as it was.
    int version = 0;
    int64_t applicationId = 0;
    int64_t tables = 0;
    try {
        const std::string check = db.QueryText("PRAGMA quick_check");
        if (check != "ok") Refuse(path, "the file is damaged (SQLite's quick check: " + Summary(check) + ")");
        version = StoreSchemaVersion(db);
        applicationId = db.QueryInt64("PRAGMA application_id");
        tables = db.QueryInt64("SELECT count(*) FROM sqlite_schema");
    } catch (const SqliteError& e) {
        Refuse(path, e.what());
    }
    if (applicationId != 0 && applicationId != STORE_APPLICATION_ID) {
        Refuse(path, fmt::format("it belongs to another program (application id {:#x})", applicationId));
    }
    if (version == 0 && tables > 0) Refuse(path, "it holds another program's tables");
    if (version > 0 && applicationId != STORE_APPLICATION_ID) Refuse(path, "it is not a players store");
    if (version > STORE_SCHEMA_VERSION) {
        Refuse(path, fmt::format("it was written by a newer version (schema {}, this one knows up to {})", version,
                                 STORE_SCHEMA_VERSION));
    }
}

void MigrateStoreSchema(SqliteConnection& db, const std::string& path) {
    for (;;) {
        int version = 0;
        try {
            // Another process may be migrating the same file: the version is read again under
            // the write lock, and a step it has taken meanwhile is not taken twice.
            SqliteTransaction transaction(db);
            version = StoreSchemaVersion(db);
            if (version >= STORE_SCHEMA_VERSION) {
                transaction.Commit();
                return;
            }
            db.Execute(MIGRATIONS[static_cast<std::size_t>(version)]);
            db.Execute(fmt::format("PRAGMA application_id = {}", STORE_APPLICATION_ID));
            db.Execute(fmt::format("PRAGMA user_version = {}", version + 1));
            transaction.Commit();
        } catch (const SqliteError& e) {
            Refuse(path, fmt::format("migrating it to schema {} failed: {}", version + 1, e.what()));
        }
    }
}

}  // namespace yut::server
