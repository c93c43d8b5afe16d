/*
 * Wraps one SQLite connection and its prepared statements, and keeps a run going when the file
 * turns out damaged. Failures in exec, prepare and step pass through fail(), which notes the first
 * damage in damage_; the outermost rollback, transact or writeAlone then answers it with
 * startAfresh. That moves the file aside, opens a new one, raises generation_ and has the keepers
 * write back what memory holds. depth_ counts nested begins, and only the outermost level sends
 * BEGIN, COMMIT or ROLLBACK.
 */
#include "runtime/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "runtime/Log.h"

namespace ct {
namespace {

// Moves a damaged database, and the journal files that belong to it, to the first free
// "<name>.damaged" (then "-2", "-3"...) beside it. Throws when it cannot be moved.
std::filesystem::path keepAside(const std::filesystem::path& file) {
  std::filesystem::path kept = file;
  kept += ".damaged";
  for (int n = 2; std::filesystem::exists(kept); ++n) {
    kept = file;
    kept += ".damaged-" + std::to_string(n);
  }
  std::filesystem::rename(file, kept);
  // SQLite finds these files by the database's name, so they move under the new name too; left
  // behind, they would lie beside the fresh file. A failed move is passed over, as the database
  // itself is already kept.
  for (const char* journal : {"-wal", "-shm"}) {
    std::filesystem::path from = file, to = kept;
    from += journal;
    to += journal;
    std::error_code ec;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  return kept;
}

std::string keptLine(const std::filesystem::path& kept, const std::exception& cause) {
  return "Saved settings were damaged and start afresh; the damaged file is kept as " + kept.string() + " (" +
         cause.what() + ")";
}

}  // namespace

bool DatabaseError::damaged() const { return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB; }

Database::Database(const std::filesystem::path& file, OnDamage onDamage) : file_(file), onDamage_(onDamage) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  try {
    open();
    if (onDamage_ == OnDamage::StartAfresh) checkIntegrity();
  } catch (const DatabaseError& e) {
    // A constructor that throws runs no destructor, so the connection is closed here; it also has
    // to be closed before the file is moved.
    close();
    damage_.reset();
    // Only damage is answered with a new file: a locked or unreadable one is rethrown and stays
    // where it is.
    if (!e.damaged() || onDamage_ != OnDamage::StartAfresh) throw;
    const std::filesystem::path kept = keepAside(file_);
    Log::warning(keptLine(kept, e));
    open();
  }
}

Database::~Database() { close(); }

void Database::open() {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite may hand back a handle even when opening fails; the text and code are read from it
    // before close() drops it.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
    close();
    throw DatabaseError("open " + file_.string() + ": " + message, code);
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL with NORMAL sync: a committed write is in the operating system once it returns, so
  // it survives the process being killed; it is synced to disk at checkpoints.
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=NORMAL");
}

// Damage that no read of this run would meet (a broken key index) is found here, before a
// write runs into it.
void Database::checkIntegrity() {
  Statement check(*this, "PRAGMA integrity_check(1)");
  const std::string verdict = check.step() ? check.columnText(0) : "no answer";
  check.reset();
  if (verdict != "ok") throw DatabaseError("integrity check: " + verdict, SQLITE_CORRUPT);
}

void Database::close() noexcept {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Database::fail(const std::string& what, int code) {
  DatabaseError error(what, code);
  if (error.damaged() && !damage_) damage_ = error;
  throw error;
}

void Database::exec(std::string_view sql) {
  if (!db_) fail(std::string(sql) + ": the settings file is closed", SQLITE_MISUSE);
  char* error = nullptr;
  if (const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error); rc != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    // Keeps the primary code: 779, SQLITE_CORRUPT_INDEX, becomes 11, SQLITE_CORRUPT, which
    // damaged() tests for.
    fail(std::string(sql) + ": " + message, rc & 0xff);
  }
}

void Database::keep(Keeper& keeper) { keepers_.push_back(&keeper); }

void Database::forget(Keeper& keeper) { std::erase(keepers_, &keeper); }

void Database::onRollback(std::function<void()> undo) {
  if (depth_ > 0) undo_.push_back(std::move(undo));
}

void Database::begin() {
  if (depth_++ > 0) return;
  undo_.clear();
  try {
    // IMMEDIATE takes the write lock now, so a busy file is met before the body has run.
    exec("BEGIN IMMEDIATE");
  } catch (...) {
    depth_ = 0;
    throw;
  }
}

void Database::commit() {
  if (depth_ > 1) {
    --depth_;
    return;
  }
  try {
    // depth_ is still 1 here, so a failed COMMIT makes rollback() do its full work instead of
    // returning early.
    exec("COMMIT");
  } catch (...) {
    rollback();
    throw;
  }
  depth_ = 0;
  undo_.clear();
}

void Database::rollback() noexcept {
  if (depth_ == 0) return;
  if (depth_ > 1) {
    --depth_;
    return;
  }
  // Cleared first, because startAfresh below refuses to run inside a transaction.
  depth_ = 0;
  // A failed COMMIT may have ended the transaction already; ROLLBACK then has nothing to do.
  if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  auto undo = std::move(undo_);
  undo_.clear();
  // Newest first: a value changed from 1 to 2 to 3 goes back to 2, then to 1.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) try {
      (*it)();
    } catch (...) {  // NOLINT: putting a value back in memory must not end the rollback
    }
  if (damage_) {
    // A copy, since startAfresh clears damage_ before it uses the cause. It runs after the undo
    // steps, so the keepers write the values from before the transaction.
    const DatabaseError cause = *damage_;
    try {
      startAfresh(cause);
    } catch (const std::exception& e) {
      Log::error(std::string("Saved settings: the damaged file could not be replaced: ") + e.what());
    }
  }
}

void Database::transact(const std::function<void()>& body) {
  if (depth_ > 0) {
    body();
    return;
  }
  for (int attempt = 0;; ++attempt) {
    // rollback() may replace the file; a changed generation is how the catch below learns that.
    // The body may therefore run twice.
    const unsigned generation = generation_;
    try {
      begin();
      body();
      commit();
      return;
    } catch (...) {
      rollback();
      if (damage_) {  // met by BEGIN itself, before there was a transaction to roll back
        const DatabaseError cause = *damage_;
        startAfresh(cause);
      }
      if (generation_ == generation || attempt > 0) throw;
    }
  }
}

void Database::writeAlone(const std::function<void()>& write) {
  if (depth_ > 0) {
    write();
    return;
  }
  const unsigned generation = generation_;
  try {
    write();
    return;
  } catch (...) {
    if (!damage_) throw;
    const DatabaseError cause = *damage_;
    startAfresh(cause);
    // startAfresh may have declined, for instance with OnDamage::Throw, and then the first error
    // stands.
    if (generation_ == generation) throw;
  }
  write();
}

bool Database::startAfresh(const DatabaseError& cause) {
  damage_.reset();
  if (onDamage_ != OnDamage::StartAfresh || depth_ > 0 || recovering_) return false;
  // Writing back below can meet damage again, and its rollback calls this method; the flag makes
  // that inner call return false.
  recovering_ = true;
  for (Keeper* keeper : keepers_) keeper->release();
  close();
  std::filesystem::path kept;
  try {
    kept = keepAside(file_);
  } catch (const std::exception& e) {
    // Never delete the player's file: go on with it, and stop trying for this run.
    Log::error(std::string("Saved settings are damaged and could not be kept aside: ") + e.what());
    onDamage_ = OnDamage::Throw;
    open();
    recovering_ = false;
    return false;
  }
  // Raised before the values are written back, so the callers retry even if that step fails.
  ++generation_;
  Log::warning(keptLine(kept, cause));
  open();
  // The values this run holds go into the fresh file together.
  try {
    begin();
    for (Keeper* keeper : keepers_) keeper->restore();
    commit();
  } catch (const std::exception& e) {
    rollback();
    Log::warning(std::string("Saved settings: the fresh file did not take this run's values: ") + e.what());
  }
  damage_.reset();
  recovering_ = false;
  return true;
}

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
  if (!db.handle()) db.fail("prepare: the settings file is closed", SQLITE_MISUSE);
  if (const int rc = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
      rc != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    db.fail(std::string("prepare: ") + sqlite3_errmsg(db.handle()), rc & 0xff);
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, std::string_view text) {
  // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the view may end
  // right after the call.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}
Statement& Statement::bind(int index, long long value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}
Statement& Statement::bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const std::string message = sqlite3_errmsg(db_.handle());
  sqlite3_reset(stmt_);
  db_.fail("step: " + message, rc & 0xff);
}

void Statement::run() {
  while (step()) {
  }
  reset();
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // A reset alone keeps the bound values; clearing them makes a forgotten bind NULL, not the last
  // run's value.
  sqlite3_clear_bindings(stmt_);
}

int Statement::columnType(int index) const { return sqlite3_column_type(stmt_, index); }
long long Statement::columnInt(int index) const { return sqlite3_column_int64(stmt_, index); }
double Statement::columnDouble(int index) const { return sqlite3_column_double(stmt_, index); }
std::string Statement::columnText(int index) const {
  // Columns count from 0, and the text is fetched before the byte count so that the count fits the
  // UTF-8 form. SQL NULL gives an empty string.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index))) : std::string();
}

}  // namespace ct
