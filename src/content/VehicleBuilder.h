#pragma once
#include <string>

#include "game/kit/VehicleSpec.h"
#include "runtime/Math.h"

namespace ct {

class Engine;
class GameObject;

// A drivable vehicle made of primitive shapes, standing on the ground at `position`:
// Rigidbody, chassis BoxCollider, WheelVehicle, EngineSound, AIDriver (player mode), and a
// BikeController or a CarController with a CarRig. Its parts are named: bikes have
// "Frame" (leans into turns) with "Body", "Seat", "Handlebar", "FrontWheel", "RearWheel",
// the points "SeatPoint", "LeftGrip" and "RightGrip", and "Rider" (a BuildCharacter figure
// in its "ride" pose whose IkControll holds the hands to the grips); cars have "Body",
// "Cabin", and "WheelFL", "WheelFR", "WheelRL", "WheelRR".
GameObject& buildVehicle(Engine& engine, const VehicleSpec& spec, int index, const Vec3& position,
                         const Quat& rotation, std::string name = {});
// Vehicle `index` of assets/vehicles.xml (clamped to the list).
GameObject& buildVehicle(Engine& engine, int index, const Vec3& position, const Quat& rotation,
                         std::string name = {});

}  // namespace ct
