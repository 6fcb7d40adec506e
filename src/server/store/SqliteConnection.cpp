/*
 * Wraps SQLite's handles in owning objects and turns its failure codes into SqliteError. A
 * connection prepares statements, which are bound, stepped and reset for the next use; a
 * transaction puts BEGIN and COMMIT or ROLLBACK around them. Statements ask the connection's
 * handle for error texts, so the connection has to stay open while they are in use.
 */
#include "server/store/SqliteConnection.hpp"

#include <sqlite3.h>

#include <utility>

namespace yut::server {

bool SqliteError::Transient() const {
    // Code() drops the extended part, so SQLITE_BUSY_SNAPSHOT, 517, is 5 here and matches
    // SQLITE_BUSY.
    switch (Code()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_READONLY: return true;
        default: return false;
    }
}

namespace {

// With a handle, the text is that of the connection's latest failed call, so no other call on it
// may come between the failure and this one.
[[noreturn]] void Throw(sqlite3* db, int code) {
    throw SqliteError(code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace

SqliteStatement::~SqliteStatement() {
    if (statement_ != nullptr) sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test a self-move would finalize the statement and then keep the dead pointer.
    if (this != &other) {
        if (statement_ != nullptr) sqlite3_finalize(statement_);
        db_ = other.db_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

void SqliteStatement::Fail(int code) const { Throw(db_, code); }

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (const int code = sqlite3_bind_int64(statement_, index, value); code != SQLITE_OK) Fail(code);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before
    // Step.
    const int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) Fail(code);
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The statement is reset so that the next use starts clean; the error is the step's.
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement_);
    throw SqliteError(code, message);
}

void SqliteStatement::Run() {
    // Rows that do come are stepped over and dropped, so the statement runs to its end before it
    // is reset.
    while (Step()) {
    }
    Reset();
}

void SqliteStatement::Reset() {
    // The result is ignored because it repeats an error that Step has already thrown. SQLite keeps
    // bindings across a reset, hence the separate clear: a parameter not bound again is then NULL.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int64_t SqliteStatement::Int64(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::Text(int column) const {
    // The pointer is null for NULL and for a zero-length value, and both become an empty string.
    // The length comes from SQLite, so NUL bytes inside the value survive.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

SqliteConnection::SqliteConnection(const std::string& path, OpenMode mode) {
    // NOMUTEX leaves out SQLite's own locking of the connection, so callers must not use one
    // connection from two threads at once.
    const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        // SQLite can hand out a handle even when opening fails. It is closed here because the
        // destructor does not run after a throwing constructor, and the message is copied first
        // because it belongs to the handle.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(code, message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteConnection::~SqliteConnection() {
    // The v2 form puts off the real close until statements still alive are finalized.
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

void SqliteConnection::Execute(const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(code, message);
    }
}

SqliteStatement SqliteConnection::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // Compiles just the first statement of the text. PERSISTENT tells SQLite that the statement
    // may be kept for a long time.
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK) Throw(db_, code);
    return SqliteStatement(db_, statement);
}

void SqliteConnection::SetBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

int64_t SqliteConnection::QueryInt64(const std::string& sql) {
    auto statement = Prepare(sql);
    // No row and a NULL value both give 0.
    return statement.Step() ? statement.Int64(0) : 0;
}

std::string SqliteConnection::QueryText(const std::string& sql) {
    auto statement = Prepare(sql);
    return statement.Step() ? statement.Text(0) : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteConnection& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    if (done_) return;
    try {
        db_.Execute("ROLLBACK");
    } catch (const SqliteError&) {
        // SQLite may have rolled back by itself already (a full disk does that).
    }
}

void SqliteTransaction::Commit() {
    db_.Execute("COMMIT");
    // Set after COMMIT has succeeded: if it throws, for example on a busy file, the destructor
    // still rolls back.
    done_ = true;
}

}  // namespace yut::server
