#pragma once
// A thin owner of one SQLite connection and its prepared statements. Values always go in through
// bound parameters; a failure throws SqliteError with SQLite's own message and result code.
//
//   SqliteConnection db("players.db", SqliteConnection::OpenMode::ReadWriteCreate);
//   auto select = db.Prepare("SELECT rating FROM players WHERE user_id = ?1");
//   select.Bind(1, userId);
//   if (select.Step()) rating = select.Int64(0);
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace yut::server {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // SQLite's primary result code (SQLITE_BUSY, SQLITE_FULL, SQLITE_NOTADB, ...).
    int Code() const { return code_ & 0xFF; }
    // A fault that may go away by itself: another writer holds the file, the disk is full, an I/O
    // error. Anything else is a fault of the file or of the statement.
    bool Transient() const;

private:
    int code_;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement& Bind(int index, int64_t value);
    // Bytes as given, NUL bytes included.
    SqliteStatement& Bind(int index, std::string_view text);
    // True while a row is there to read; false once the statement is done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    // Ready to bind and step again.
    void Reset();

    int64_t Int64(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    [[noreturn]] void Fail(int code) const;
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

class SqliteConnection {
public:
    enum class OpenMode { ReadOnly, ReadWriteCreate };
    // ":memory:" opens a database in memory. Throws SqliteError when the file cannot be opened.
    SqliteConnection(const std::string& path, OpenMode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements without parameters (schema, pragmas, BEGIN/COMMIT).
    void Execute(const std::string& sql);
    SqliteStatement Prepare(std::string_view sql);
    // How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    // The first column of the first row of a statement without parameters.
    int64_t QueryInt64(const std::string& sql);
    std::string QueryText(const std::string& sql);

    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Begins an immediate transaction (the write lock is taken at once, so a busy file shows at the
// start rather than halfway) and rolls it back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& db);
    ~SqliteTransaction();
    void Commit();

private:
    SqliteConnection& db_;
    bool done_ = false;
};

}  // namespace yut::server
