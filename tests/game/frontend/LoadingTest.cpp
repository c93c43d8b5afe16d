/*
 * Drives the loading components frame by frame and watches which scene becomes active, when, and
 * how often. Some tests register a tiny scene holding just the component, and the fixture's
 * "Target" scene counts its builds and notes the engine time, so an early or repeated load shows
 * up. Others load the real "Loading" scene; for those the mode, player name and level must be in
 * the saved settings before load(), because the labels and the opponent follow from them.
 */
#include "game/frontend/Loading.h"

#include "game/GameTestSupport.h"
#include "game/progress/SavedKeys.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

class LoadingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine->scenes().Register("Target", [this](Engine&) {
      ++targetBuilds;
      loadedAt = engine->time().time;
    });
  }
  int targetBuilds = 0;
  // Starts at -1 so that the check against 3.0 cannot pass unless "Target" was really built.
  double loadedAt = -1;
};

TEST_F(LoadingTest, TheBarFillsInThreeSecondsThenTheNextSceneLoadsOnce) {
  engine->scenes().Register("Bar", [](Engine& e) {
    GameObject& object = e.CreateObject("Loading");
    auto& loading = object.AddComponent<Loading>();
    loading.Next_Loaded_scene = "Target";
    loading.img = &e.CreateObject("Bar", &object).AddComponent<Image>();
  });
  load("Bar");
  // 176 frames, four short of the 180 that make three seconds at 60 a second, so the bar must
  // still be filling.
  step(60 * 3 - 4);
  EXPECT_EQ(targetBuilds, 0);
  // 300 frames more run far past the fill; a component that kept asking for the scene would push
  // the count above 1.
  step(60 * 5);
  EXPECT_EQ(targetBuilds, 1);
  EXPECT_NEAR(loadedAt, 3.0, 0.05);
}

TEST_F(LoadingTest, TheBarStandsStillWhilePaused) {
  engine->scenes().Register("Bar", [](Engine& e) {
    auto& loading = e.CreateObject("Loading").AddComponent<Loading>();
    loading.Next_Loaded_scene = "Target";
    loading.img = &e.CreateObject("Bar").AddComponent<Image>();
  });
  load("Bar");
  // Frames still run at scale 0, but scaled time stands still, so five seconds' worth of frames
  // must not fill the bar.
  engine->time().timeScale = 0.0f;
  step(60 * 5);
  EXPECT_EQ(targetBuilds, 0);
}

TEST_F(LoadingTest, TheLoadingSceneShowsATipAndStartsTheLevel) {
  load("Loading");
  auto* tip = engine->Find("SingleModePanel/Tip")->GetComponent<Text>();
  EXPECT_FALSE(tip->text.empty());
  step(60 * 3 + 3);
  EXPECT_EQ(engine->scenes().activeSceneName(), "MainScene");
}

TEST_F(LoadingTest, MultiPlayerNamesTheOpponentOfTheLevel) {
  settings().SetString(keys::Mode, "MultiPlayer");
  settings().SetString(keys::Name, "Ada");
  settings().SetInt(keys::CurrentLevel, 2);
  load("Loading");
  EXPECT_EQ(engine->Find("MultiModePanel/Player1")->GetComponent<Text>()->text, "Ada");
  EXPECT_EQ(engine->Find("MultiModePanel/Player2")->GetComponent<Text>()->text, "Dmitri");
  EXPECT_EQ(settings().GetString(keys::OpponentName), "Dmitri");
  EXPECT_EQ(engine->Find("SingleModePanel"), nullptr);
}

TEST_F(LoadingTest, MultiPlayerWithoutAnOpponentForTheLevelNamesNobody) {
  settings().SetString(keys::Mode, "MultiPlayer");
  // Level 40 has no opponent: the label stays empty and the key is not written at all, not even as
  // an empty string.
  settings().SetInt(keys::CurrentLevel, 40);
  load("Loading");
  EXPECT_EQ(engine->Find("MultiModePanel/Player2")->GetComponent<Text>()->text, "");
  EXPECT_FALSE(settings().HasKey(keys::OpponentName));
}

TEST_F(LoadingTest, LoadingScriptOpensTheLevelAfterItsTime) {
  engine->scenes().Register("Script", [](Engine& e) {
    // 1.5 s is 90 frames: after 60 the script's scene is still active, after 100 the level is
    // open.
    e.CreateObject("Loader").AddComponent<LoadingScript>().Loading_time = 1.5f;
  });
  settings().SetInt(keys::CurrentLevel, 4);
  load("Script");
  EXPECT_EQ(engine->Find("Loader")->GetComponent<LoadingScript>()->level, 4);
  step(60);
  EXPECT_EQ(engine->scenes().activeSceneName(), "Script");
  step(40);
  EXPECT_EQ(engine->scenes().activeSceneName(), "MainScene");
}

}  // namespace
}  // namespace ct::test
