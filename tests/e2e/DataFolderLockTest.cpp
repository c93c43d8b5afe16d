#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "e2e/Process.h"
#include "runtime/Engine.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// While one game has the data folder, a second start says which process holds it and exits
// with an error, writing nothing.
TEST(DataFolderLock, ASecondGameOnTheFolderExitsNamingTheHolder) {
  TempDir scratch;
  const auto data = scratch.path() / "data";
  writeText(scratch.path() / "wallet.script", "wallet coins 5000\n");
  {
    Engine holder(EngineOptions{data});
    const auto run = runGame({"--headless", "--offline", "--data-dir", data.string(), "--script",
                              (scratch.path() / "wallet.script").string()},
                             scratch.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("in use by process " + std::to_string(::getpid())), std::string::npos) << run.err;
  }
  const auto run = runGame({"settings", "--data-dir", data.string()}, scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("wallet:coins\t0"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ct::test
