#pragma once
#include <memory>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

namespace physics {
struct ColliderRecord;
}
class Rigidbody;

// A shape the physics world knows. Switched off (or its object inactive or destroyed),
// it leaves the world and the triggers it was inside hear OnTriggerExit at once.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // offset in the object's own axes
  float friction = 0.6f;
  float bounciness = 0.0f;

  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  // The body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics::ColliderRecord;
  friend class PhysicsWorld;
  physics::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
};

// Standing on the object's y axis; height includes both caps.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;
};

// Many boxes in one static shape: the town's buildings, kerbs and walls.
class CompoundCollider : public Behaviour<CompoundCollider, Collider> {
 public:
  struct Box {
    Vec3 center;
    Vec3 size{1, 1, 1};
    Quat rotation;
  };
  std::vector<Box> boxes;
};

// A static triangle mesh (ground with slopes, ramps); triangles index into vertices.
class MeshCollider : public Behaviour<MeshCollider, Collider> {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
};

}  // namespace ct
