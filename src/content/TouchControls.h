#pragma once
#include <string>

#include "game/kit/VehicleSpec.h"

namespace ct {

class Engine;
class GameObject;

// An on-screen control canvas that works with a finger or the mouse: hold buttons "Left"
// and "Right" at the bottom left, "Accelerate" and "Reverse" (brakes while rolling forward)
// at the bottom right. Levels show and hide the returned canvas object as a whole
// (e.g. "canvasBikeControl", "canvasVehicleControl").
GameObject& buildTouchControls(Engine& engine, std::string canvasName, VehicleKind kind, int sortingOrder = 5);

}  // namespace ct
