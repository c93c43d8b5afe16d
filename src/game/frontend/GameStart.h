#pragma once
#include <string>

#include "runtime/Component.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class AudioSource;
class GameObject;
class Image;
class Slider;
class Text;

// The bike deliveries' menu: the volume slider and sound switch, the rate and exit windows,
// "TotalScore", and play, which opens the model shop.
class GameStart : public Behaviour<GameStart> {
 public:
  GameObject *RateWind = nullptr, *ExitWind = nullptr;
  Image* VolumeButton = nullptr;
  SpriteRef VolumeOff, VolumeOnB;
  Text* totalScore = nullptr;
  Slider* Sound_slider = nullptr;
  bool VolumeTrig = true;
  AudioSource* Main_audiosource = nullptr;
  // The store pages this menu links to: two applications and a publisher.
  std::string rateApp, rateNowApp, storeDetailsPage, publisherPage;

  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  void Exit();
  void PlayLevel();
  void Rate();
  void RateNow();
  void More();
  void RateLater();
  void ExitNow();
  void ExitLater();
  void Volume_Button();
  void SetSound();
};

}  // namespace ct
