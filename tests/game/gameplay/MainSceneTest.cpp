#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "game/GameTestSupport.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelAutopilot.h"
#include "game/cameras/VehicleCamera2.h"
#include "game/gameplay/VehicleKit.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Physics.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

class Bump : public Behaviour<Bump> {
 public:
  void OnCollisionEnter(const Collision& c) override {
    std::printf("  bump %s at %.2f %.2f %.2f\n", c.gameObject ? c.gameObject->path().c_str() : "?", c.point.x, c.point.y, c.point.z);
  }
};

class Trace : public Behaviour<Trace> {
 public:
  int n = 0;
  void FixedUpdate() override { if (n > 280 && n < 290) std::printf("   fixed %.3f\n", transform().position().x); }
  void Update() override { if (n > 280 && n < 290) std::printf("   update %.3f\n", transform().position().x); }
  void LateUpdate() override { if (++n > 280 && n < 290) std::printf("   late %.3f\n", transform().position().x); }
};

class MainSceneLevel : public GameTest {
 protected:
  void click(const std::string& path) {
    for (auto* o : engine->FindAll(path))
      if (o->activeInHierarchy())
        if (auto* b = o->GetComponent<Button>()) {
          b->Click();
          return;
        }
    FAIL() << "no active button " << path;
  }
  void wait(float seconds) { step(static_cast<int>(seconds * 60)); }
  GameManager& gm() { return *GameManager::Ins.get(); }
};

TEST_F(MainSceneLevel, DebugDrive) {
  settings().SetString("Mode", std::getenv("MODE") ? std::getenv("MODE") : "Cofee");
  settings().SetInt("CurrentLevel", std::getenv("LEVEL") ? std::atoi(std::getenv("LEVEL")) : 1);
  settings().SetInt("CurrentVehicleIndex", std::getenv("VEH") ? std::atoi(std::getenv("VEH")) : 0);
  load("MainScene");
  wait(4);
  click("Answer");
  wait(1);
  click("Start");
  gm().vehicle().player_vehicle->AddComponent<Bump>();
  if (std::getenv("NOCAM")) gm().carCamera->setEnabled(false);

  LevelAutopilot pilot(*engine);
  for (int i = 0; i < 60 * 60; ++i) {
    auto outcome = pilot.step();
    if (outcome != LevelAutopilot::Outcome::Playing) {
      std::printf("outcome %d at %d\n", static_cast<int>(outcome), i);
      break;
    }
    if (i % 60 == 0) {
      auto p = gm().vehicle().player_vehicle->transform().position();
      for (float dy : {0.2f, 0.6f, 1.0f})
        if (auto hit = Physics::Raycast(p + Vec3{0, dy, 0}, {-1, 0, 0}, 6))
          std::printf("  ahead at dy %.1f: %s (%s) d=%.2f\n", dy, hit->gameObject->path().c_str(), hit->gameObject->tag.c_str(), hit->distance);
      std::printf("space %d V %.2f H %.2f ", engine->input().GetKey("space"), engine->input().GetAxis("Vertical"), engine->input().GetAxis("Horizontal"));
      std::printf("t=%d v %.1f pos %.2f %.2f %.2f target %.1f %.1f time %.1f\n", i / 60, gm().kit->speedKmh(gm().vehicle()), p.x, p.y, p.z, gm().arrowtarget.x,
                  gm().arrowtarget.z, gm().time);
    }
    step();
  }
}

}  // namespace
}  // namespace ct::test
