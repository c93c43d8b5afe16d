#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  // What a damaged file leads to: an error for the caller, or (the game's own settings) the
  // file kept aside under another name and a fresh one in its place.
  enum class OnDamage { Throw, StartAfresh };

  // With StartAfresh the file's integrity is checked here, and a damaged one is replaced.
  explicit Database(const std::filesystem::path& file, OnDamage onDamage = OnDamage::Throw);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  void exec(std::string_view sql);
  const std::filesystem::path& file() const { return file_; }

  // A table of this file with a copy in memory. When the file is replaced, `release` runs
  // before the old connection closes (drop prepared statements), `restore` once the fresh
  // file is open (create the table and write what memory holds, so nothing of the run is lost).
  class Keeper {
   public:
    virtual void release() = 0;
    virtual void restore() = 0;

   protected:
    ~Keeper() = default;
  };
  void keep(Keeper& keeper);
  void forget(Keeper& keeper);

  // Runs `body` as one transaction: what it writes reaches the file together, or, when it
  // throws, nothing does and the memory it changed is put back (see onRollback). Damage met
  // on the way replaces the file (StartAfresh) and the body runs once more on the fresh one.
  // Inside an open transaction it joins that one.
  void transact(const std::function<void()>& body);
  bool inTransaction() const { return depth_ > 0; }
  // One statement's worth of writing, committed on its own (inside a transaction it joins
  // it): cheaper than `transact` when memory is changed only after it succeeds. Damage met
  // replaces the file (StartAfresh) and `write` runs once more on the fresh one.
  void writeAlone(const std::function<void()>& write);
  // Inside a transaction: `undo` runs if it rolls back, newest first. Outside one: nothing.
  void onRollback(std::function<void()> undo);

  // For Transaction: begin joins an open transaction; commit and rollback end the outermost.
  void begin();
  void commit();
  void rollback() noexcept;

  // A read found the file damaged: with StartAfresh the file is replaced (true), else false.
  bool startAfresh(const DatabaseError& cause);
  // Every failure passes here, so damage met anywhere is known at the end of the transaction.
  [[noreturn]] void fail(const std::string& what, int code);

 private:
  void open();
  void checkIntegrity();
  void close() noexcept;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  OnDamage onDamage_;
  std::vector<Keeper*> keepers_;
  int depth_ = 0;
  std::vector<std::function<void()>> undo_;
  std::optional<DatabaseError> damage_;  // met and not yet answered by a fresh file
  unsigned generation_ = 0;              // fresh files taken this run
  bool recovering_ = false;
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
