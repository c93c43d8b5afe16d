#pragma once
#include <memory>
#include <string>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class Engine;
class GameObject;

// Shapes made in code, in object units before scaling: a box of side 1, a sphere of
// diameter 1, a cylinder and a capsule of diameter 1 and height 2 standing on the y axis,
// and a plane 10 by 10 lying on x/z and facing +y. All are centred on the object.
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

// What a shape's surface looks like. Renderers may share one, so that painting it
// repaints every part that wears it.
struct Material {
  Color color{1, 1, 1, 1};
  SpriteRef texture;  // none: the plain colour
  Vec2 textureScale{1, 1};
};

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

// An object carrying a shape of the given kind and colour, with a material of its own.
MeshRenderer& CreatePrimitive(Engine& engine, PrimitiveShape shape, std::string name, GameObject* parent = nullptr,
                              Color color = {1, 1, 1, 1});

}  // namespace ct
