/*
 * Builds a simple main menu with a title, a note, two buttons and a coin counter. A click on the
 * play button goes through SceneLink to the scene manager, which loads the level map. Coins take
 * another path: the advert sequence reports a finished rewarded video, PlaceholderReward adds to
 * the shared wallet, and the label reads the wallet back. The earn button gets no click handler
 * here; it is handed to attachMainMenuAdTriggers along with the play button.
 */
#include "content/Scenes.h"
#include "content/AdsContent.h"
#include "game/ads/AdsSequence.h"
#include "game/progress/CoinWallet.h"
#include "game/common/SceneNames.h"
#include "content/UiKit.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kBackdrop{0.18f, 0.42f, 0.62f, 1};

GameObject& placeholderCanvas(Engine& engine, std::string_view title, std::string_view note) {
  GameObject& canvas = ui::canvas(engine, "Canvas");
  ui::image(engine, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, kBackdrop);
  ui::text(engine, canvas, "Title", {{0.5f, 0.8f}, {0, 0}, {1000, 80}}, title, 48, {1, 1, 1, 1});
  ui::text(engine, canvas, "Placeholder", {{0.5f, 0.62f}, {0, 0}, {1100, 60}}, note, 26, {1, 1, 1, 1});
  return canvas;
}

// Only sends the player on; the main menu screens replace it.
class SceneLink : public Behaviour<SceneLink> {
 public:
  std::string scene;
  void Open() { engine().scenes().LoadScene(scene); }
};

// Stands in for the main menu's video reward: 1000 coins for each video watched to the end
// while the menu shows.
class PlaceholderReward : public Behaviour<PlaceholderReward> {
 public:
  Text* coins = nullptr;
  // Paired with OnDisable through subscription_: a subscription left behind would pay the 1000
  // coins a second time for the same video.
  void OnEnable() override {
    subscription_ = AdsSequence::subscribeRewardedVideoAdCompleted([this] {
      auto& wallet = CoinWallet::current();
      wallet.setBalance(CoinWallet::kCoins, CoinWallet::saturatingAdd(wallet.balance(CoinWallet::kCoins), 1000));
    });
  }
  void OnDisable() override { AdsSequence::unsubscribeRewardedVideoAdCompleted(subscription_); }
  // Reads the wallet on each update, so coins changed elsewhere show up too. The label is assigned
  // only after AddComponent, hence the null check.
  void Update() override {
    if (coins) coins->text = std::to_string(CoinWallet::current().balance(CoinWallet::kCoins));
  }

 private:
  int subscription_ = 0;
};

}  // namespace

void scenes::buildMainMenu(Engine& engine) {
  GameObject& canvas = placeholderCanvas(engine, "Courier Town", "Main menu placeholder: the menus are not built yet.");
  Button& play = ui::button(engine, canvas, "PlayButton", {{0.5f, 0.35f}, {0, 0}, {320, 90}}, "Level map");
  auto& link = play.gameObject().AddComponent<SceneLink>();
  link.scene = scene::LevelSelection;
  // The cast holds because the component registered with this handler is the SceneLink itself.
  play.onClick.AddPersistent(link, [](Component& c) { static_cast<SceneLink&>(c).Open(); });
  Button& earn = ui::button(engine, canvas, "EarnCoins", {{0.5f, 0.2f}, {0, 0}, {320, 80}}, "Earn 1000 coins");
  auto& reward = canvas.AddComponent<PlaceholderReward>();
  reward.coins = &ui::text(engine, canvas, "menu_coins", {{1.0f, 1.0f}, {-300, -50}, {200, 60}}, "0", 36, {1, 1, 1, 1});
  adscontent::attachMainMenuAdTriggers(engine, canvas, &play, &earn);
}

}  // namespace ct
