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

}  // namespace ct
