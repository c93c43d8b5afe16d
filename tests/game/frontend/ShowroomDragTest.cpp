#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/frontend/InAppManager.h"
#include "game/progress/CoinWallet.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

// The showroom's drags through the real physics world: the pointer's ray finds the vehicle.
class ShowroomDrag : public GameTest {
 protected:
  InAppManager& openGarage() {
    load("MainMenu");
    step(120);
    engine->Find("Play")->GetComponent<Button>()->Click();
    step(30);
    return *InAppManager::ins.get();
  }
  // A press at `point` held for `frames` frames while the pointer moves right.
  void drag(Vec2 point, int frames) {
    Input& input = engine->input();
    input.mousePosition = point;
    input.pointerDown = input.pointerHeld = true;
    step();
    input.pointerDown = false;
    input.setAxis("Mouse X", 2);
    step(frames);
    input.setAxis("Mouse X", 0);
    input.pointerHeld = false;
    input.pointerUp = true;
    step();
    input.pointerUp = false;
  }
  Vec2 onScreen(const Vec3& world) {
    const Vec3 p = Camera::main(*engine)->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

TEST_F(ShowroomDrag, DraggingTheVehicleTurnsItAndOrbitsTheCamera) {
  InAppManager& garage = openGarage();
  GameObject& model = *garage.Obj[0].Vehicles;
  const Quat before = model.transform().rotation();
  const Vec3 cameraBefore = garage.MainCamera->transform().position();
  drag(onScreen(model.transform().position() + Vec3{0, 0.2f, 0}), 4);
  // 30° a frame for 4 frames; the turntable's own 12°/s adds under 2°.
  EXPECT_NEAR(angleBetween(before, model.transform().rotation()), 120.0f, 3.0f);
  EXPECT_GT((garage.MainCamera->transform().position() - cameraBefore).length(), 0.05f);
}

TEST_F(ShowroomDrag, DraggingOverEmptyBackgroundTurnsNothing) {
  InAppManager& garage = openGarage();
  GameObject& model = *garage.Obj[0].Vehicles;
  const Quat before = model.transform().rotation();
  const Vec3 cameraBefore = garage.MainCamera->transform().position();
  drag({640, 690}, 10);  // the sky above the showroom's back wall, under the top bar
  EXPECT_LT(angleBetween(before, model.transform().rotation()), 5.0f) << "only the turntable's own spin";
  EXPECT_LT((garage.MainCamera->transform().position() - cameraBefore).length(), 1e-3f);
}

// The camera flies to the colour panel's view and back to the garage's, with the orbit
// camera standing aside meanwhile.
TEST_F(ShowroomDrag, TheColourPanelTakesTheCameraThereAndBack) {
  InAppManager& garage = openGarage();
  auto distance = [](const Vec3& a, const Vec3& b) { return (a - b).length(); };
  engine->Find("BtnUpgrade")->GetComponent<Button>()->Click();
  step(100);
  EXPECT_LT(distance(garage.MainCamera->transform().position(), garage.colorcampos->transform().position()), 0.01f);
  engine->Find("ColorBack")->GetComponent<Button>()->Click();
  step(100);
  EXPECT_LT(distance(garage.MainCamera->transform().position(), garage.campos->transform().position()), 0.01f);
  EXPECT_EQ(garage.MainCamera->transform().parent(), &garage.rotobject->transform());
}

}  // namespace
}  // namespace ct::test
