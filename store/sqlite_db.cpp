/*
 * Wraps an SQLite connection and its prepared statements, and turns SQLite's codes into Result and
 * Status. A caller opens a SqliteDb, prepares a Statement, chains the binds, then steps through
 * rows and reads columns, or calls Run when no row is wanted. A failed bind is held back and
 * reported by the next Step. The connection is opened without SQLite's own mutex, so callers must
 * use it and its statements from one thread at a time.
 */
#include "store/sqlite_db.h"

namespace lumidell::store {
namespace {

// A file that is not a database, or a damaged one, is of the wrong form (Invalid): its owner
// may set it aside; anything else is a failure of the moment.
platform::Error DbError(sqlite3* db, std::string_view what) {
  // The low byte of an extended code is its primary code. The connection keeps only its latest
  // error, so this must run before any other call on it.
  const int code = sqlite3_errcode(db) & 0xff;
  const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
  return platform::Error{std::string(what) + ": " + sqlite3_errmsg(db),
                         damaged ? platform::ErrorKind::Invalid : platform::ErrorKind::Failed};
}

}  // namespace

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(other.statement_), bindError_(other.bindError_) {
  // Finalizing a null statement does nothing, so the moved-from object does not release what the
  // new one now owns.
  other.statement_ = nullptr;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLite copies the bytes at once, so the caller's text may go away before Step.
  const int rc = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) bindError_ = rc;
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t number) {
  const int rc = sqlite3_bind_int64(statement_, index, number);
  if (rc != SQLITE_OK) bindError_ = rc;
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  const int rc = sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) bindError_ = rc;
  return *this;
}

Result<bool> Statement::Step() {
  if (bindError_ != SQLITE_OK) return platform::Error{std::string("binding a value: ") + sqlite3_errstr(bindError_)};
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return DbError(db_, "running a statement");
}

Status Statement::Run() {
  for (;;) {
    auto row = Step();
    if (!row) return row.error();
    if (!*row) return Status::Ok();
  }
}

std::string Statement::Text(int column) const {
  // The size is asked for after the text, because fetching the text may convert the value and
  // change its size. A NULL column reads as an empty string.
  const auto* text = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Blob(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

Result<std::unique_ptr<SqliteDb>> SqliteDb::Open(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // SQLite may hand back a connection even when opening fails; its message is read first, then
    // it is closed.
    sqlite3_close_v2(db);
    return platform::Error{std::move(message)};
  }
  sqlite3_extended_result_codes(db, 1);
  return std::unique_ptr<SqliteDb>(new SqliteDb(db));
}

SqliteDb::~SqliteDb() { sqlite3_close_v2(db_); }

Status SqliteDb::Exec(const char* sql) {
  char* message = nullptr;
  if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message); rc != SQLITE_OK) {
    const bool damaged = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
    platform::Error error{std::string("running \"") + sql + "\": " + (message ? message : "unknown error"),
                          damaged ? platform::ErrorKind::Invalid : platform::ErrorKind::Failed};
    sqlite3_free(message);
    return error;
  }
  return Status::Ok();
}

Result<Statement> SqliteDb::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Only the first statement in the text is compiled; scripts of several go through Exec.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    return DbError(db_, "preparing a statement");
  }
  return Statement(db_, statement);
}

int SqliteDb::Changes() const { return sqlite3_changes(db_); }

std::string SqliteDb::LastError() const { return sqlite3_errmsg(db_); }

}  // namespace lumidell::store
