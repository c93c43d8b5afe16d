/*
 * Requests and shows AdMob rewarded videos on the object the simulator hands out. initialize comes
 * first: it stores the unit id that later reloads use and attaches the handlers. These record the
 * load state in adAvailable, where AdsSequence::LoadRewarded reads it, and pass a finished video
 * on to the mediator's reward event.
 */
#include "game/ads/AdmobrewardedInit.h"

#include "game/ads/AdapterSupport.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "platform/ads/AdMob.h"
#include "platform/ads/AdSimulator.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"

namespace ct {

AdmobrewardedInit::~AdmobrewardedInit() {
  // The shared object outlives this adapter; its handlers point here.
  if (rewarded && handlersAttached_) {
    rewarded->OnAdLoaded.clear();
    rewarded->OnAdFailedToLoad.clear();
    rewarded->OnAdOpening.clear();
    rewarded->OnAdRewarded.clear();
    rewarded->OnAdClosed.clear();
    rewarded->OnAdLeavingApplication.clear();
  }
}

void AdmobrewardedInit::Requestrewarded(const std::string& adUnitId) {
  if (!sim_) throw AdFailure("no AdMob SDK");
  rewarded = sim_->admobRewarded();
  rewarded->LoadAd(ads::CreateAdRequest(), adUnitId);
}

void AdmobrewardedInit::initialize(const std::string& id) {
  adID = id;
  // This sets rewarded, so it must run before the handlers are attached. A repeated initialize
  // still replaces adID and starts a load, but then returns.
  Requestrewarded(id);
  if (handlersAttached_) return;
  handlersAttached_ = true;
  rewarded->OnAdLoaded.add([] {
    Log::info("HandlerewardedLoaded event received");
    adAvailable::AdmobRewardLoaded = "Loaded";
  });
  rewarded->OnAdFailedToLoad.add([](const std::string& message) {
    Log::info("HandlerewardedFailedToLoad event received with message: " + printable(message));
    adAvailable::AdmobRewardLoaded = "Failed";
  });
  // The next video starts loading as soon as this one opens, with the id of the latest initialize.
  rewarded->OnAdOpening.add([this] {
    Log::info("HandlerewardedOpened event received");
    Requestrewarded(adID);
  });
  rewarded->OnAdRewarded.add([](const std::string&, double) { AdsSequence::onRewardedVideoAdCompleted(); });
  rewarded->OnAdClosed.add([] { Log::info("HandlerewardedClosed event received"); });
  rewarded->OnAdLeavingApplication.add([] { Log::info("HandlerewardedLeftApplication event received"); });
}

void AdmobrewardedInit::Loadreward() {
  if (ads::testAds()) {
    Log::info("Admob Rewarded Test_Ads");
    Requestrewarded(ads::kTestRewardedUnit);
  } else {
    if (!rewarded) throw AdFailure("no AdMob rewarded video");
    if (!rewarded->IsLoaded()) Requestrewarded(adID);
  }
  // LoadRewarded calls here only while the state is "Failed", so this value holds back further
  // loads until the failure handler writes "Failed" again.
  adAvailable::AdmobRewardLoaded = "called";
}

bool AdmobrewardedInit::ShowAdmob() {
  if (!rewarded) throw AdFailure("no AdMob rewarded video");
  if (rewarded->IsLoaded()) {
    rewarded->Show();
    return true;
  }
  Requestrewarded(adID);
  return false;
}

}  // namespace ct
