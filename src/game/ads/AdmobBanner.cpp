/*
 * Puts up to two AdMob banner views on screen: one with a given or default size and place, and a
 * smart banner at the top. The two are held separately, so requesting one leaves the other alone.
 * Either request throws AdFailure without the SDK object.
 */
#include "game/ads/AdmobBanner.h"

#include "game/ads/AdapterSupport.h"
#include "game/ads/ConfigValues.h"
#include "platform/ads/AdSimulator.h"
#include "runtime/Log.h"

namespace ct {
namespace {

// The caller's pointer stays set, so the same view can come here again, for instance from
// DestroyBanner and then from the destructor.
void retire(std::shared_ptr<admob::BannerView>& banner) {
  if (!banner) return;
  banner->Hide();
  banner->Destroy();
}

}  // namespace

AdmobBanner::~AdmobBanner() {
  retire(bannerView);
  retire(bannerViewloading);
}

void AdmobBanner::RequestBanner(const std::string& adUnitId,
                                const std::optional<std::vector<std::string>>& BannerData) {
  if (!sim_) throw AdFailure("no AdMob SDK");
  adSize = {250, 50};
  const bool test = ads::testAds();
  if (test) Log::info("Admob banner Test_Ads");
  std::shared_ptr<admob::BannerView> banner;
  // The list holds width, height and the two position values, in that order: "320", "50", "10",
  // "20" gives a 320 by 50 banner at 10, 20. A short list or an unreadable number returns before
  // retire, so the current banner stays.
  if (BannerData) {
    const auto& data = *BannerData;
    if (data.size() < 4) return;
    int values[4];
    for (int i = 0; i < 4; ++i) {
      auto v = ads::parseInteger(data[static_cast<std::size_t>(i)]);
      if (!v) return;
      values[i] = *v;
    }
    adSize = {values[0], values[1]};
    banner = std::make_shared<admob::BannerView>(*sim_, adUnitId, adSize, admob::AdPosition::Custom, values[2], values[3]);
  } else {
    banner = std::make_shared<admob::BannerView>(*sim_, test ? std::string(ads::kTestBannerUnit) : adUnitId, adSize,
                                                 admob::AdPosition::Custom, 30, 250);
  }
  retire(bannerView);
  bannerView = std::move(banner);
  bannerView->LoadAd(admob::AdRequest{});
}

void AdmobBanner::RequestBannerLoding(const std::string& adUnitId) {
  if (!sim_) throw AdFailure("no AdMob SDK");
  retire(bannerViewloading);
  bannerViewloading = std::make_shared<admob::BannerView>(*sim_, adUnitId, admob::AdSize::SmartBanner(),
                                                          admob::AdPosition::Top);
  bannerViewloading->LoadAd(admob::AdRequest{});
}

void AdmobBanner::DestroyBanner() {
  Log::info("destroyed");
  retire(bannerView);
  retire(bannerViewloading);
}

}  // namespace ct
