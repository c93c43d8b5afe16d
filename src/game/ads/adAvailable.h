#pragma once
#include <string>

#include "runtime/Component.h"

namespace ct {

// The rewarded networks' load states ("Failed", "called", "Loaded"), and the indicator that
// lets the rewarded button be pressed only while some network has a video loaded.
class adAvailable : public Behaviour<adAvailable> {
 public:
  static std::string UnityRewardLoaded;
  static std::string AdmobRewardLoaded;
  static std::string FbRewardLoaded;
  static std::string VungleRewardLoaded;
  // Back to "Failed" everywhere, as at process start.
  static void reset();

  void Update() override;
};

}  // namespace ct
