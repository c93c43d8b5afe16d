#pragma once
#include <memory>

#include "content/FrontendAssets.h"

namespace ct {

class Engine;
class GameObject;
struct Material;

// A showroom model of a garage vehicle from shapes, standing on its origin and facing +z;
// every painted part wears `paint`, so repainting that material repaints the model.
GameObject& buildShowroomVehicle(Engine& engine, const assets::GarageVehicle& vehicle,
                                 std::shared_ptr<Material> paint, GameObject* parent);

// The showroom around the turntables: floor plate (turning), back wall and lights.
GameObject& buildShowroomRoom(Engine& engine);

}  // namespace ct
