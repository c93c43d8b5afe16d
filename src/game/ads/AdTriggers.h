#pragma once
#include "runtime/Component.h"

namespace ct {

// Components a screen carries so that adverts appear without code in the screen itself.
// The click triggers sit on an object with a Button.

// Shows an interstitial of placement `argu` on each click.
class Ad : public Behaviour<Ad> {
 public:
  int argu = 0;
  void OnEnable() override;
  void OnDisable() override;
  void Click();

 private:
  int listener_ = 0;
};

// Shows a rewarded video of placement `argu` on each click.
class Rewarded_ad : public Behaviour<Rewarded_ad> {
 public:
  int argu = 3;
  void OnEnable() override;
  void OnDisable() override;
  void Click();

 private:
  int listener_ = 0;
};

// A banner while the object is active: 0 the fixed banner, 1 the top banner.
class ShowBanner : public Behaviour<ShowBanner> {
 public:
  int BanerArgue = 0;
  void OnEnable() override;
  void OnDisable() override;
};

// The small promotion image and a banner while the object is active.
class ShowNativeBanner : public Behaviour<ShowNativeBanner> {
 public:
  int BanerArgue = 0;
  void OnEnable() override;
  void OnDisable() override;
};

// A button that takes the banners and the small promotion away.
class DestroyNativeBanner : public Behaviour<DestroyNativeBanner> {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Click();

 private:
  int listener_ = 0;
};

// Keeps rewarded videos loaded: the first pre-load after 10 s of game time, then every 5 s.
class LoadRewarded : public Behaviour<LoadRewarded> {
 public:
  float interval = 10.0f;
  void Start() override { interval = 10.0f; }
  void Update() override;
  void ConvertTimer();
};

}  // namespace ct
