/*
 * Keeps one current Audience Network advert for interstitials and one for rewarded videos.
 * Initialising replaces the advert object, clears the loaded flag and starts a load; the load
 * event sets the flag again, and showing depends on it. A logged impression, or a show request
 * with nothing loaded, starts the cycle again with the remembered unit.
 */
#include "game/ads/FacebookInit.h"

#include "game/ads/AdapterSupport.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "platform/ads/AdSimulator.h"
#include "platform/ads/AudienceNetwork.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"

namespace ct {
namespace {

// A replaced advert is released: disposed at once, or, while it is on screen, left to the
// screen, which lets it go when it closes.
void release(std::shared_ptr<audience::AudienceAd>& ad) {
  if (ad && !ad->shown()) ad->Dispose();
  ad.reset();
}

}  // namespace

FacebookInit::~FacebookInit() { release(interstitialAd); }

void FacebookInit::Init_Fb(const std::string& id) {
  if (!sim_) throw AdFailure("no Audience Network SDK");
  release(interstitialAd);
  // The reloads pass Unit_id itself as id; the conditional builds a separate string first, so
  // assigning it back is well defined.
  Unit_id = ads::testAds() ? std::string(ads::kTestFacebookInterstitial) : id;
  auto ad = std::make_shared<audience::InterstitialAd>(*sim_, Unit_id);
  interstitialAd = ad;
  isLoaded = false;
  ad->Register(ads::listenerName());
  // The handler is stored in the advert, so a shared pointer captured here would make the advert
  // keep itself alive.
  std::weak_ptr<audience::AudienceAd> weak = ad;
  ad->DidLoad.add([this, weak] {
    // A late load event from an advert that has since been replaced must not mark the newer one as
    // loaded.
    if (interstitialAd == weak.lock()) isLoaded = true;
  });
  ad->DidFailWithError.add([](const std::string& error) { Log::info(printable(error)); });
  // An impression uses the advert up, so its successor is requested at once and not at the next
  // show request.
  ad->WillLogImpression.add([this] {
    Init_Fb(Unit_id);
    Log::info("show");
  });
  ad->LoadAd();
}

bool FacebookInit::ShowInterstitial() {
  if (!isLoaded) {
    // This call still answers false, even though it starts a load; the new advert can serve a
    // later request.
    Init_Fb(Unit_id);
    return false;
  }
  Log::info("2");
  interstitialAd->Show();
  return true;
}

FacebookReward::~FacebookReward() { release(rewardedVideoAd); }

void FacebookReward::initialize(const std::string& id) {
  if (!sim_) throw AdFailure("no Audience Network SDK");
  release(rewardedVideoAd);
  Unit_id = ads::testAds() ? std::string(ads::kTestFacebookRewarded) : id;
  auto ad = std::make_shared<audience::RewardedVideoAd>(*sim_, Unit_id);
  rewardedVideoAd = ad;
  isLoaded = false;
  ad->Register(ads::listenerName());
  std::weak_ptr<audience::AudienceAd> weak = ad;
  ad->DidLoad.add([this, weak] {
    // As for interstitials, only the current advert may report a load; here it would also change
    // the state that the rewarded button reads.
    if (rewardedVideoAd != weak.lock()) return;
    isLoaded = true;
    adAvailable::FbRewardLoaded = "Loaded";
  });
  ad->WillLogImpression.add([this] { initialize(Unit_id); });
  // The reward hangs on the completion event, not on the video having been opened.
  ad->Complete.add([] { AdsSequence::onRewardedVideoAdCompleted(); });
  ad->LoadAd();
}

void FacebookReward::Loadreward() {
  if (!isLoaded) initialize(Unit_id);
  adAvailable::FbRewardLoaded = "called";
}

bool FacebookReward::ShowReward() {
  if (!isLoaded) {
    initialize(Unit_id);
    return false;
  }
  Log::info("2");
  rewardedVideoAd->Show();
  return true;
}

}  // namespace ct
