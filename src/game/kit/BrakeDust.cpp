/*
 * Spawns fading puffs behind a braking vehicle and ages them itself. Update first advances or
 * removes the existing puffs, then adds at most one new puff a frame. Puffs have no parent and are
 * held by weak handles, so one destroyed elsewhere is simply dropped from the list.
 */
#include "game/kit/BrakeDust.h"

#include <algorithm>

#include "game/kit/WheelVehicle.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {

void BrakeDust::Awake() {
  vehicle_ = gameObject().GetComponent<WheelVehicle>();
  puffs_.clear();  // a copy of the vehicle starts with no dust of its own
}

bool BrakeDust::braking() const {
  if (!vehicle_ || vehicle_->speed() < minSpeed) return false;
  const bool onGround = std::any_of(vehicle_->wheels.begin(), vehicle_->wheels.end(), [](const auto& w) { return w.grounded; });
  // Reverse throttle counts as braking too, provided the speed is high enough and a wheel touches
  // the ground.
  return onGround && (vehicle_->brake > 0.1f || vehicle_->throttle < -0.1f);
}

void BrakeDust::Update() {
  const float dt = engine().time().deltaTime;
  for (auto it = puffs_.begin(); it != puffs_.end();) {
    GameObject* o = it->object.get();
    it->age += dt;
    if (!o || it->age >= life) {
      if (o) engine().Destroy(*o);
      it = puffs_.erase(it);
      continue;
    }
    // Halfway through its life, t is 0.5: the scale factor is 0.85 and the alpha 0.225.
    const float t = it->age / life;
    o->transform().localScale = Vec3{1, 0.7f, 1} * (0.3f + 1.1f * t);
    o->transform().localPosition = o->transform().localPosition + Vec3{0, 0.4f * dt, 0};
    o->GetComponent<MeshRenderer>()->material->color.a = 0.45f * (1 - t);
    ++it;
  }
  sinceLast_ += dt;
  // The timer also runs while not braking, so the first puff of a stop usually appears at once.
  if (!braking() || sinceLast_ < every || puffs_.size() >= kMostPuffs) return;
  sinceLast_ = 0;
  MeshRenderer& puff = CreatePrimitive(engine(), PrimitiveShape::Sphere, "Dust", nullptr, {0.78f, 0.72f, 0.62f, 0.45f});
  puff.transform().localPosition = transform().position() + transform().rotation().rotate(behind);
  puff.transform().localScale = {0.3f, 0.21f, 0.3f};
  puffs_.push_back({Weak<GameObject>(&puff.gameObject()), 0});
}

void BrakeDust::OnDestroy() {
  // Being unparented, the puffs would otherwise outlive the vehicle with nothing left to fade
  // them.
  for (auto& p : puffs_)
    if (GameObject* o = p.object.get()) engine().Destroy(*o);
  puffs_.clear();
}

}  // namespace ct
