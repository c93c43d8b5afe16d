#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/cameras/SceneQueries.h"
#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {

// Cameras in a fresh scene with a stand-in for the physics world: balls on layers that rays
// hit, and body speeds set by hand.
class CameraFixture : public EngineFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Ball {
    GameObject* object;
    float radius;
  };

  void SetUp() override {
    EngineFixture::SetUp();
    saved_ = sceneQueries();
    sceneQueries().raycast = [this](const Ray& ray, float maxDistance, std::uint32_t mask) -> std::optional<SceneHit> {
      std::optional<SceneHit> best;
      for (const Ball& b : balls) {
        if (!(mask & (1u << b.object->layer))) continue;
        const Vec3 oc = ray.origin - b.object->transform().position();
        const float half = oc.dot(ray.direction);
        const float disc = half * half - (oc.dot(oc) - b.radius * b.radius);
        if (disc < 0) continue;
        const float t = -half - std::sqrt(disc);
        if (t < 0 || t > maxDistance) continue;
        if (!best || t < best->distance) best = SceneHit{t, b.object};
      }
      return best;
    };
    sceneQueries().speed = [this](const GameObject& body) { return &body == movingBody ? bodySpeedValue : 0.0f; };
  }
  void TearDown() override {
    sceneQueries() = saved_;
    EngineFixture::TearDown();
  }

  GameObject& ball(const char* name, Vec3 at, float radius, int layer = 0) {
    GameObject& o = engine().CreateObject(name);
    o.transform().setPosition(at);
    o.layer = layer;
    balls.push_back({&o, radius});
    return o;
  }

  void frames(int count) { step(count, kFrame); }

  std::vector<Ball> balls;
  const GameObject* movingBody = nullptr;
  float bodySpeedValue = 0;

 private:
  SceneQueries saved_;
};

inline void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace ct::test
