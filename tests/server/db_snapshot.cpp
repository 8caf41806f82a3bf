/*
 * Reads a store file through a read-only SQLite connection and turns its tables into one text that
 * can be compared or searched. DumpStoreTables asks Rows for the table names, then for each
 * table's contents.
 */
#include "tests/server/db_snapshot.h"

#include <sqlite3.h>

#include <vector>

namespace lumidell::testkit {
namespace {

std::vector<std::string> Rows(sqlite3* db, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  // The failure becomes a row of its own, so it cannot pass for an empty table.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return {"cannot read: " + sql};
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = sqlite3_column_text(statement, i);
      row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  return rows;
}

}  // namespace

std::string DumpStoreTables(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle to release.
    sqlite3_close(db);
    return "cannot open " + file.string();
  }
  std::string dump;
  // Table names come from the file's own catalogue, not from the test's input.
  for (const std::string& table : Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    dump += "[" + table + "]\n";
    // A fixed row order keeps two dumps comparable.
    for (const std::string& row : Rows(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid")) dump += row + "\n";
  }
  sqlite3_close(db);
  return dump;
}

}  // namespace lumidell::testkit
