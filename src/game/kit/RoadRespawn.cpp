/*
 * Checks the active vehicles each fixed step against a box on x and z and a lowest height. One
 * found outside is moved to the closest point on a road's centre line. The move goes through the
 * rigidbody where there is one, otherwise straight to the transform.
 */
#include "game/kit/RoadRespawn.h"

#include <cmath>
#include <limits>

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

// The area's corners are Vec2, so their y is compared with the world's z.
bool RoadRespawn::outside(const Vec3& at) const {
  // A non-finite pose is outside too: the comparisons below would all be false.
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return true;
  return at.y < floor || at.x < areaMin.x || at.x > areaMax.x || at.z < areaMin.y || at.z > areaMax.y;
}

// With no usable road the answer is the same spot at drop height, facing +z, with a non-finite x
// or z taken as 0.
RoadRespawn::Place RoadRespawn::nearestRoad(const Vec3& at, const Vec3& forward) const {
  const float x = std::isfinite(at.x) ? at.x : 0, z = std::isfinite(at.z) ? at.z : 0;
  Place best{{x, roadHeight + dropHeight, z}, Quat::identity()};
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Road& r : roads) {
    const float dx = r.to.x - r.from.x, dz = r.to.y - r.from.y;
    const float length2 = dx * dx + dz * dz;
    // Share of the way along the road, clamped to its ends. From (0, 0) to (10, 0), a vehicle at x
    // 4, z 3 gives 40 / 100 = 0.4, so the point (4, 0); at x 15 it stops at 1.
    const float t = length2 > 0 ? std::fmin(1.0f, std::fmax(0.0f, ((x - r.from.x) * dx + (z - r.from.y) * dz) / length2)) : 0;
    const float px = r.from.x + t * dx, pz = r.from.y + t * dz;
    const float distance = (px - x) * (px - x) + (pz - z) * (pz - z);
    // Written negated so that a NaN distance is skipped too; on a tie the earlier road stays.
    if (!(distance < bestDistance)) continue;
    bestDistance = distance;
    // Along the road, the way the vehicle was heading.
    float ax = dx, az = dz;
    if (ax * forward.x + az * forward.z < 0) ax = -ax, az = -az;
    const float yaw = length2 > 0 ? std::atan2(ax, az) * 57.2957795f : 0;
    best = {{px, roadHeight + dropHeight, pz}, Quat::euler(0, yaw, 0)};
  }
  return best;
}

void RoadRespawn::FixedUpdate() {
  for (GameObject* vehicle : vehicles) {
    if (!vehicle || !vehicle->activeInHierarchy()) continue;
    // The transform: where the body was drawn, or where the game has just put it.
    const Transform& t = vehicle->transform();
    const Vec3 at = t.position();
    if (!outside(at)) continue;
    const Place place = nearestRoad(at, t.rotation().rotate({0, 0, 1}));
    auto* body = vehicle->GetComponent<Rigidbody>();
    if (body) {
      body->Teleport(place.position, place.rotation);
    } else {
      vehicle->transform().setPosition(place.position);
      vehicle->transform().setRotation(place.rotation);
    }
    Log::info(vehicle->path() + " left the drivable area and is back on the road");
  }
}

void RoadRespawn::Remap(const CloneMap& map) { map(vehicles); }

}  // namespace ct
