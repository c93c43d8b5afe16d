#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Component.h"
#include "runtime/Weak.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class GameObject;
class Image;
class Text;

// The main menu: the coin balance, the sound switch, the rewarded video that pays coins,
// the store links, share and exit, and the switch that opens the garage in this scene.
class Menu : public Behaviour<Menu> {
 public:
  static inline Weak<Menu> ins;

  GameObject* reward_panel = nullptr;
  Image* sound_on_off_btn = nullptr;
  Text* menu_coins = nullptr;
  Text* reward_coins = nullptr;
  GameObject* shopmanager = nullptr;
  GameObject* Upgradepanel = nullptr;
  SpriteRef sound_on, sound_off;

  // The store's app-details page (the game's identifier goes in its `id` query key) and
  // the publisher's page, from assets/links.xml.
  std::string storeDetailsPage, publisherPage;

  // How the menu reaches the advert mediator; left empty while there is none.
  std::function<void(int placement)> showRewardedAds;
  std::function<int(std::function<void()>)> subscribeRewarded;
  std::function<void(int)> unsubscribeRewarded;

  static constexpr int kRewardPlacement = 3;
  static constexpr int kVideoReward = 1000;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Remap(const CloneMap& map) override;

  void Character_scene_call();
  void earn_coins();
  void issound();
  void exit();
  void aftervideo();
  void buttons(std::string_view val);
  void campositionchanger(std::string_view val);
  void Rate();
  void more();

  bool soundShown() const;

 private:
  void soundOn();
  void soundOff();
  void showCoins();
  int rewardSubscription_ = 0;
};

// The store's app-details address for an application: `page` with the query key `id`.
std::string appDetailsUrl(std::string_view page, std::string_view applicationId);

}  // namespace ct
