#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/render/Ray.h"

namespace ct {

class Engine;
class GameObject;

struct SceneHit {
  float distance = 0;
  GameObject* object = nullptr;
};

// Every layer but "Ignore Raycast" (layer 2), as a pointer ray uses.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

// What the cameras ask of the physics world: the first collider on a ray within a distance
// on the given layers, and the speed of the rigid body on an object. The physics module
// installs its own at start; until then rays hit nothing and bodies stand still.
struct SceneQueries {
  std::function<std::optional<SceneHit>(const Ray& ray, float maxDistance, std::uint32_t layerMask)> raycast;
  std::function<float(const GameObject& body)> speed;
};

SceneQueries& sceneQueries();
std::optional<SceneHit> castRay(const Ray& ray, float maxDistance, std::uint32_t layerMask);
float bodySpeed(const GameObject& body);

// "A drag on an object": every frame while a press that began on the object's collider is held.
class PointerDrag {
 public:
  // True in each frame of such a drag; call once per frame.
  bool update(Engine& engine, const GameObject& self);

 private:
  bool dragging_ = false;
};

}  // namespace ct
