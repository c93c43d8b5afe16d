#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/gameplay/Popwindows.h"
#include "game/shop/inAppPurchase.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"
#include "support/ClickButton.h"

namespace ct::test {
namespace {

class ParkingBay : public GameTest {
 protected:
  // Level 1 afresh, past its intro.
  void open() {
    start();
    inAppPurchase::next = 0;
    Popwindows::gameEnd = false;
    settings().SetString("PlayerCar", "Motorbike1");
    settings().SetInt("CurrentLevel", 1);
    load("BikeParking");
    ASSERT_NO_FATAL_FAILURE(clickButton(*engine, "OkCanvas"));
    step();
  }
  GameObject& spot() { return *engine->FindAll("Parkings/Parking0").front(); }
};

// What counts as parked is the bay as it is painted: a bike standing still anywhere on the
// paint has parked, as near its white edge line as it may stand, and one beside the paint
// has not. Across the bay (x) and along it (z), in the bay's own metres.
TEST_F(ParkingBay, ABikeStandingStillOnThePaintHasParkedAndOneBesideItHasNot) {
  ASSERT_NO_FATAL_FAILURE(open());
  const Vec3 paint = spot().transform().Find("Bay")->localScale;
  const float x = paint.x / 2, z = paint.z / 2;
  struct Case {
    Vec3 at;
    bool parks;
  };
  const Case cases[] = {{{0, 0, 0}, true},           {{x - 0.3f, 0, z - 0.3f}, true}, {{-(x - 0.3f), 0, -(z - 0.3f)}, true},
                        {{x - 0.3f, 0, -(z - 0.3f)}, true}, {{x + 0.6f, 0, 0}, false},   {{0, 0, z + 1.2f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.at.x << ", " << c.at.z << ")");
    ASSERT_NO_FATAL_FAILURE(open());
    GameObject* bike = engine->Find("Motorbike1");
    ASSERT_NE(bike, nullptr);
    auto* body = bike->GetComponent<Rigidbody>();
    const Transform& bay = spot().transform();
    body->Teleport(bay.position() + bay.rotation().rotate(c.at) + Vec3{0, 0.35f, 0}, bay.rotation());
    step(120);  // it settles on its wheels and stands still
    EXPECT_LT(body->speed(), 0.3f);
    ASSERT_TRUE(Popwindows::instance);
    EXPECT_EQ(Popwindows::instance->outcome() == Popwindows::Outcome::Won, c.parks);
  }
}

}  // namespace
}  // namespace ct::test
