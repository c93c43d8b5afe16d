#pragma once
#include <memory>
#include <string>

namespace ct {

class AdSimulator;
namespace audience {
class AudienceAd;
}

// Audience Network interstitials. `isLoaded` follows the current advert object: cleared
// when a new one is made, set when that one loads, so a request with nothing loaded
// answers "not shown" and the mediator goes on to the next network.
class FacebookInit {
 public:
  explicit FacebookInit(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}
  ~FacebookInit();
  FacebookInit(const FacebookInit&) = delete;
  FacebookInit& operator=(const FacebookInit&) = delete;

  void Init_Fb(const std::string& id);
  bool ShowInterstitial();

  std::shared_ptr<audience::AudienceAd> interstitialAd;
  bool isLoaded = false;
  std::string Unit_id;

 private:
  std::shared_ptr<AdSimulator> sim_;
};

// Audience Network rewarded videos, with the same rule for `isLoaded`.
class FacebookReward {
 public:
  explicit FacebookReward(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}
  ~FacebookReward();
  FacebookReward(const FacebookReward&) = delete;
  FacebookReward& operator=(const FacebookReward&) = delete;

  void initialize(const std::string& id);
  void Loadreward();
  bool ShowReward();

  std::shared_ptr<audience::AudienceAd> rewardedVideoAd;
  bool isLoaded = false;
  std::string Unit_id;

 private:
  std::shared_ptr<AdSimulator> sim_;
};

}  // namespace ct
