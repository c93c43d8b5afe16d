#include "content/RewardedButton.h"

#include "game/ads/AdsSequence.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

constexpr int kRewardPlacement = 3;

class RewardedVideo : public Behaviour<RewardedVideo> {
 public:
  std::function<void()> pay;

  void Ask() {
    if (!AdsSequence::instance) {
      if (pay) pay();
      return;
    }
    const int before = AdsSequence::rewardedVideosShown();
    AdsSequence::instance->ShowRewardedAds(kRewardPlacement);
    // Only a request that put a video on screen waits for its end; one that showed nothing
    // (no fill, no network) must not be paid by a later video asked for elsewhere.
    const int shown = AdsSequence::rewardedVideosShown();
    awaited_ = shown != before ? shown : 0;
  }
  void OnEnable() override {
    subscription_ = AdsSequence::subscribeRewardedVideoAdCompleted([life = Weak<RewardedVideo>(this)] {
      // Only the video this button put on screen pays, once.
      RewardedVideo* self = life.get();
      if (!self || self->awaited_ == 0 || self->awaited_ != AdsSequence::rewardedVideosShown()) return;
      self->awaited_ = 0;
      if (self->pay) self->pay();
    });
  }
  void OnDisable() override { AdsSequence::unsubscribeRewardedVideoAdCompleted(subscription_); }

 private:
  int awaited_ = 0;  // the video this button waits for, counted as the mediator counts them
  int subscription_ = 0;
};

}  // namespace

void bindRewarded(Button& button, std::function<void()> pay) {
  auto& video = button.gameObject().AddComponent<RewardedVideo>();
  video.pay = std::move(pay);
  button.onClick.AddPersistent(video, [](Component& c) { static_cast<RewardedVideo&>(c).Ask(); });
}

}  // namespace ct
