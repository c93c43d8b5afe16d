#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdKinds.h"

namespace ct {
class AdSimulator;
}

// The Audience Network SDK as the game uses it, served by the simulator.
namespace ct::audience {

// Placements of the form "KIND#YOUR_PLACEMENT_ID" are the network's test adverts; they fill always.
bool isTestPlacement(std::string_view placementId);

// One advert object for a placement: load it, show it once, dispose of it.
class AudienceAd : public std::enable_shared_from_this<AudienceAd> {
 public:
  AudienceAd(AdSimulator& sim, std::string placementId, AdFormat format)
      : sim_(sim), placement_(std::move(placementId)), format_(format) {}

  // The object the SDK reports to (the game names its own scene object).
  void Register(std::string objectName) { registered_ = std::move(objectName); }
  void LoadAd();
  bool IsValid() const { return loaded_ && !disposed_; }
  // False when nothing is loaded.
  bool Show();
  void Dispose();
  bool disposed() const { return disposed_; }
  bool shown() const { return shown_; }
  const std::string& placementId() const { return placement_; }
  const std::string& registeredObject() const { return registered_; }

  AdEvent<> DidLoad;
  AdEvent<std::string> DidFailWithError;
  AdEvent<> WillLogImpression;
  AdEvent<> DidClick;
  AdEvent<> DidClose;
  AdEvent<> Complete;  // rewarded videos: watched to the end

 private:
  void post(AdEvent<> AudienceAd::*event);
  AdSimulator& sim_;
  std::string placement_;
  AdFormat format_;
  std::string registered_;
  bool loading_ = false, loaded_ = false, shown_ = false, disposed_ = false;
};

class InterstitialAd : public AudienceAd {
 public:
  InterstitialAd(AdSimulator& sim, std::string placementId)
      : AudienceAd(sim, std::move(placementId), AdFormat::Interstitial) {}
};

class RewardedVideoAd : public AudienceAd {
 public:
  RewardedVideoAd(AdSimulator& sim, std::string placementId)
      : AudienceAd(sim, std::move(placementId), AdFormat::Rewarded) {}
};

}  // namespace ct::audience
