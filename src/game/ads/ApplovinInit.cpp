/*
 * Prepares AppLovin with a key and preloads one interstitial, which a later show request uses only
 * if the SDK reports it ready. Without a simulator, initialising throws AdFailure while showing
 * just answers false.
 */
#include "game/ads/ApplovinInit.h"

#include "game/ads/AdapterSupport.h"
#include "platform/ads/AdSimulator.h"
#include "platform/ads/AppLovin.h"

namespace ct {

void ApplovinInit::initialize(const std::string& id) {
  if (!sim_) throw AdFailure("no AppLovin SDK");
  auto sdk = sim_->appLovin();
  sdk->SetSdkKey(id);
  sdk->InitializeSdk();
  sdk->SetUnityAdListener(ads::listenerName());
  sdk->PreloadInterstitial();
}

bool ApplovinInit::ShowInterstitial() {
  if (!sim_) return false;
  auto sdk = sim_->appLovin();
  if (!sdk->HasPreloadedInterstitial()) return false;
  sdk->ShowInterstitial();
  return true;
}

}  // namespace ct
