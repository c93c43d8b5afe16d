#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Database.h"

namespace ct::test {

namespace detail {
inline long long single(Database& db, const std::string& sql) {
  Statement query(db, sql);
  const long long value = query.step() ? query.columnInt(0) : -1;
  query.reset();
  return value;
}
}  // namespace detail

// Every COMMIT on the connection fails from now on, after the transaction's writes ran, as
// when the disk fills up as the transaction reaches the file.
inline void refuseCommits(Database& db) {
  sqlite3_commit_hook(db.handle(), [](void*) { return 1; }, nullptr);
}

// Points the key index of `table` at the table's own pages, as a damaged file would: every
// read by key still works from the table, but the next write through the index fails with
// "database disk image is malformed". Done on the connection the game itself uses.
inline void breakKeyIndex(Database& db, const std::string& table) {
  const long long root = detail::single(db, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
  const long long version = detail::single(db, "PRAGMA schema_version");
  db.exec("PRAGMA writable_schema=ON");
  db.exec("UPDATE sqlite_master SET rootpage = " + std::to_string(root) + " WHERE name = 'sqlite_autoindex_" + table +
          "_1'");
  db.exec("PRAGMA schema_version=" + std::to_string(version + 1));
  db.exec("PRAGMA writable_schema=OFF");
}

// Overwrites the first page of `table` in a closed database file with garbage.
inline void damageTable(const std::filesystem::path& file, const std::string& table) {
  long long root = 0, pageSize = 0;
  {
    Database db(file);
    root = detail::single(db, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
    pageSize = detail::single(db, "PRAGMA page_size");
  }
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp((root - 1) * pageSize);
  for (long long i = 0; i < pageSize; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
}

}  // namespace ct::test
