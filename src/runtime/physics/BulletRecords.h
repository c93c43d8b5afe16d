#pragma once
// Bullet's types stay inside src/runtime/physics: only this folder's sources include this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Math.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {
class Collider;
class GameObject;
}  // namespace ct

namespace ct::physics {

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ours(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Tells Bullet's collision objects apart through their user index.
enum OwnerKind : int { kColliderOwner = 1, kBodyOwner = 2 };

struct BodyRecord;

enum class ShapeKind { Box, Sphere, Capsule, Compound, Mesh, Other };

// What a collider's shape was built from: the object's scale, the offset and the sizes; a
// compound or a mesh counts its parts.
struct ShapeKey {
  Vec3 scale, center;
  float a = 0, b = 0, c = 0;
  std::size_t parts = 0, indices = 0;
  bool operator==(const ShapeKey& o) const {
    return scale == o.scale && center == o.center && a == o.a && b == o.b && c == o.c && parts == o.parts &&
           indices == o.indices;
  }
};

struct ColliderRecord {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;
  BodyRecord* body = nullptr;  // the body it moves with, if any
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // the boxes of a compound
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionObject> object;  // a static solid or any trigger
  // A static compound's boxes again as a triangle tree, searched by rays instead of the boxes.
  std::unique_ptr<btCollisionShape> rayShape;
  std::unique_ptr<btCollisionObject> rayObject;
  btTransform local = btTransform::getIdentity();  // relative to the body
  Vec3 placedPosition;
  Quat placedRotation;
  ShapeKind kind = ShapeKind::Other;
  ShapeKey builtKey;
  int layer = 0;  // its object's layer when its pairs were last filtered
  bool built = false;
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  std::uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> solids, triggers;
  btTransform previous = btTransform::getIdentity(), current = btTransform::getIdentity();
  btTransform lastGood = btTransform::getIdentity(), frozenAt = btTransform::getIdentity();
  Vec3 writtenPosition;
  Quat writtenRotation;
  bool written = false;
  bool dirty = true;
  // What the body was built with; a change rebuilds it or re-applies it.
  float builtMass = 0;
  bool builtKinematic = false, builtGravity = true, builtContinuous = true;
  RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
  int layer = 0;  // the body's layer when its pairs were last filtered
  float minHalfExtent = 0.5f;
  btVector3 core = btVector3(0, 0, 0);  // middle of the solids' bounds, in the body's axes

  bool dynamic() const { return body && !builtKinematic && builtMass > 0; }
};

}  // namespace ct::physics
