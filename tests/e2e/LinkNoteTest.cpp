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

// Escape closes the note over any screen, and only the note: the garage under it stays, and
// the next Escape steps back from the garage as always.
TEST(LinkNoteTest, EscapeClosesTheNoteAndLeavesTheScreenUnderIt) {
  TempDir folder;
  writeText(folder / "note.script", R"(wait 1
click Agree
click Rate
click RateNow
frames 2
click Play
frames 2
expect-active LinkNotePanel
expect-active InappPanel
key Escape
frames 2
expect-inactive LinkNotePanel
expect-active InappPanel
key Escape
frames 2
expect-active MenuPanel
expect-inactive GaragePanels
)");
  auto run = runGame({"--headless", "--offline", "--url-opener", (folder / "no-such-opener").string(), "--data-dir",
                      (folder / "data").string(), "--script", (folder / "note.script").string()},
                     folder.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace ct::test
