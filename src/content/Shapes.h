#pragma once
#include <string>

#include "runtime/Math.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {

class Engine;
class GameObject;

// A shape placed by its centre, size and heading (degrees about the vertical).
GameObject& shape(Engine& engine, GameObject* parent, PrimitiveShape kind, std::string name, Vec3 centre, Vec3 size,
                  Color color, float heading = 0);

// A coin standing on its edge, facing along z, under `parent`: a face named "Coin" with a
// darker rounded rim and a white glint that flashes round with it as it turns.
GameObject& coinShape(Engine& engine, GameObject& parent, float diameter, float thickness, Color color);

}  // namespace ct
