/*
 * Keeps an AdMob interstitial on hand. RequestInterstitial builds the object, attaches its
 * handlers and starts the first load; ShowAdmob then shows it or starts another load. Closing the
 * advert reloads the same object for the next request.
 */
#include "game/ads/AdmobInit.h"

#include "game/ads/AdapterSupport.h"
#include "platform/ads/AdMob.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"

namespace ct {

AdmobInit::~AdmobInit() {
  if (interstitial) interstitial->Destroy();
}

void AdmobInit::RequestInterstitial(const std::string& adUnitId) {
  std::string unit = adUnitId;
  if (ads::testAds()) {
    Log::info("Admob interstial Test_Ads");
    unit = ads::kTestInterstitialUnit;
  }
  if (!sim_) throw AdFailure("no AdMob SDK");
  // The object it replaces is released with its handlers, not left loading for nobody.
  if (interstitial) interstitial->Destroy();
  interstitial = std::make_shared<admob::InterstitialAd>(*sim_, unit);
  // The handler below is stored inside the interstitial itself. A shared pointer captured there
  // would form a cycle and keep a replaced object alive; the weak one just fails to lock once the
  // object is gone.
  std::weak_ptr<admob::InterstitialAd> ad = interstitial;
  interstitial->OnAdLoaded.add([] { Log::info("HandleInterstitialLoaded event received"); });
  interstitial->OnAdFailedToLoad.add([](const std::string& message) {
    Log::info("HandleInterstitialFailedToLoad event received with message: " + printable(message));
  });
  interstitial->OnAdOpening.add([] { Log::info("HandleInterstitialOpened event received"); });
  interstitial->OnAdClosed.add([ad] {
    Log::info("HandleInterstitialClosed event received");
    if (auto same = ad.lock()) same->LoadAd(ads::CreateAdRequest());
  });
  interstitial->OnAdLeavingApplication.add([] { Log::info("HandleInterstitialLeftApplication event received"); });
  interstitial->LoadAd(ads::CreateAdRequest());
}

// False means nothing was ready: the load started here can only serve a later call, and the
// mediator moves on to its next network.
bool AdmobInit::ShowAdmob() {
  if (!interstitial) throw AdFailure("no AdMob interstitial");
  if (interstitial->IsLoaded()) {
    interstitial->Show();
    return true;
  }
  interstitial->LoadAd(ads::CreateAdRequest());
  return false;
}

}  // namespace ct
