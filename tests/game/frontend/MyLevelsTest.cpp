/*
 * Checks the level buttons of the alternative modes and the numbered list model. A hand-built
 * scene "Alt" gives three objects named "1" to "3" a MyLevels component with its button, label and
 * lock. The mode must be stored before load("Alt"), since it decides which buttons open and under
 * which key a click stores its level.
 */
#include "game/frontend/MyLevels.h"

#include "game/GameTestSupport.h"
#include "game/frontend/Mylistbox.h"
#include "game/progress/SavedKeys.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

class MyLevelsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    registerScene();
  }
  // Three alternative level buttons, as a menu would place them.
  void registerScene() {
    // The registration belongs to one engine, so a test that calls start() has to call
    // registerScene() again before loading "Alt".
    engine->scenes().Register("Alt", [](Engine& e) {
      for (int n = 1; n <= 3; ++n) {
        GameObject& object = e.CreateObject(std::to_string(n));
        auto& level = object.AddComponent<MyLevels>();
        level.btn = &object.AddComponent<Button>();
        level.LevelNo = &e.CreateObject("LevelNo", &object).AddComponent<Text>();
        level.LevelNo->text = std::to_string(n);
        level.Lock = &e.CreateObject("Lock", &object);
      }
    });
  }
  Button& button(int n) { return *engine->Find(std::to_string(n))->GetComponent<Button>(); }
};

TEST_F(MyLevelsTest, OnlyLevelOneOpensInTheAlternativeModes) {
  for (const char* mode : {"Free Mode", "Time Trial"}) {
    SCOPED_TRACE(mode);
    // Each mode gets a new run, so nothing the previous pass left in the loaded scene can carry
    // over.
    start();
    registerScene();
    settings().SetString(keys::Mode, mode);
    load("Alt");
    EXPECT_EQ(settings().GetInt(keys::FTLevel), 1);
    EXPECT_EQ(settings().GetInt(keys::FreeModeLevelComplete), 1);
    EXPECT_EQ(settings().GetInt(keys::TimeModeLevelComplete), 1);
    EXPECT_TRUE(button(1).interactable);
    // An open button's lock can no longer be found, while the shut button's lock still can.
    EXPECT_EQ(engine->Find("1/Lock"), nullptr);
    EXPECT_FALSE(button(2).interactable);
    EXPECT_NE(engine->Find("2/Lock"), nullptr);
  }
}

TEST_F(MyLevelsTest, ClickStoresTheLevelOfTheModeAndOpensLoading) {
  const std::vector<std::pair<const char*, std::string_view>> cases = {{"Free Mode", keys::FreeModeCurrentLevel},
                                                                       {"Time Trial", keys::TimeModeCurrentLevel}};
  for (const auto& [mode, key] : cases) {
    SCOPED_TRACE(mode);
    start();
    registerScene();
    settings().SetString(keys::Mode, mode);
    load("Alt");
    // The handler is called directly, past the Button and its interactable flag, so MyLevels
    // itself has to refuse level 2. If it did not, the second call would overwrite the stored 1
    // with 2.
    engine->Find("1")->GetComponent<MyLevels>()->onlick();
    engine->Find("2")->GetComponent<MyLevels>()->onlick();
    step();
    EXPECT_EQ(settings().GetInt(key), 1);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Loading");
  }
}

TEST_F(MyLevelsTest, OtherModesKeepEveryButtonShut) {
  // In a mode that is neither of the two alternatives even level 1 is shut, and its handler must
  // leave the scene as it is.
  settings().SetString(keys::Mode, "Cofee");
  load("Alt");
  EXPECT_FALSE(button(1).interactable);
  engine->Find("1")->GetComponent<MyLevels>()->onlick();
  step();
  EXPECT_EQ(engine->scenes().activeSceneName(), "Alt");
}

TEST(Mylistbox, ServesTenNumberedEntries) {
  Mylistbox list;
  EXPECT_EQ(list.GetListLength(), 10);
  EXPECT_EQ(list.GetListContent(0), "1");
  EXPECT_EQ(list.GetListContent(9), "10");
  // Valid indices are 0 to 9, giving "1" to "10"; one past either end yields an empty string.
  EXPECT_EQ(list.GetListContent(10), "");
  EXPECT_EQ(list.GetListContent(-1), "");
  EXPECT_EQ(list.GetListContentSprite(3), nullptr);
}

}  // namespace
}  // namespace ct::test
