/*
 * Runs the shared frame step in LateUpdate, with key C as the switch.
 */
#include "game/cameras/VehicleCamera2.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void VehicleCamera2::LateUpdate() { frameStep(transform(), engine().time().deltaTime, engine().input().GetKeyDown("c")); }

}  // namespace ct
