#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/Process.h"
#include "platform/notifications/LocalNotifications.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// A title from outside, as a promotion could bring: it would retitle the terminal window,
// clear the screen and ring the bell if the listing passed it through.
TEST(NotificationsListing, TheToolNeverSendsControlBytesFromATitleToTheTerminal) {
  TempDir folder;
  const auto data = folder / "data";
  LocalNotifications notifications(data);
  ASSERT_TRUE(notifications.schedule({"promo", "\x1b]0;owned\x07\x1b[2J\b\x7f" "Free coins", "Come back",
                                      std::chrono::seconds(60), "", "", ""}));
  auto run = runGame({"notifications", "--data-dir", data.string()}, folder.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\tpromo\t\\x1b]0;owned\\x07\\x1b[2J\\x08\\x7fFree coins\tCome back\t\t\t\n"),
            std::string::npos)
      << run.out;
  const bool onlyTabsAndLineEnds = std::all_of(run.out.begin(), run.out.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '\t' || c == '\n' || (byte >= 0x20 && byte != 0x7F);
  });
  EXPECT_TRUE(onlyTabsAndLineEnds) << run.out;
}

}  // namespace
}  // namespace ct::test
