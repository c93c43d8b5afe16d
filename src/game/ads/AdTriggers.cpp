/*
 * Turns clicks, object activation and elapsed time into calls on the shared AdsSequence and
 * Promo_Image. Click triggers attach to their object's button in OnEnable and detach in OnDisable,
 * while the banner components act directly in those two methods. Each call is skipped while its
 * target instance does not exist.
 */
#include "game/ads/AdTriggers.h"

#include "game/ads/AdsSequence.h"
#include "game/promo/Promo_Image.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

// Adds the click handler to the object's button; returns its id (0 without a button).
template <class T>
int listen(T& trigger) {
  auto* button = trigger.gameObject().template GetComponent<Button>();
  // The handler holds a reference to the trigger, so it has to be off the button before the
  // trigger is gone; OnDisable sees to that.
  return button ? button->onClick.AddListener([&trigger] { trigger.Click(); }) : 0;
}

// Removes what was added to the button at run time.
void stopListening(Component& trigger, int& listener) {
  if (auto* button = trigger.gameObject().GetComponent<Button>()) button->onClick.RemoveAllListeners();
  listener = 0;
}

}  // namespace

void Ad::OnEnable() { listener_ = listen(*this); }
void Ad::OnDisable() { stopListening(*this, listener_); }
void Ad::Click() {
  if (AdsSequence::instance) AdsSequence::instance->ShowInterstitialAds(argu);
}

void Rewarded_ad::OnEnable() { listener_ = listen(*this); }
void Rewarded_ad::OnDisable() { stopListening(*this, listener_); }
void Rewarded_ad::Click() {
  if (AdsSequence::instance) AdsSequence::instance->ShowRewardedAds(argu);
}

void ShowBanner::OnEnable() {
  if (AdsSequence::instance) AdsSequence::instance->ShowBannerAds(BanerArgue);
}
void ShowBanner::OnDisable() {
  if (AdsSequence::instance) AdsSequence::instance->DestroyBannerAds();
}

// The promotion and the banner are checked separately, so either appears without the other.
void ShowNativeBanner::OnEnable() {
  if (Promo_Image::ins) Promo_Image::ins->showPopUp(0);
  if (AdsSequence::instance) AdsSequence::instance->ShowBannerAds(BanerArgue);
}
void ShowNativeBanner::OnDisable() {
  if (Promo_Image::ins) Promo_Image::ins->destroyPromo();
  if (AdsSequence::instance) AdsSequence::instance->DestroyBannerAds();
}

void DestroyNativeBanner::OnEnable() { listener_ = listen(*this); }
void DestroyNativeBanner::OnDisable() { stopListening(*this, listener_); }
void DestroyNativeBanner::Click() {
  if (!AdsSequence::instance) return;
  AdsSequence::instance->DestroyBannerAds();
  AdsSequence::instance->NativeDestroy();
}

// Counts down and asks for a load on the frame after the timer reaches zero: 0.01 less a frame of
// 0.016 gives -0.006, and the next Update makes the request.
void LoadRewarded::Update() {
  if (interval > 0) {
    ConvertTimer();
    return;
  }
  // Reset before the connection is checked, so an offline attempt also waits the full 5 seconds.
  interval = 5.0f;
  if (AdsSequence::Internet_Available && AdsSequence::instance) AdsSequence::instance->LoadRewarded();
}

void LoadRewarded::ConvertTimer() { interval -= engine().time().deltaTime; }

}  // namespace ct
