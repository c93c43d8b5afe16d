#pragma once
#include <memory>
#include <string>

namespace ct {

class AdSimulator;
namespace admob {
class RewardBasedVideoAd;
}

// AdMob rewarded videos, on the SDK's one process-wide rewarded-video object.
class AdmobrewardedInit {
 public:
  explicit AdmobrewardedInit(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}
  ~AdmobrewardedInit();
  AdmobrewardedInit(const AdmobrewardedInit&) = delete;
  AdmobrewardedInit& operator=(const AdmobrewardedInit&) = delete;

  void Requestrewarded(const std::string& adUnitId);
  // Each configuration record calls this; the handlers go on the shared object once only,
  // so a watched video pays once however many records there were.
  void initialize(const std::string& id);
  void Loadreward();
  bool ShowAdmob();

  std::shared_ptr<admob::RewardBasedVideoAd> rewarded;
  std::string adID;

 private:
  std::shared_ptr<AdSimulator> sim_;
  bool handlersAttached_ = false;
};

}  // namespace ct
