#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"

namespace ct {
class AdSimulator;
}

// The AdMob SDK as the game uses it, served by the simulator.
namespace ct::admob {

// What a load asks for: the child-directed tag (unset, true or false) and network extras.
struct AdRequest {
  std::optional<bool> tagForChildDirectedTreatment;
  std::map<std::string, std::string> extras;
};

struct AdSize {
  int width = 320, height = 50;
  bool smart = false;  // the full width of the screen, at the top or bottom edge
  static AdSize SmartBanner() { return {0, 0, true}; }
};

enum class AdPosition { Top, Bottom, Custom };

// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool isValidAdUnit(std::string_view unit);
// The units AdMob publishes for development, which always fill.
bool isTestAdUnit(std::string_view unit);
// The message of a load refused for its ad unit.
std::string invalidAdUnitMessage(std::string_view unit);

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  InterstitialAd(AdSimulator& sim, std::string adUnitId) : sim_(sim), unit_(std::move(adUnitId)) {}

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_ && !destroyed_; }
  void Show();
  // Releases the advert: no callback reaches its handlers any more.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  const std::string& adUnitId() const { return unit_; }
  const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

 private:
  AdSimulator& sim_;
  std::string unit_;
  std::optional<AdRequest> lastRequest_;
  int generation_ = 0;
  bool loaded_ = false, destroyed_ = false;
};

// The SDK's single process-wide rewarded-video object (AdSimulator::admobRewarded).
class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
 public:
  explicit RewardBasedVideoAd(AdSimulator& sim) : sim_(sim) {}

  void LoadAd(const AdRequest& request, std::string adUnitId);
  bool IsLoaded() const { return loaded_; }
  void Show();
  const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }
  const std::string& adUnitId() const { return unit_; }

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<std::string, double> OnAdRewarded;  // reward type and amount
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

 private:
  AdSimulator& sim_;
  std::string unit_;
  std::optional<AdRequest> lastRequest_;
  int generation_ = 0;
  bool loaded_ = false;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // At an edge, or with AdPosition::Custom at x, y (reference pixels from the top left).
  BannerView(AdSimulator& sim, std::string adUnitId, AdSize size, AdPosition position, int x = 0, int y = 0);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool destroyed() const { return destroyed_; }
  // The strip on the simulator's screen; 0 once destroyed.
  int stripId() const { return strip_; }
  const AdSize& size() const { return size_; }

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;

 private:
  AdSimulator& sim_;
  std::string unit_;
  AdSize size_;
  int strip_ = 0;
  int generation_ = 0;
  bool destroyed_ = false;
};

}  // namespace ct::admob
