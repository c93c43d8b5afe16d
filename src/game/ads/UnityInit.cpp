/*
 * Starts Unity Ads in live or test mode and shows its adverts when the service reports them ready.
 * Interstitials use the default placement; rewarded videos use a named zone, which is remembered
 * so that the later readiness check asks about the same one.
 */
#include "game/ads/UnityInit.h"

#include "game/ads/AdapterSupport.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "platform/ads/AdSimulator.h"
#include "platform/ads/UnityAds.h"
#include "runtime/Log.h"

namespace ct {

void UnityInit::initialize(const std::string& id) {
  if (!sim_) throw AdFailure("no Unity Ads SDK");
  auto service = sim_->unityAds();
  if (!ads::testAds()) {
    service->Initialize(id, false);
    return;
  }
  Log::info("Unity Test_Ads");
  service->Initialize(id, true);
  service->SetMetaData("gdpr", "consent", "true");
}

bool UnityInit::Show() {
  if (!sim_) return false;
  auto service = sim_->unityAds();
  if (!service->IsReady()) return false;
  service->Show();
  return true;
}

bool UnityInit::ShowRewardedAd(const std::string& zone) {
  // Stored before the checks, so a refused request also decides which zone Loadreward asks about.
  Zone = zone;
  if (!sim_) return false;
  auto service = sim_->unityAds();
  if (!service->IsReady(zone)) return false;
  unityads::ShowOptions options;
  options.resultCallback = [](unityads::ShowResult result) {
    // Any result other than Finished closes the video without a reward.
    if (result == unityads::ShowResult::Finished) AdsSequence::onRewardedVideoAdCompleted();
  };
  service->Show(zone, std::move(options));
  return true;
}

void UnityInit::Loadreward() {
  if (!sim_) throw AdFailure("no Unity Ads SDK");
  auto service = sim_->unityAds();
  // Until a rewarded video has been requested there is no zone, and the default placement is asked
  // about instead.
  const bool ready = Zone ? service->IsReady(*Zone) : service->IsReady();
  adAvailable::UnityRewardLoaded = ready ? "Loaded" : "Failed";
}

}  // namespace ct
