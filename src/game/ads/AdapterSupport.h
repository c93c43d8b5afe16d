#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ads/AdMob.h"

namespace ct {

class AdSimulator;

// An adapter asked to work without its SDK object; the mediator ends its request there.
class AdFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace ads {
// The mediator's test switch; off when there is no mediator.
bool testAds();
// The mediator's scene object name, which the SDKs report to.
std::string listenerName();
// Every AdMob interstitial and rewarded load: not child-directed, background colour extra.
admob::AdRequest CreateAdRequest();

inline constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestFacebookInterstitial = "VID_HD_16_9_46S_APP_INSTALL#YOUR_PLACEMENT_ID";
inline constexpr const char* kTestFacebookRewarded = "VID_HD_16_9_46S_LINK#YOUR_PLACEMENT_ID";
}  // namespace ads

}  // namespace ct
