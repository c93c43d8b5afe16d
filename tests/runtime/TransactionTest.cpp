#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/Database.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "support/DatabaseFaults.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class SettingsTransaction : public EngineFixture {
 protected:
  SavedSettings& settings() { return engine().settings(); }
  Database& database() { return engine().database(); }
};

// A transaction the disk refuses, or one its caller abandons, leaves the file and the run's
// values as they were, keys written inside it included.
TEST_F(SettingsTransaction, ARefusedOrAbandonedTransactionPutsTheValuesBack) {
  settings().SetInt("Level", 3);
  settings().SetString("Mode", "Free");
  struct Case {
    const char* what;
    bool refuse;
  };
  for (const Case c : {Case{"refused by the disk", true}, Case{"abandoned", false}}) {
    SCOPED_TRACE(c.what);
    if (c.refuse) refuseCommits(database());
    EXPECT_THROW(database().transact([&] {
      settings().SetInt("Level", 4);
      settings().SetInt("CarPurchase2", 1);
      settings().SetStrings({{"Mode", "Stunt"}});
      if (!c.refuse) throw std::runtime_error("changed its mind");
    }),
                 std::runtime_error);
    EXPECT_EQ(settings().GetInt("Level"), 3);
    EXPECT_FALSE(settings().HasKey("CarPurchase2"));
    EXPECT_EQ(settings().GetString("Mode"), "Free");
    start();
    EXPECT_EQ(settings().GetInt("Level"), 3);
    EXPECT_FALSE(settings().HasKey("CarPurchase2"));
  }
}

// Damage that only a write meets (a broken key index) is handled as damage found at open: the
// file is kept aside, the log says so, and the run goes on in a fresh file that holds the
// run's values and the write that met the damage.
TEST_F(SettingsTransaction, DamageMetByAWriteKeepsTheFileAsideAndTheRunGoesOn) {
  settings().SetInt("Level", 3);
  settings().SetString("Mode", "Cofee");
  breakKeyIndex(database(), "settings");
  LogCapture log;
  settings().SetInt("Level", 4);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "settings.db.damaged"));
  const auto warnings = log.lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Saved settings were damaged and start afresh; the damaged file is kept as ", 0), 0u)
      << warnings[0];
  settings().SetInt("Complete", 2);
  start();
  EXPECT_EQ(settings().GetInt("Level"), 4);
  EXPECT_EQ(settings().GetString("Mode"), "Cofee");
  EXPECT_EQ(settings().GetInt("Complete"), 2);
}

}  // namespace
}  // namespace ct::test
