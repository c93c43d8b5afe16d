#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ct {

// A failure SQLite reported, with its result code (the primary one, e.g. SQLITE_CORRUPT).
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  // The file is not a database, or one whose pages are damaged or missing.
  bool damaged() const;

 private:
  int code_;
};

// One SQLite connection in WAL mode. Each statement outside a transaction commits on its
// own, so a value is in the file (and survives the death of the process) once the call returns.
class Database {
 public:
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  void exec(std::string_view sql);
  const std::filesystem::path& file() const { return file_; }

 private:
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

// A prepared statement, reset after every step.
class Statement {
 public:
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, long long value);
  Statement& bind(int index, double value);
  bool step();  // true while a row is available
  void run();   // steps to the end and resets; throws on failure
  void reset();
  int columnType(int index) const;
  long long columnInt(int index) const;
  double columnDouble(int index) const;
  std::string columnText(int index) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace ct
