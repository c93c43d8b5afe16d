#pragma once
#include <memory>
#include <string>

namespace ct {

class AdSimulator;
namespace admob {
class InterstitialAd;
}

// AdMob interstitials.
class AdmobInit {
 public:
  explicit AdmobInit(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}
  ~AdmobInit();
  AdmobInit(const AdmobInit&) = delete;
  AdmobInit& operator=(const AdmobInit&) = delete;

  void RequestInterstitial(const std::string& adUnitId);
  // Throws AdFailure when no interstitial was ever requested.
  bool ShowAdmob();
  void initialize(const std::string&) {}

  std::shared_ptr<admob::InterstitialAd> interstitial;

 private:
  std::shared_ptr<AdSimulator> sim_;
};

}  // namespace ct
