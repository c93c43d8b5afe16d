/*
 * Checks that saved settings keep type, value and key exactly, both in the running engine and
 * after the store is opened again. A typical test writes through settings(), reads back, calls
 * start() to replace the engine with one that loads the same directory, and runs the same
 * expectations again, so memory and disk are held to one answer. Tests that touch the database
 * file themselves call stop() first, so that the engine is not using it. The later tests cover
 * refused writes, a damaged file and writing several texts in one call.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Database.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using namespace std::string_literals;

class Settings : public EngineFixture {
 protected:
  // Asks the engine anew on each call, because start() replaces the engine; a reference kept
  // across a restart would point into the old one.
  SavedSettings& settings() { return engine().settings(); }
};

TEST_F(Settings, ReadsGiveTheDefaultForMissingKeysAndForValuesOfAnotherType) {
  // One write and the three reads that must follow it. A value answers the getter of its own type,
  // while the other two getters give their defaults: after SetFloat("k", 12.0f), GetInt gives 7
  // and not 12, and the text "12" is not parsed as a number.
  struct Case {
    const char* what;
    std::function<void(SavedSettings&)> write;  // empty: the key is never written
    int intRead;
    float floatRead;
    std::string textRead;
  };
  // Defaults used for every read: 7, 2.5 and "none".
  const std::vector<Case> cases{
      {"missing", nullptr, 7, 2.5f, "none"},
      {"int", [](SavedSettings& s) { s.SetInt("k", 12); }, 12, 2.5f, "none"},
      {"zero int", [](SavedSettings& s) { s.SetInt("k", 0); }, 0, 2.5f, "none"},
      {"float", [](SavedSettings& s) { s.SetFloat("k", 12.0f); }, 7, 12.0f, "none"},
      {"text that reads as a number", [](SavedSettings& s) { s.SetString("k", "12"); }, 7, 2.5f, "12"},
      {"empty text", [](SavedSettings& s) { s.SetString("k", ""); }, 7, 2.5f, ""},
      {"int, then text", [](SavedSettings& s) { s.SetInt("k", 3); s.SetString("k", "x"); }, 7, 2.5f, "x"},
      {"text, then float", [](SavedSettings& s) { s.SetString("k", "x"); s.SetFloat("k", -1.5f); }, 7, -1.5f, "none"},
  };
  // The cases share the key "k", so each one needs an empty store; a value left by the case before
  // would make "missing" fail.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (c.write) c.write(settings());
    // The first pass reads what the running engine holds, the second what a new engine loaded from
    // disk. HasKey must agree with whether the case wrote at all, so a stored 0 or "" still counts
    // as present.
    for (int run = 0; run < 2; ++run) {  // as written, and after a restart
      EXPECT_EQ(settings().GetInt("k", 7), c.intRead);
      EXPECT_EQ(settings().GetFloat("k", 2.5f), c.floatRead);
      EXPECT_EQ(settings().GetString("k", "none"), c.textRead);
      EXPECT_EQ(settings().HasKey("k"), c.write != nullptr);
      start();
    }
    // Next case on a clean store.
    stop();
    // The whole directory goes, not just the database file, so nothing the store keeps beside it
    // can carry over. It is made again before the next start().
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
  }
  // Without a default argument a missing key reads as 0, 0.0f or "". A caller that must tell a
  // missing key from a stored zero needs HasKey or a default of its own.
  start();
  EXPECT_EQ(settings().GetInt("never"), 0);
  EXPECT_EQ(settings().GetFloat("never"), 0.0f);
  EXPECT_EQ(settings().GetString("never"), "");
}

TEST_F(Settings, KeysAreCaseSensitiveInMemoryAndOnDisk) {
  settings().SetInt("Coins", 1);
  settings().SetInt("coins", 2);
  settings().SetString("COINS", "three");
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(settings().GetInt("Coins"), 1);
    EXPECT_EQ(settings().GetInt("coins"), 2);
    EXPECT_EQ(settings().GetString("COINS"), "three");
    // This spelling was not written, so a lookup that ignores case would find one of the other
    // three and fail here.
    EXPECT_FALSE(settings().HasKey("cOins"));
    start();
  }
  // Entries come sorted by the bytes of the key, where capitals precede small letters: "COINS" is
  // before "Coins" because 'O' sorts before 'o', and "coins" is last because 'C' sorts before 'c'.
  const auto entries = settings().entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "COINS");
  EXPECT_EQ(entries[1].key, "Coins");
  EXPECT_EQ(entries[2].key, "coins");
}

TEST_F(Settings, EveryValueSurvivesAReopenExactly) {
  // Values that a detour through decimal text or a wider type could change: negative zero, the
  // smallest denormal, both infinities, NaN and the neighbour of 1. The literal 16777217 has no
  // float of its own and rounds to 16777216 before it is stored.
  const std::vector<float> floats{0.1f,
                                  -0.0f,
                                  1.0f / 3.0f,
                                  16777217.0f,
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::nextafter(1.0f, 2.0f)};
  const std::vector<int> ints{0, 1, -1, INT_MAX, INT_MIN, 1 << 30};
  // The quotes and semicolon would break a statement that had the value pasted into it. The s
  // suffix on the text with a nul keeps its full length; as a plain literal it would end after
  // "nul".
  const std::vector<std::string> texts{"",
                                       "plain",
                                       "with 'quotes' and \"doubles\"; DROP TABLE settings;--",
                                       "tab\tand\nnewline",
                                       "nul\0inside"s,
                                       "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\xb2",
                                       std::string(100000, 'x')};
  for (std::size_t i = 0; i < floats.size(); ++i) settings().SetFloat("f" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < ints.size(); ++i) settings().SetInt("i" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < texts.size(); ++i) settings().SetString("t" + std::to_string(i), texts[i]);
  settings().SetString("", "empty key");

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "as written" : "after a restart");
    // Compared by bit pattern, since NaN is unequal to itself and -0.0f equals 0.0f under ==. The
    // default 99.0f is not in the list, so a lost float cannot pass for a stored one.
    for (std::size_t i = 0; i < floats.size(); ++i)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(settings().GetFloat("f" + std::to_string(i), 99.0f)),
                std::bit_cast<std::uint32_t>(floats[i]))
          << "float " << floats[i];
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(settings().GetInt("i" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(settings().GetString("t" + std::to_string(i)), texts[i]) << "text " << i;
    EXPECT_EQ(settings().GetString(""), "empty key");
    // 12 floats, 6 ints, 7 texts and the empty key make 26 entries. The count also catches a lost
    // "" or 0, which the reads above cannot tell from a missing key.
    EXPECT_EQ(settings().entries().size(), floats.size() + ints.size() + texts.size() + 1);
    start();
  }
}

TEST_F(Settings, TheLastWriteWinsAcrossRestarts) {
  for (int i = 0; i < 50; ++i) settings().SetInt("Level", i);
  start();
  EXPECT_EQ(settings().GetInt("Level"), 49);
  settings().SetInt("Level", 50);
  // The float takes the place of the int under the same key, so one entry is left and GetInt falls
  // back to its default of -1.
  settings().SetFloat("Level", 0.5f);
  start();
  EXPECT_EQ(settings().GetInt("Level", -1), -1);
  EXPECT_EQ(settings().GetFloat("Level"), 0.5f);
  EXPECT_EQ(settings().entries().size(), 1u);
}

// The disk refusing a write does not end the game: the value holds for the run, the log
// says so, and the stored value is the one before.
TEST_F(Settings, AWriteTheDiskRefusesIsLoggedAndHoldsForTheRun) {
  settings().SetInt("Level", 3);
  stop();
  {
    Database db(dir.path() / "settings.db");
    // SQLite then refuses changes through this connection while reads still work. The engine was
    // stopped above, and this block closes the connection before start() opens the file again.
    db.exec("PRAGMA query_only=1");
    SavedSettings refusing(db);
    LogCapture log;
    EXPECT_NO_THROW(refusing.SetInt("Level", 4));
    EXPECT_NO_THROW(refusing.SetString("Mode", "Stunt"));
    EXPECT_EQ(refusing.GetInt("Level"), 4);
    EXPECT_EQ(refusing.GetString("Mode"), "Stunt");
    // One warning for each refused write. The rfind call with position 0 asks whether the line
    // begins with the given text, which leaves the reason after it open.
    ASSERT_EQ(log.lines(LogLevel::Warning).size(), 2u);
    EXPECT_EQ(log.lines(LogLevel::Warning)[0].rfind("Saved setting \"Level\" not written: ", 0), 0u)
        << log.lines(LogLevel::Warning)[0];
  }
  start();
  EXPECT_EQ(settings().GetInt("Level"), 3);
  EXPECT_EQ(settings().GetString("Mode", "none"), "none");
}

TEST_F(Settings, ADamagedFileIsKeptAsideAndTheGameStartsWithFreshSettings) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const std::vector<Case> cases{
      {"garbage bytes",
       [](const std::filesystem::path& file) {
         std::ofstream out(file, std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919) % 251));
       }},
      {"cut short", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 5000); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stop();
    // Also removes the settings.db.damaged of the case before; left there, it could satisfy the
    // check for a kept file without this case having made one.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
    start();
    // 400 values of 100 characters make the file far larger than 5000 bytes, so cutting it to that
    // size really loses data; resize_file would lengthen a shorter file.
    for (int i = 0; i < 400; ++i) settings().SetString("Key" + std::to_string(i), std::string(100, 'x'));
    stop();
    const auto file = dir.path() / "settings.db";
    c.damage(file);
    // Measured after the damage and before the engine sees the file, so the comparison below shows
    // that the kept file has its size unchanged, 8192 or 5000 bytes.
    const auto damagedSize = std::filesystem::file_size(file);

    LogCapture log;
    ASSERT_NO_THROW(start());
    EXPECT_FALSE(settings().HasKey("Key1"));
    settings().SetInt("Level", 2);
    const auto kept = dir.path() / "settings.db.damaged";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(std::filesystem::file_size(kept), damagedSize);
    ASSERT_EQ(log.lines(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.lines(LogLevel::Warning)[0].rfind("Saved settings were damaged and start afresh; the damaged file is kept as ", 0), 0u)
        << log.lines(LogLevel::Warning)[0];
    // A second restart shows that the fresh file is a working store: the value written after the
    // damage was found is read back from it.
    start();
    EXPECT_EQ(settings().GetInt("Level"), 2);
  }
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

class SettingsBatch : public EngineFixture {};

TEST_F(SettingsBatch, SeveralTextsAreWrittenTogetherAndSurviveAReopen) {
  engine().settings().SetInt("ID_1", 5);
  // The batches write the same keys with 3, 2 and 3 rows. After the second, ID_0 and ID_1 hold
  // "v2" while ID_2 still holds "v3"; the third brings them all to "v3", so a batch that failed to
  // overwrite would show.
  for (std::size_t rows : {3u, 2u, 3u}) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < rows; ++i) entries.emplace_back("ID_" + std::to_string(i), "v" + std::to_string(rows));
    engine().settings().SetStrings(entries);
  }
  start();
  auto& settings = engine().settings();
  EXPECT_EQ(settings.GetString("ID_0"), "v3");
  EXPECT_EQ(settings.GetString("ID_1"), "v3");  // the int it replaced is gone
  EXPECT_EQ(settings.GetInt("ID_1", -1), -1);
  EXPECT_EQ(settings.GetString("ID_2"), "v3");
}

}  // namespace
}  // namespace ct::test
