/*
 * A pending `camSwitchTrig` is taken before key C is read, so both in one frame advance two views.
 */
#include "game/cameras/VehicleCamera1.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

bool VehicleCamera1::camSwitchTrig = false;

void VehicleCamera1::LateUpdate() {
  if (camSwitchTrig) {
    advanceView();
    camSwitchTrig = false;
  }
  frameStep(transform(), engine().time().deltaTime, engine().input().GetKeyDown("c"));
}

}  // namespace ct
