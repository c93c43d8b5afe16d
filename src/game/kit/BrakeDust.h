#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class WheelVehicle;

// Dust kicked up behind a vehicle braking hard on the ground: pale see-through puffs left
// where they were made, each swelling, rising a little and fading away.
class BrakeDust : public Behaviour<BrakeDust> {
 public:
  float minSpeed = 3.0f;          // m/s; slower, a stop raises no dust
  float every = 0.06f;            // seconds between puffs
  float life = 0.7f;              // seconds a puff lasts
  Vec3 behind{0, 0.15f, -0.75f};  // where a puff starts, in the vehicle's axes
  static constexpr std::size_t kMostPuffs = 14;

  std::size_t puffs() const { return puffs_.size(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Puff {
    Weak<GameObject> object;
    float age = 0;
  };
  bool braking() const;

  WheelVehicle* vehicle_ = nullptr;
  std::vector<Puff> puffs_;
  float sinceLast_ = 0;
};

}  // namespace ct
