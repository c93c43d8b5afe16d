/*
 * Keeps settings in a map in memory and writes them through to an SQLite table. Construction fills
 * the map from the table, and the getters then look only at the map. A write inside an open
 * transaction first registers how to undo its change to the map and lets database errors reach the
 * caller; outside one, a runtime error is logged and the map takes the value anyway. The prepared
 * statements are made on first use and kept until release drops them.
 */
#include "runtime/SavedSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "runtime/Database.h"
#include "runtime/Log.h"

namespace ct {

// Registering with the database comes last: if loading throws, the destructor does not run, so
// nothing would call forget.
SavedSettings::SavedSettings(Database& db) : db_(db) {
  try {
    load();
  } catch (const DatabaseError& e) {
    // Damage met by the first read: what was read is not trusted, the run starts afresh.
    values_.clear();
    // Only damage that startAfresh could deal with leads to a second load; anything else goes to
    // the caller, as does an error from that second load.
    if (!e.damaged() || !db_.startAfresh(e)) throw;
    load();
  }
  db_.keep(*this);
}

SavedSettings::~SavedSettings() { db_.forget(*this); }

void SavedSettings::load() {
  db_.exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
  Statement all(db_, "SELECT key, type, value FROM settings");
  while (all.step()) {
    std::string key = all.columnText(0);
    // The stored type number decides how the value column is read; a row with a number outside
    // Type is skipped.
    switch (static_cast<Type>(all.columnInt(1))) {
      case Type::Int:
        values_[key] = static_cast<int>(all.columnInt(2));
        break;
      case Type::Float:
        // SQLite keeps a NaN as NULL.
        values_[key] = all.columnType(2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                        : static_cast<float>(all.columnDouble(2));
        break;
      case Type::Text:
        values_[key] = all.columnText(2);
        break;
    }
  }
}

void SavedSettings::release() {
  upsert_.reset();
  batch_.reset();
  batchRows_ = 0;
}

// Works in the opposite direction to load: the table is rebuilt from memory, so values_ must still
// be complete here.
void SavedSettings::restore() {
  db_.exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
  for (const auto& [key, value] : values_) upsert(key, value);
}

std::string SavedSettings::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void SavedSettings::upsert(std::string_view key, const Value& value) {
  if (!upsert_)
    upsert_ = std::make_unique<Statement>(
        db_, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  // The variant index is stored as the type, so the alternatives of Value must stay in the order
  // of Type: int 0, float 1, text 2. Reordering them would make load misread rows already saved.
  upsert_->bind(1, key).bind(2, static_cast<long long>(value.index()));
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) upsert_->bind(3, static_cast<long long>(v));
        if constexpr (std::is_same_v<T, float>) upsert_->bind(3, static_cast<double>(v));
        if constexpr (std::is_same_v<T, std::string>) upsert_->bind(3, std::string_view(v));
      },
      value);
  upsert_->run();
}

void SavedSettings::remember(const std::string& key, Value value) {
  auto it = values_.find(key);
  std::optional<Value> before;
  if (it != values_.end()) before = it->second;
  // The hook holds the earlier value, or nothing if the key was new, in which case undoing means
  // erasing it. Two writes to one key leave two hooks, so getting the first value back relies on
  // the newer hook running first.
  db_.onRollback([this, key, before = std::move(before)] {
    if (before)
      values_.insert_or_assign(key, *before);
    else
      values_.erase(key);
  });
  values_.insert_or_assign(key, std::move(value));
}

void SavedSettings::set(std::string_view key, Value value) {
  const std::string name(key);
  if (db_.inTransaction()) {
    remember(name, value);
    upsert(name, value);
    return;
  }
  // A write the disk refuses (full, read-only, locked too long) must not end the game: the
  // value holds for this run and the failure is logged.
  try {
    // The lambda binds from value by reference, so value may be moved into the map only after this
    // call.
    db_.writeAlone([&] { upsert(name, value); });
  } catch (const std::runtime_error& e) {
    Log::warning("Saved setting \"" + name + "\" not written: " + e.what());
  }
  values_.insert_or_assign(name, std::move(value));
}

void SavedSettings::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
  if (entries.empty()) return;
  auto write = [&] {
    // Remembering belongs inside the lambda: transact may run it again after a rollback has put
    // the old values back.
    for (const auto& [key, value] : entries) remember(key, value);
    // The placeholder count is fixed when the statement is prepared, so it is reused only for the
    // same number of entries. Two entries give "(?, 2, ?), (?, 2, ?)", where 2 is Type::Text, and
    // take indexes 1 to 4 as key, value, key, value.
    if (!batch_ || batchRows_ != entries.size()) {
      std::string sql = "INSERT INTO settings (key, type, value) VALUES ";
      for (std::size_t i = 0; i < entries.size(); ++i) sql += i ? ", (?, 2, ?)" : "(?, 2, ?)";
      sql += " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
      batch_.reset();
      batch_ = std::make_unique<Statement>(db_, sql);
      batchRows_ = entries.size();
    }
    int index = 1;
    for (const auto& [key, value] : entries) {
      batch_->bind(index++, key);
      batch_->bind(index++, value);
    }
    batch_->run();
  };
  if (db_.inTransaction()) {
    write();
    return;
  }
  try {
    db_.transact(write);
  } catch (const std::runtime_error& e) {
    Log::warning("Saved settings (" + std::to_string(entries.size()) + ") not written: " + e.what());
    // The rollback has undone what remember put in the map, so the values are set again, this time
    // with no hook.
    for (const auto& [key, value] : entries) values_.insert_or_assign(key, value);
  }
}

std::vector<SavedSettings::Entry> SavedSettings::entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

}  // namespace ct
