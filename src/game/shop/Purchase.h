#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/ui/Sprite.h"

namespace ct {

struct AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;

// The picture shop: one bike picture at a time with animated stat bars, a price or
// owned state, a buy confirmation, a not-enough-cash window and a watch-video offer that pays
// cash and, after `AdsToWatch` videos, unlocks every bike.
class Purchase : public Behaviour<Purchase> {
 public:
  // A bike picture; its name is the bike's ownership key.
  struct Picture {
    std::string name;
    SpriteRef sprite;
  };

  std::vector<Picture> PlayerShow;
  Image* iapBikeImage = nullptr;
  std::vector<int> PlayerPrice;
  int PlayerIndex = 0;
  int AdsToWatch = 5;
  GameObject *BuyButton = nullptr, *PlayButton = nullptr, *purchasedImg = nullptr;
  GameObject* BikesWatchVideo = nullptr;
  GameObject* BuyCanvas = nullptr;
  GameObject* NotEnough = nullptr;
  GameObject* UnlockConfirmation = nullptr;
  int ScoreLevels = 0;
  int PlayerPurchased = 0;
  std::shared_ptr<const AudioClip> Sound_Touch;
  AudioSource* touchSource = nullptr;  // the screen's position, where the click sounds
  Text* Score_Txt = nullptr;
  Text* ScoreMenu = nullptr;
  Text* adsWatched_txt = nullptr;
  Image *power_br = nullptr, *weight_bar = nullptr, *grip_bar = nullptr, *nitro_bar = nullptr;
  float fillratio = 0;

  struct Spec {
    float power, weight, grip;
  };
  static constexpr Spec kSpecs[5] = {{0.2f, 0.5f, 0.3f}, {0.3f, 0.6f, 0.4f}, {0.4f, 0.7f, 0.6f},
                                     {0.6f, 0.8f, 0.7f}, {0.8f, 0.9f, 0.75f}};

  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  void Next();
  void Prev();
  void ItemShow();
  void Buy_item();
  void No_Buy();
  void WatchVideo(int adType);
  void PlayLevel();
  void HomeButton();

  int price() const;

 private:
  void owned();
  void forSale();
  void step(bool forward);
  void show();
  void fill(float power, float weight, float grip);
  void click();
};

}  // namespace ct
