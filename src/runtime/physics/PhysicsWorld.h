#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/Math.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Layers.h"

namespace ct {

class Collider;
class Engine;
class Rigidbody;

// The engine's physics (Bullet inside). One fixed step of the engine runs `step`: bodies
// pick up what the game changed since the last step (poses, settings, shapes, layers, the
// layer matrix, the body a collider sits under), the world advances, and the contact events of that step
// go out, sorted by the two colliders' creation order so two runs hear them alike:
// every OnTriggerExit, then every OnTriggerEnter, then OnTriggerStay, then OnCollisionEnter.
// A trigger hears each event once per pair; an object destroyed (even inside a callback)
// hears nothing more. After the frame's steps, `interpolate` places the drawn transforms
// between the last two steps.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool layersCollide(int a, int b) const;

  enum class Triggers { Ignore, Collide };
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    std::uint32_t layerMask = layers::kDefaultRaycast,
                                    Triggers triggers = Triggers::Ignore, const Rigidbody* ignore = nullptr);

  void step(float seconds);
  // With no collider or body left, starts Bullet afresh (gravity and the layer matrix kept),
  // so what happens next does not depend on what the world held before.
  void resetIfEmpty();
  void interpolate(float fraction);
  long long steps() const { return steps_; }

  // Bookkeeping from the components.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  // An object with components or children moved to another parent: colliders find the body
  // they belong to again at the next step.
  void hierarchyChanged();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  long long steps_ = 0;
};

}  // namespace ct
