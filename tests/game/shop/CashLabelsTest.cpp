#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/progress/CoinWallet.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

// The sprites drawn on screen, by name.
std::vector<std::string> spritesShown(const Engine& engine) {
  std::vector<std::string> out;
  for (const UiElement& e : collectUi(engine))
    if (e.image && e.image->sprite) out.push_back(e.image->sprite->name);
  return out;
}

// The icon and caption drawn beside a number: the images and texts of the box it sits in.
struct Box {
  std::vector<std::string> sprites, texts;
};
Box boxOf(const Engine& engine, const std::string& valueName) {
  Box box;
  GameObject* value = engine.Find(valueName);
  if (!value) return box;
  const GameObject* parent = value->transform().parent() ? &value->transform().parent()->gameObject() : nullptr;
  for (const UiElement& e : collectUi(engine)) {
    if (!e.object->transform().parent() || &e.object->transform().parent()->gameObject() != parent) continue;
    if (e.image && e.image->sprite) box.sprites.push_back(e.image->sprite->name);
    if (e.text && e.object != value) box.texts.push_back(e.text->text);
  }
  return box;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class CashLabels : public GameTest {};

// The bike games deal in cash: every place that shows it has the banknote and says "Cash"
// (the parking HUD "CASH"), and none of them wears the main game's coin. The two bike menus'
// scores say which score they are, and under each the cash balance follows the wallet.
TEST_F(CashLabels, CashHasItsOwnIconAndCaptionAndTheScoresTheirNames) {
  CoinWallet::current().setBalance("currency", 1234);
  settings().SetInt("TotalScore", 900);
  settings().SetInt("PlayerScore", 500);
  struct Shown {
    const char* scene;
    const char* value;  // the text that shows the cash balance
    const char* caption;
  };
  for (const Shown& s : {Shown{"BikeDeliveries", "Cash", "Cash"}, Shown{"BikeShowroom", "Cash", "Cash"},
                         Shown{"InAppPurchase", "Score", "Cash"}, Shown{"InApp", "ScoreMenu", "Cash"},
                         Shown{"BikeParking", "CashPanel/Cash", "CASH"}}) {
    SCOPED_TRACE(s.scene);
    load(s.scene);
    EXPECT_FALSE(has(spritesShown(*engine), "coin"));
    const Box box = boxOf(*engine, s.value);
    EXPECT_TRUE(has(box.sprites, "cash"));
    EXPECT_TRUE(has(box.texts, s.caption));
  }

  load("BikeDeliveries");
  EXPECT_EQ(engine->Find("CashBox/Cash")->GetComponent<Text>()->text, "1234");
  EXPECT_EQ(engine->Find("totalScore")->GetComponent<Text>()->text, "900");
  EXPECT_TRUE(has(boxOf(*engine, "totalScore").texts, "Total score"));
  load("BikeShowroom");
  EXPECT_EQ(engine->Find("CashBox/Cash")->GetComponent<Text>()->text, "1234");
  EXPECT_EQ(engine->Find("PlayerScore")->GetComponent<Text>()->text, "500");
  EXPECT_TRUE(has(boxOf(*engine, "PlayerScore").texts, "Bonus score"));
  CoinWallet::current().setBalance("currency", 40);
  step();
  EXPECT_EQ(engine->Find("CashBox/Cash")->GetComponent<Text>()->text, "40");

  // The main game's coins keep their coin.
  load("Customization");
  EXPECT_TRUE(has(spritesShown(*engine), "coin"));
  EXPECT_FALSE(has(spritesShown(*engine), "cash"));
}

}  // namespace
}  // namespace ct::test
