#pragma once
#include <cstdint>
#include <optional>

#include "runtime/Math.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Layers.h"

namespace ct {

class Camera;
class Rigidbody;

// The game's way to the running engine's physics world.
struct Physics {
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask = layers::kDefaultRaycast);
  // Skips one body (a vehicle's wheels looking for the ground under themselves).
  static std::optional<RaycastHit> RaycastIgnoring(const Rigidbody& ignore, const Vec3& origin,
                                                   const Vec3& direction, float maxDistance,
                                                   std::uint32_t layerMask = layers::kDefaultRaycast);
  // Through a camera from a point in reference pixels (origin bottom left), e.g. the pointer.
  static std::optional<RaycastHit> ScreenRaycast(const Camera& camera, Vec2 point, float maxDistance = 1000.0f,
                                                 std::uint32_t layerMask = layers::kDefaultRaycast);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
};

}  // namespace ct
