#pragma once
#include "game/cameras/FollowView.h"
#include "runtime/Component.h"

namespace ct {

// The bike's follow camera: key C or the class-wide `camSwitchTrig` steps through the views.
class VehicleCamera1 : public Behaviour<VehicleCamera1>, public FollowView {
 public:
  // A pending switch request from any component; the first camera that sees it takes it.
  static bool camSwitchTrig;

  void LateUpdate() override;
  void Remap(const CloneMap& map) override { remapView(map); }
};

}  // namespace ct
