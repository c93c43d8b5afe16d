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
    pending_ = true;
    AdsSequence::instance->ShowRewardedAds(kRewardPlacement);
  }
  void OnEnable() override {
    subscription_ = AdsSequence::subscribeRewardedVideoAdCompleted([life = Weak<RewardedVideo>(this)] {
      // Only the video this button asked for pays, once.
      if (RewardedVideo* self = life.get(); self && self->pending_) {
        self->pending_ = false;
        if (self->pay) self->pay();
      }
    });
  }
  void OnDisable() override { AdsSequence::unsubscribeRewardedVideoAdCompleted(subscription_); }

 private:
  bool pending_ = false;
  int subscription_ = 0;
};

}  // namespace

void bindRewarded(Button& button, std::function<void()> pay) {
  auto& video = button.gameObject().AddComponent<RewardedVideo>();
  video.pay = std::move(pay);
  button.onClick.AddPersistent(video, [](Component& c) { static_cast<RewardedVideo&>(c).Ask(); });
}

}  // namespace ct
