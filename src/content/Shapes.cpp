/*
 * Places primitives by writing their local transforms, and assembles a coin from four of them: a
 * face, a torus rim and two crossed boxes for the glint. Positions are relative to the parent.
 */
#include "content/Shapes.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

GameObject& shape(Engine& engine, GameObject* parent, PrimitiveShape kind, std::string name, Vec3 centre, Vec3 size,
                  Color color, float heading) {
  GameObject& o = CreatePrimitive(engine, kind, std::move(name), parent, color).gameObject();
  o.transform().localPosition = centre;
  o.transform().localScale = size;
  o.transform().localRotation = Quat::euler(0, heading, 0);
  return o;
}

GameObject& coinShape(Engine& engine, GameObject& parent, float diameter, float thickness, Color color) {
  const Quat edgeOn = Quat::euler(90, 0, 0);
  GameObject& face = shape(engine, &parent, PrimitiveShape::Cylinder, "Coin", {}, {diameter, thickness / 2, diameter}, color);
  // This replaces the heading that shape() set: a quarter turn about x lays the cylinder's axis
  // along z.
  face.transform().localRotation = edgeOn;
  const Color rim{color.r * 0.75f, color.g * 0.7f, color.b * 0.6f, 1};
  GameObject& edge = shape(engine, &parent, PrimitiveShape::Torus, "CoinRim", {}, {diameter * 1.04f, thickness * 2.8f, diameter * 1.04f}, rim);
  edge.transform().localRotation = edgeOn;
  // A four-pointed sparkle near the top of the rim, on both faces.
  const Vec3 glint{diameter * 0.26f, diameter * 0.26f, 0};
  // The depth is 1.6 times the thickness, so the boxes reach 0.8 of it from the middle where the
  // face ends at 0.5, and show on both sides.
  const float length = diameter * 0.42f, width = diameter * 0.05f, depth = thickness * 1.6f;
  shape(engine, &parent, PrimitiveShape::Box, "Glint", glint, {length, width, depth}, {1, 1, 0.95f, 1}, 0);
  shape(engine, &parent, PrimitiveShape::Box, "Glint", glint, {width, length, depth}, {1, 1, 0.95f, 1}, 0);
  // The rim and glints are siblings of the face, not its children, so the whole coin turns only
  // when `parent` does.
  return face;
}

}  // namespace ct
