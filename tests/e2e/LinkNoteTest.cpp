#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// With no program to open links, the store link of "Rate now" shows up as a note instead.
TEST(LinkNoteTest, WithoutAnOpenerThePlayerIsShownTheAddress) {
  TempDir folder;
  writeText(folder / "note.script", R"(wait 1
click Agree
expect-inactive LinkNotePanel
click Rate
click RateNow
frames 2
expect-active LinkNotePanel
expect-text LinkNoteAddress https://store.example.com/apps/details?id=org.couriertown.game
click LinkNoteOk
expect-inactive LinkNotePanel
click Rate
click RateNow
frames 2
expect-active LinkNotePanel
wait 12.5
expect-inactive LinkNotePanel
)");
  auto run = runGame({"--headless", "--offline", "--url-opener", (folder / "no-such-opener").string(), "--data-dir",
                      (folder / "data").string(), "--script", (folder / "note.script").string()},
                     folder.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace ct::test
