#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMob.h"

namespace ct {

class AdSimulator;

// AdMob banners: the fixed one at a size and place, and the top one of the loading screen.
class AdmobBanner {
 public:
  explicit AdmobBanner(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}
  ~AdmobBanner();
  AdmobBanner(const AdmobBanner&) = delete;
  AdmobBanner& operator=(const AdmobBanner&) = delete;

  // A new banner takes the old one's place: the old one is destroyed first, so it never
  // lingers on screen out of DestroyBanner's reach.
  void RequestBanner(const std::string& adUnitId, const std::optional<std::vector<std::string>>& BannerData);
  void RequestBannerLoding(const std::string& adUnitId);
  void DestroyBanner();

  admob::AdSize adSize{250, 50};

  std::shared_ptr<AdSimulator> sim_;
  std::shared_ptr<admob::BannerView> bannerView;
  std::shared_ptr<admob::BannerView> bannerViewloading;
};

}  // namespace ct
