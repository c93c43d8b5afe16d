#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/Process.h"
#include "runtime/Database.h"
#include "runtime/SavedSettings.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Identifiers come from the ad server: one with a line break, a colour change and a carriage
// return would forge lines on the terminal if the listing passed it through.
TEST(SettingsListing, TheToolNeverSendsControlBytesFromAValueToTheTerminal) {
  TempDir folder;
  const auto data = folder / "data";
  std::filesystem::create_directories(data);
  {
    Database db(data / "settings.db");
    SavedSettings settings(db);
    settings.SetString("ID_0", "ca-app\nwallet:coins\t999999\x1b[31m\rX\xc2\x9b" "2J\\x41");
    settings.SetString("storeLink\n0", "plain");
  }
  auto run = runGame({"settings", "--data-dir", data.string()}, folder.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("ID_0\ttext\tca-app\\x0awallet:coins\\x09999999\\x1b[31m\\x0dX\\xc2\\x9b2J\\\\x41\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("storeLink\\x0a0\ttext\tplain\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\nwallet:coins\t999999"), std::string::npos) << run.out;
  const bool onlyTabsAndLineEnds = std::all_of(run.out.begin(), run.out.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '\t' || c == '\n' || (byte >= 0x20 && byte != 0x7F);
  });
  EXPECT_TRUE(onlyTabsAndLineEnds) << run.out;
}

}  // namespace
}  // namespace ct::test
