/*
 * Points the sceneQueries() hooks at Physics and Rigidbody, so whoever calls them gets ray hits
 * and speeds without including the physics headers.
 */
#include "content/PhysicsQueries.h"

#include <cmath>
#include <limits>

#include "game/cameras/SceneQueries.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

void installPhysicsQueries() {
  auto& q = sceneQueries();
  q.raycast = [](const Ray& ray, float maxDistance, std::uint32_t mask) -> std::optional<SceneHit> {
    // Bullet takes a finite ray: "unlimited" reaches well past any scene.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 10000.0f;
    auto hit = Physics::Raycast(ray.origin, ray.direction, reach, mask);
    if (!hit) return std::nullopt;
    return SceneHit{hit->distance, hit->gameObject};
  };
  // A body without a Rigidbody reports 0, the same as one at rest.
  q.speed = [](const GameObject& body) {
    auto* rb = body.GetComponent<Rigidbody>();
    return rb ? rb->speed() : 0.0f;
  };
}

}  // namespace ct
