#pragma once
#include <memory>
#include <optional>
#include <string>

namespace ct {

class AdSimulator;

// Unity Ads: the default placement for interstitials, a named zone for rewarded videos.
class UnityInit {
 public:
  explicit UnityInit(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}

  void initialize(const std::string& id);
  bool Show();
  bool ShowRewardedAd(const std::string& zone);
  void Loadreward();

  std::optional<std::string> Zone;

 private:
  std::shared_ptr<AdSimulator> sim_;
};

}  // namespace ct
