#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "game/GameTestSupport.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelAutopilot.h"
#include "game/gameplay/VehicleKit.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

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
  settings().SetString("Mode", "Cofee");
  settings().SetInt("CurrentLevel", 1);
  settings().SetInt("CurrentVehicleIndex", std::getenv("VEH") ? std::atoi(std::getenv("VEH")) : 0);
  load("MainScene");
  wait(4);
  click("Answer");
  wait(1);
  click("Start");
  LevelAutopilot pilot(*engine);
  for (int i = 0; i < 60 * 60; ++i) {
    auto outcome = pilot.step();
    if (outcome != LevelAutopilot::Outcome::Playing) {
      std::printf("outcome %d at %d\n", static_cast<int>(outcome), i);
      break;
    }
    if (i % 60 == 0) {
      auto p = gm().vehicle().player_vehicle->transform().position();
      std::printf("t=%d v %.1f pos %.2f %.2f %.2f target %.1f %.1f time %.1f\n", i / 60, gm().kit->speedKmh(gm().vehicle()), p.x, p.y, p.z, gm().arrowtarget.x,
                  gm().arrowtarget.z, gm().time);
    }
    step();
  }
}

}  // namespace
}  // namespace ct::test
