#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/Process.h"
#include "support/DatabaseFaults.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// A settings file whose wallet table is damaged: the game starts all the same, on fresh
// settings, with the damaged file kept beside them and a line in the log.
TEST(DamagedSettings, AGameWithADamagedWalletTableStartsAndKeepsTheFile) {
  TempDir scratch;
  const auto data = scratch.path() / "data";
  const auto script = scratch.path() / "s.script";
  const auto play = [&](const std::string& text) {
    writeText(script, text);
    return runGame({"--headless", "--offline", "--data-dir", data.string(), "--script", script.string(), "--log",
                    (scratch.path() / "log.txt").string()},
                   scratch.path());
  };
  ASSERT_EQ(play("wallet coins 5000\nset Level int 4\n").exitCode, 0);
  damageTable(data / "settings.db", "wallet");
  const auto run = play("expect-wallet coins 0\nwallet coins 70\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(data / "settings.db.damaged"));
  EXPECT_NE(slurp(scratch.path() / "log.txt").find("Saved settings were damaged and start afresh"), std::string::npos);
  EXPECT_EQ(play("expect-wallet coins 70\n").exitCode, 0);
}

}  // namespace
}  // namespace ct::test
