#pragma once
// The players' store's tables, versioned by SQLite's user_version, and the forward migrations
// that bring a file of any older version up to the current one, each in its own transaction.
//
// A file is refused (StoreRefused: the path and SQLite's or our reason) when it is not a
// database, fails SQLite's quick check, belongs to another program (another application id, or
// tables without ours) or was written by a newer version. A refused file is never written to.
#include "server/store/SqliteConnection.hpp"

#include <stdexcept>
#include <string>

namespace yut::server {

class StoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "YUT1" in the database header's application id field: marks a file as this server's store.
constexpr int64_t STORE_APPLICATION_ID = 0x59555431;
constexpr int STORE_SCHEMA_VERSION = 2;

// Checks, reading only, that the open file is ours or empty. Throws StoreRefused, naming `path`.
void CheckStoreFile(SqliteConnection& db, const std::string& path);
// Brings a checked file to STORE_SCHEMA_VERSION. Throws StoreRefused, naming `path`.
void MigrateStoreSchema(SqliteConnection& db, const std::string& path);

// The schema version a file has (0: a new file).
int StoreSchemaVersion(SqliteConnection& db);

}  // namespace yut::server
