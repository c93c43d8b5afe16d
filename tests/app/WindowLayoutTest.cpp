/*
 * Lays out scenes without opening a window and compares the rectangles in which their UI would be
 * drawn. A scene is loaded and stepped, the objects under test are activated, and collectUi() then
 * takes a snapshot into ui_. rectOf() and the searches in the tests read that snapshot, so a
 * change made after it goes unseen until it is taken again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// The frame length passed to step(), so sixty steps make one second of game time.
constexpr float kTick = 1.0f / 60.0f;

// Windows and notes as they are drawn: rows of one size, the buttons on rows of their own, an
// amount of coins beside its coin, a note clear of PLAY.
class WindowLayout : public EngineFixture {
 protected:
  // An ASSERT here returns from this function alone, so the tests wrap the call in
  // ASSERT_NO_FATAL_FAILURE to end with it. Otherwise they would go on with an empty ui_.
  void open(const char* scene, const std::vector<std::string>& shown) {
    registerScenes(engine(), scene);
    engine().scenes().LoadScene(scene);
    step(3, kTick);
    // Twice: a button whose badge hides it (no best run kept here) is shown again after.
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& path : shown) {
        const auto found = engine().FindAll(path);
        ASSERT_FALSE(found.empty()) << path;
        found.front()->SetActive(true);
      }
      // The frame between the passes gives the scripts their chance to hide something, which the
      // second pass then undoes.
      step(1, kTick);
    }
    ui_ = collectUi(engine());
  }
  // Matches by object identity and returns the first element drawn for that object. A miss records
  // a failure but does not stop the test, so expectations that use the default rect may fail after
  // it.
  UiRect rectOf(const std::string& path) {
    const GameObject* object = engine().Find(path);
    for (const auto& e : ui_)
      if (e.object == object) return e.rect;
    ADD_FAILURE() << "nothing drawn at " << path;
    return {};
  }
  // The space between two rects one above the other (negative where they overlap).
  static float verticalGap(const UiRect& a, const UiRect& b) {
    // One of the two differences is the gap, whichever rect is higher. With a at y 10, height 20
    // and b at y 50, height 10 they are -50 and 20, so the result is 20.
    return std::max(a.y - (b.y + b.height), b.y - (a.y + a.height));
  }
  std::vector<UiElement> ui_;
};

TEST_F(WindowLayout, TheDeliveredWindowsRowsMatchAndWatchBestRunHasARowOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(open("MainScene", {"LevelCompletionPanel", "LevelCompletionPanel/WatchBest"}));
  const Text* coins = engine().Find("LevelCompletionPanel/CoinsLabel")->GetComponent<Text>();
  for (const char* row : {"TotalLabel", "PickupsLabel"})
    EXPECT_EQ(engine().Find(std::string("LevelCompletionPanel/") + row)->GetComponent<Text>()->fontSize, coins->fontSize)
        << row;
  const UiRect watch = rectOf("LevelCompletionPanel/WatchBest"), pickups = rectOf("LevelCompletionPanel/PickupsLabel");
  const UiRect window = rectOf("LevelCompletionPanel/Frame");
  // Compares centres, not edges, so the button may have a different width from the window.
  EXPECT_NEAR(watch.x + watch.width / 2, window.x + window.width / 2, 0.5f);
  for (const char* command : {"Home", "Restart", "Next"}) {
    SCOPED_TRACE(command);
    const UiRect button = rectOf(std::string("LevelCompletionPanel/") + command);
    EXPECT_GE(verticalGap(watch, button), 20) << "clear of the commands' row";
    // Equal gaps on both sides, within a pixel, keep the button midway between the amounts and the
    // commands.
    EXPECT_NEAR(verticalGap(watch, button), verticalGap(watch, pickups), 1) << "as far from the amounts as from the commands";
  }
}

TEST_F(WindowLayout, TheVideoRewardShowsItsAmountBesideACoin) {
  ASSERT_NO_FATAL_FAILURE(open("MainMenu", {"RewardPanel"}));
  const UiRect amount = rectOf("RewardPanel/reward_coins");
  const Text* text = engine().Find("RewardPanel/reward_coins")->GetComponent<Text>();
  // The coin is looked up by its sprite and its direct parent, which leaves out coins drawn
  // elsewhere in the menu. The pointer goes into ui_, so ui_ must not be refilled while it is in
  // use.
  const UiElement* coin = nullptr;
  for (const auto& e : ui_)
    if (e.image && e.image->sprite && e.image->sprite->name == "coin" && e.object->transform().parent() &&
        &e.object->transform().parent()->gameObject() == engine().Find("RewardPanel"))
      coin = &e;
  ASSERT_NE(coin, nullptr) << "a coin in the reward window";
  EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft) << "the amount starts at its coin";
  // A coin whose right edge is at 100 allows the amount to start from 104 to 108.
  EXPECT_NEAR(coin->rect.x + coin->rect.width + 6, amount.x, 2) << "the coin sits just left of the amount";
  EXPECT_LT(std::abs((coin->rect.y + coin->rect.height / 2) - (amount.y + amount.height / 2)), 1.0f) << "on its line";
}

TEST_F(WindowLayout, TheLinkNoteStaysClearOfPlayAndTheMenus) {
  registerScenes(engine(), "MainMenu");
  engine().scenes().LoadScene("Boot");
  // Boot moves on to the menu by itself, so this steps until PLAY exists, for at most 600 frames
  // or ten seconds of game time.
  for (int i = 0; i < 600 && !engine().Find("Play"); ++i) step(1, kTick);
  const auto panel = engine().FindAll("LinkNotePanel");
  ASSERT_FALSE(panel.empty());
  panel.front()->SetActive(true);
  step(1, kTick);
  ui_ = collectUi(engine());
  const UiRect note = rectOf("LinkNotePanel/Background");
  for (const char* button : {"Play", "Wardrobe", "CoinsBox"}) {
    const UiRect r = rectOf(button);
    // Two rects overlap when their ranges cross on both axes. The comparisons are strict, so rects
    // that merely touch at an edge count as clear.
    EXPECT_FALSE(note.x < r.x + r.width && r.x < note.x + note.width && note.y < r.y + r.height && r.y < note.y + note.height)
        << button;
  }
}

}  // namespace
}  // namespace ct::test
