#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/Database.h"

namespace ct {

// The saved-settings store: text keys (case-sensitive) to an int, float or text value.
// Reads come from memory; every write goes through to the database before it returns.
// A read of a key never written, or written with another type, gives the reader's default.
// Inside a transaction (Database::transact) a write the disk refuses throws, and a rollback
// puts the value in memory back; outside one it is logged and holds for the run.
class SavedSettings : private Database::Keeper {
 public:
  enum class Type { Int = 0, Float = 1, Text = 2 };
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  explicit SavedSettings(Database& db);
  ~SavedSettings();
  SavedSettings(const SavedSettings&) = delete;
  SavedSettings& operator=(const SavedSettings&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const { return get<int>(key, fallback); }
  float GetFloat(std::string_view key, float fallback = 0.0f) const { return get<float>(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

  void SetInt(std::string_view key, int value) { set(key, value); }
  void SetFloat(std::string_view key, float value) { set(key, value); }
  void SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
  // Several text values in one statement, committed together: all of them or, when the disk
  // refuses, none (logged; the values hold for this run).
  void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries);

  // Every key, sorted.
  std::vector<Entry> entries() const;
  static Type typeOf(const Value& v) { return static_cast<Type>(v.index()); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class T>
  T get(std::string_view key, T fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
  }
  void set(std::string_view key, Value value);
  void load();
  void upsert(std::string_view key, const Value& value);
  // In memory, and put back if the transaction open now rolls back.
  void remember(const std::string& key, Value value);
  void release() override;
  void restore() override;

  Database& db_;
  std::unique_ptr<Statement> upsert_;
  std::unique_ptr<Statement> batch_;
  std::size_t batchRows_ = 0;
  std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
};

}  // namespace ct
