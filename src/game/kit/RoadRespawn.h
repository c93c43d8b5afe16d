#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

class GameObject;

// Keeps vehicles on the drivable area of a free ride: a vehicle that leaves it (over or
// through its edge) or falls below it is put back on the nearest road, upright and standing
// still, facing along the road the way it was heading. Follows the game clock: nothing is
// put back while the game is paused.
class RoadRespawn : public Behaviour<RoadRespawn> {
 public:
  // A road's centre line on the ground, x and z.
  struct Road {
    Vec2 from, to;
  };
  std::vector<Road> roads;
  Vec2 areaMin{-100, -100}, areaMax{100, 100};  // x and z a vehicle may be at
  float floor = -5;                             // below this a vehicle has fallen out
  float roadHeight = 0;
  float dropHeight = 0.5f;  // put back this far above the road
  std::vector<GameObject*> vehicles;

  bool outside(const Vec3& at) const;
  // Where a vehicle at `at` heading `forward` goes back to.
  struct Place {
    Vec3 position;
    Quat rotation;
  };
  Place nearestRoad(const Vec3& at, const Vec3& forward) const;

  void FixedUpdate() override;
  void Remap(const CloneMap& map) override;
};

}  // namespace ct
