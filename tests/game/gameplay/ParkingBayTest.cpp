#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"

namespace ct::test {
namespace {

class ParkingBay : public GameTest {};

// What counts as parked is the bay as it is painted (less a small margin), not a spot in its
// middle: a bike stopped anywhere well inside the paint has parked.
TEST_F(ParkingBay, TheTriggerCoversThePaintedBay) {
  settings().SetString("PlayerCar", "Motorbike1");
  settings().SetInt("CurrentLevel", 1);
  load("BikeParking");
  const auto spots = engine->FindAll("Parkings/Parking0");
  ASSERT_EQ(spots.size(), 1u);
  Transform* bay = spots.front()->transform().Find("Bay");
  Transform* trigger = spots.front()->transform().Find("ParkingTrigger");
  ASSERT_TRUE(bay && trigger);
  auto* box = trigger->gameObject().GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  const Vec3 paint = bay->localScale;
  EXPECT_GE(box->size.x, paint.x * 0.8f);
  EXPECT_GE(box->size.z, paint.z * 0.8f);
  EXPECT_LE(box->size.x, paint.x);
  EXPECT_LE(box->size.z, paint.z);
  EXPECT_NE(spots.front()->transform().Find("P"), nullptr) << "the bay carries its P";
}

}  // namespace
}  // namespace ct::test
