#pragma once
#include "runtime/Math.h"

namespace ct {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter is told about the other side of a new contact.
struct Collision {
  GameObject* gameObject = nullptr;  // the other body's object (the collider's own when it has no body)
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  Vec3 point;                        // a contact point, world space
  Vec3 normal;                       // pointing from the other towards this object
  Vec3 relativeVelocity;             // this body's velocity minus the other's
};

// The first thing a ray met.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
};

}  // namespace ct
