#include "runtime/SavedSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "runtime/Database.h"
#include "runtime/Log.h"

namespace ct {

SavedSettings::SavedSettings(Database& db) : db_(db) {
  db_.exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
  Statement all(db_, "SELECT key, type, value FROM settings");
  while (all.step()) {
    std::string key = all.columnText(0);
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
  upsert_ = std::make_unique<Statement>(
      db_, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
}

SavedSettings::~SavedSettings() = default;

std::string SavedSettings::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void SavedSettings::set(std::string_view key, Value value) {
  upsert_->bind(1, key).bind(2, static_cast<long long>(value.index()));
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) upsert_->bind(3, static_cast<long long>(v));
        if constexpr (std::is_same_v<T, float>) upsert_->bind(3, static_cast<double>(v));
        if constexpr (std::is_same_v<T, std::string>) upsert_->bind(3, std::string_view(v));
      },
      value);
  // A write the disk refuses (full, read-only, locked too long) must not end the game: the
  // value holds for this run and the failure is logged.
  try {
    upsert_->run();
  } catch (const std::runtime_error& e) {
    Log::warning("Saved setting \"" + std::string(key) + "\" not written: " + e.what());
  }
  if (auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

void SavedSettings::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
  if (entries.empty()) return;
  if (batchRows_ != entries.size()) {
    std::string sql = "INSERT INTO settings (key, type, value) VALUES ";
    for (std::size_t i = 0; i < entries.size(); ++i) sql += i ? ", (?, 2, ?)" : "(?, 2, ?)";
    sql += " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    batch_ = std::make_unique<Statement>(db_, sql);
    batchRows_ = entries.size();
  }
  int index = 1;
  for (const auto& [key, value] : entries) {
    batch_->bind(index++, key);
    batch_->bind(index++, value);
  }
  try {
    batch_->run();
  } catch (const std::runtime_error& e) {
    Log::warning("Saved settings (" + std::to_string(entries.size()) + ") not written: " + e.what());
  }
  for (const auto& [key, value] : entries) {
    if (auto it = values_.find(key); it != values_.end())
      it->second = value;
    else
      values_.emplace(key, value);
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
