#pragma once
#include <string>

namespace ct {

// Networks the game carries the identifiers of but never calls.
class ChartboostInit {
 public:
  void cbInit(const std::string&, const std::string&) {}
};

class Vungle_Ads {
 public:
  std::string appID = "5c3f1a2b9d8e7f6a5b4c3d2e";
  std::string placementID;
  std::string placementID1 = "DEFAULT-1234567";
  std::string placementID2 = "REWARD-7654321";
  bool adInited = false;
  void init(const std::string&, const std::string&) {}
};

class VungleRewarded_Ads : public Vungle_Ads {};

}  // namespace ct
