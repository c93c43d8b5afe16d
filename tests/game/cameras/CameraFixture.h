/*
 * Gives the camera tests sphere colliders to aim at, frames of a sixtieth of a second and a vector
 * comparison with a tolerance.
 */
#pragma once
#include <gtest/gtest.h>

#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "support/EngineFixture.h"

namespace ct::test {

// Cameras in a fresh scene with real colliders for their rays to meet.
class CameraFixture : public EngineFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameObject& ball(const char* name, Vec3 at, float radius, int layer = 0) {
    GameObject& o = engine().CreateObject(name);
    o.transform().setPosition(at);
    o.layer = layer;
    o.AddComponent<SphereCollider>().radius = radius;
    return o;
  }

  void frames(int count) { step(count, kFrame); }
};

// Each axis is judged on its own, so the distance between the points may slightly exceed the
// tolerance.
inline void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace ct::test
