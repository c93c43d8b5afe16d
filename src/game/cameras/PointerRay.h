#pragma once
#include <cstdint>
#include <optional>

#include "runtime/physics/Collision.h"
#include "runtime/physics/Layers.h"
#include "runtime/render/Ray.h"

namespace ct {

class Engine;
class GameObject;

// The first collider on the ray within the distance on the masked layers; none for no layers.
std::optional<RaycastHit> castRay(const Ray& ray, float maxDistance, std::uint32_t layerMask);

// "A drag on an object": every frame while a press that began on the object's collider is held.
class PointerDrag {
 public:
  // True in each frame of such a drag; call once per frame.
  bool update(Engine& engine, const GameObject& self);

 private:
  bool dragging_ = false;
};

}  // namespace ct
