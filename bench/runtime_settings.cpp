/*
 * Times reading and writing one integer setting through the engine's settings, and sets beside the
 * write the same upsert sent straight to SQLite. Keys are filled in before the timed loops, so
 * setup stays out of the figures. The read has no raw counterpart here.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "runtime/Engine.h"
#include "runtime/SavedSettings.h"
#include "support/TempDir.h"

namespace {

// ON CONFLICT(key) needs a unique key column, which the PRIMARY KEY of the table made below
// provides; `excluded` is the row that could not be inserted.
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr int kOtherKeys = 60;  // about as many keys as the game keeps

void fill(ct::SavedSettings& settings) {
  for (int i = 0; i < kOtherKeys; ++i) settings.SetInt("Key" + std::to_string(i), i);
  settings.SetInt("CurrentLevel", 7);
  settings.SetInt("Coins", 0);
}

void SettingsGetInt(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  fill(engine.settings());
  const ct::SavedSettings& settings = engine.settings();
  for (auto _ : state) benchmark::DoNotOptimize(settings.GetInt("CurrentLevel"));
}
BENCHMARK(SettingsGetInt);

// A durable write: in the database file when SetInt returns.
void SettingsSetInt(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  fill(engine.settings());
  int value = 0;
  // The value grows on each pass, so no write repeats what is already stored: the first puts 1
  // over the 0 from fill.
  for (auto _ : state) engine.settings().SetInt("Coins", ++value);
}
BENCHMARK(SettingsSetInt)->MinTime(2.0);

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// Floor of a durable write: the same upsert on the same kind of file, one prepared statement,
// no copies of the key and no table in memory.
void FloorRawSqliteUpsert(benchmark::State& state) {
  ct::test::TempDir dir;
  sqlite3* db = nullptr;
  check(sqlite3_open_v2((dir / "raw.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr),
        db);
  check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db);
  check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db);
  check(sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)", nullptr, nullptr,
                     nullptr),
        db);
  sqlite3_stmt* upsert = nullptr;
  check(sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr), db);
  auto write = [&](const std::string& key, int value) {
    // SQLITE_STATIC makes no copy, so the key's bytes must live until the step is done; a
    // temporary argument lasts until write returns, which is enough.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, 0);
    sqlite3_bind_int64(upsert, 3, value);
    check(sqlite3_step(upsert), db);
    // A stepped statement must be reset before its parameters can be bound again.
    sqlite3_reset(upsert);
  };
  for (int i = 0; i < kOtherKeys; ++i) write("Key" + std::to_string(i), i);
  write("CurrentLevel", 7);
  const std::string key = "Coins";
  int value = 0;
  // Coins is not among the 61 keys written above, so the first pass inserts it and the later ones
  // update it.
  for (auto _ : state) write(key, ++value);
  // Finalized first, because sqlite3_close refuses a connection that still has open statements.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(FloorRawSqliteUpsert)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
