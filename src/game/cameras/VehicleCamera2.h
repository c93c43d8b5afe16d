#pragma once
#include "game/cameras/FollowView.h"
#include "runtime/Component.h"

namespace ct {

// The car's follow camera: key C or a screen button bound to `CamSwitch1` steps through the views.
class VehicleCamera2 : public Behaviour<VehicleCamera2>, public FollowView {
 public:
  // Steps to the next view at once.
  void CamSwitch1() { advanceView(); }

  void LateUpdate() override;
  void Remap(const CloneMap& map) override { remapView(map); }
};

}  // namespace ct
