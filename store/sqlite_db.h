#pragma once
// A thin owner of one SQLite connection and its statements. Values only ever reach SQL through
// Bind, never through the text of a statement.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::store {

using platform::Result;
using platform::Status;

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters are numbered from 1, as in SQL.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t number);
  Statement& BindBlob(int index, std::string_view bytes);
  // True while a row is ready to read, false once the statement is done.
  Result<bool> Step();
  Status Run();  // steps to the end

  std::string Text(int column) const;
  std::int64_t Int(int column) const;
  std::string Blob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_;
  int bindError_ = SQLITE_OK;
};

class SqliteDb {
 public:
  static Result<std::unique_ptr<SqliteDb>> Open(const std::filesystem::path& path);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // For fixed statements only (schema, pragmas, transactions).
  Status Exec(const char* sql);
  Result<Statement> Prepare(std::string_view sql);
  // Rows changed by the last statement.
  int Changes() const;
  std::string LastError() const;

 private:
  explicit SqliteDb(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace lumidell::store
