/*
 * Starts the headless game once per table row, with a script that brings up a screen, presses
 * Escape and checks which window or scene is left. The expectations live in the scripts, so the
 * C++ side only looks at the exit code and prints the error output when it is not zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Escape is the back key on every front-end screen: the window on top closes first, then the
// screen goes back the way its own Back button does.
struct BackCase {
  // Becomes the last part of the gtest name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* script;
};

// Each row runs on a new data folder, where the privacy window is up over the main menu. Rows that
// go on from the menu therefore click Agree first, while rows that jump straight to a scene do
// not.
const BackCase kBackCases[] = {
    {"PrivacyWindowKeepsTheKey", R"(wait 1
key Escape
expect-active PrivacyPanel
expect-scene MainMenu
)"},
    {"RateWindowCloses", R"(wait 1
click Agree
click Rate
expect-active RateUsWindow
key Escape
expect-inactive RateUsWindow
expect-active MenuPanel
)"},
    {"GarageBackToMenu", R"(wait 1
click Agree
click Play
frames 2
expect-active InappPanel
key Escape
frames 2
expect-active MenuPanel
expect-inactive GaragePanels
)"},
    {"ModeWindowBackToGarage", R"(wait 1
click Agree
click Play
frames 2
click SelectBtn
expect-active modepanel
key Escape
expect-inactive modepanel
expect-active InappPanel
)"},
    {"PaintPanelBackToGarage", R"(wait 1
click Agree
click Play
frames 2
click BtnUpgrade
expect-active colorPanel
key Escape
frames 2
expect-inactive colorPanel
expect-active InappPanel
)"},
    {"LevelMapBackToMenu", R"(wait 1
click Agree
scene LevelSelection
key Escape
frames 2
expect-scene MainMenu
)"},
    {"WardrobeCartThenBack", R"(wait 1
click Agree
click Wardrobe
frames 2
expect-scene Customization
click Ok
expect-active CartPanel
key Escape
expect-inactive CartPanel
expect-scene Customization
key Escape
frames 2
expect-scene MainMenu
)"},
    {"ModelShopHome", R"(scene InAppPurchase
key Escape
frames 2
expect-scene BikeDeliveries
)"},
    {"PictureShopHome", R"(scene InApp
key Escape
frames 2
expect-scene MainMenu
)"},
    {"FreeRideHome", R"(scene MadLevel
key Escape
frames 2
expect-scene BikeShowroom
)"},
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, GoesBackOneStep) {
  TempDir folder;
  const auto scratch = folder.path();
  // The prefix ends in a newline so that the first command of the row stays on a line of its own.
  writeText(scratch / "back.script", std::string("await-network\nframes 2\n") + GetParam().script);
  auto run = runGame({"--headless", "--data-dir", (scratch / "data").string(), "--script",
                      (scratch / "back.script").string(), "--log", (scratch / "log.txt").string(), "--offline"},
                     scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, BackKey, ::testing::ValuesIn(kBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ct::test
