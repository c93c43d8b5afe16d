/*
 * Forwards static calls to the physics world of the current engine, which therefore has to exist.
 * It keeps no state of its own.
 */
#include "runtime/physics/Physics.h"

#include "runtime/Engine.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/render/Camera.h"

namespace ct {

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask) {
  return Engine::current().physics().Raycast(origin, direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::RaycastIgnoring(const Rigidbody& ignore, const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask) {
  // The trigger choice is spelled out because the ignored body comes after it in the argument
  // list; triggers do not stop this ray.
  return Engine::current().physics().Raycast(origin, direction, maxDistance, layerMask,
                                             PhysicsWorld::Triggers::Ignore, &ignore);
}

std::optional<RaycastHit> Physics::ScreenRaycast(const Camera& camera, Vec2 point, float maxDistance,
                                                 std::uint32_t layerMask) {
  // The camera turns the point into a world ray, which then follows the same path and layer rules
  // as Raycast above.
  const Ray ray = camera.ScreenPointToRay(point);
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Engine::current().physics().IgnoreLayerCollision(a, b, ignore);
}

}  // namespace ct
