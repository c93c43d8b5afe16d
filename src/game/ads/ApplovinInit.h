#pragma once
#include <memory>
#include <string>

namespace ct {

class AdSimulator;

// AppLovin interstitials of the default zone: preloaded once when initialised.
class ApplovinInit {
 public:
  explicit ApplovinInit(std::shared_ptr<AdSimulator> sim) : sim_(std::move(sim)) {}

  void initialize(const std::string& id);
  bool ShowInterstitial();

 private:
  std::shared_ptr<AdSimulator> sim_;
};

}  // namespace ct
