#pragma once
#include <memory>
#include <string>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/render/RenderIndex.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class Engine;
class GameObject;

// Shapes made in code, in object units before scaling, all centred on the object:
//   Box       side 1;
//   Sphere    diameter 1;
//   Cylinder, Capsule  diameter 1 and height 2, standing on the y axis;
//   Plane     10 by 10 lying on x/z and facing +y;
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5 (a 4-sided one would be a hip roof);
//   Wedge     a ramp in the 1-cube: full height at z = -0.5, sloping down to the floor at z = +0.5;
//   Roof      a gable roof in the 1-cube: ridge along x at the top, eaves at the bottom of z = +-0.5;
//   Torus     a fat ring round the y axis, outer diameter 1 and 0.4 thick (a tyre, turned on its side);
//   Bead      a sphere of few faces, for parts a few centimetres across (an eye, a nose, a fist);
//   RoundedBox the 1-cube with its edges and corners rounded (a car's body, a cabin).
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane, Cone, Wedge, Roof, Torus, Bead, RoundedBox };
inline constexpr int kPrimitiveShapeCount = 11;

// What a shape's surface looks like. Renderers may share one, so that painting it
// repaints every part that wears it.
struct Material {
  Color color{1, 1, 1, 1};
  SpriteRef texture;  // none: the plain colour
  Vec2 textureScale{1, 1};
  // Shown in its own colour whatever the light falls on it: a guide mark that must read from
  // every side (never merged with the town's static shapes, which are lit).
  bool unlit = false;
};

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  std::shared_ptr<Material> material = std::make_shared<Material>();
  // Town geometry that stays put: drawn merged with the other static shapes of its block,
  // a handful of draws for a whole town. Moving or repainting one still shows, at the cost
  // of rebuilding its block that frame; vehicles and characters stay not static.
  bool isStatic = false;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
};

// An object carrying a shape of the given kind and colour, with a material of its own.
MeshRenderer& CreatePrimitive(Engine& engine, PrimitiveShape shape, std::string name, GameObject* parent = nullptr,
                              Color color = {1, 1, 1, 1});

}  // namespace ct
