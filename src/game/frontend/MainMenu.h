#pragma once
#include <memory>
#include <string>

#include "runtime/Component.h"
#include "runtime/Weak.h"
#include "runtime/ui/Sprite.h"

namespace ct {

struct AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;

// The bike showroom's menu: settings with the steering options, the rate and exit windows
// (the back key leads there), the sound switch, "PlayerScore", and play, which opens the
// picture shop 2 s after the click.
class MainMenu : public Behaviour<MainMenu> {
 public:
  static inline Weak<MainMenu> instance;
  static constexpr float kPlayDelay = 2;

  GameObject *MainPanel = nullptr, *Settings = nullptr, *Rate = nullptr, *Exit = nullptr;
  Image* volumeBtn = nullptr;
  Text* Score = nullptr;
  std::shared_ptr<const AudioClip> sound_touch;
  AudioSource* audio = nullptr;
  std::shared_ptr<const AudioClip> defaultClip;
  // The application's pictures "on" and "off" for the sound button.
  SpriteRef on, off;
  std::string storeDetailsPage, publisherPage;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  void play();
  void settings();
  void Ok();
  void RateWin();
  void exit();
  void later();
  void Now();
  void rateUrl();
  void moregames();
  void yespressed();
  void Nopressed();
  void triggerAudio();
  void optTilt();
  void optTouch();
  void optSteer();
  void AfterVideoComp();

 private:
  void click();
  void steering(const char* choice);
};

}  // namespace ct
