#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/BikeData.h"
#include "content/VehicleBuilder.h"
#include "content/VehicleCatalog.h"
#include "game/common/CharacterRig.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/physics/Collider.h"
#include "support/EngineFixture.h"
#include "support/FlatGround.h"

namespace ct::test {
namespace {

constexpr float kFixed = 0.02f;

// Every bike in assets/ (the garage's and the bike games'), as the game builds them.
std::vector<VehicleSpec> everyBike() {
  std::vector<VehicleSpec> out;
  for (const auto& v : assets::vehicles())
    if (v.kind == VehicleKind::Bike) out.push_back(v);
  for (const auto& b : assets::bikeShowroom().bikes) {
    VehicleSpec spec = b.spec;
    spec.kind = VehicleKind::Bike;
    out.push_back(spec);
  }
  return out;
}

class SeatedRider : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    addFlatGround(engine());
  }
  // A point in the bike's leaning frame.
  static Vec3 inFrame(const Transform& frame, const Vec3& world) {
    return frame.rotation().inverse().rotate(world - frame.position());
  }
};

// The rig's joints against the bike's seat and handlebar: at rest and leaning through a turn,
// the hips sit on the top of the seat (not floating over it, not sunk into it) and each hand
// holds its end of the bar.
TEST_F(SeatedRider, EveryBikesRiderSitsOnTheSeatWithHisHandsOnTheGrips) {
  const auto bikes = everyBike();
  ASSERT_GE(bikes.size(), 7u);
  int index = 0;
  for (const VehicleSpec& spec : bikes) {
    SCOPED_TRACE(spec.name);
    GameObject& bike = buildVehicle(engine(), spec, index, {index * 8.0f, 0, 0}, Quat::identity());
    ++index;
    Transform* frame = bike.transform().Find("Frame");
    ASSERT_NE(frame, nullptr);
    Transform* seat = frame->Find("Seat");
    Transform* bar = frame->Find("Handlebar");
    Transform* riderObject = frame->Find("Rider");
    ASSERT_TRUE(seat && bar && riderObject);
    auto* rig = riderObject->gameObject().GetComponent<CharacterRig>();
    ASSERT_NE(rig, nullptr) << "the rider is the posable figure";
    const float seatTop = seat->localPosition->y + seat->localScale->y / 2;
    const float seatFront = seat->localPosition->z + seat->localScale->z / 2;
    const float seatBack = seat->localPosition->z - seat->localScale->z / 2;
    // The bar is a cylinder on its side: its ends lie half its length either side of centre.
    const float barHalf = bar->localScale->y;

    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      const Vec3 hips = inFrame(*frame, rig->joint(Joint::Hips)->position());
      EXPECT_NEAR(hips.x, 0, 0.02f);
      EXPECT_GT(hips.z, seatBack);
      EXPECT_LT(hips.z, seatFront);
      // The pelvis and thighs are about 0.1 m deep below the hip joint.
      EXPECT_GT(hips.y - seatTop, 0.05f) << "sunk into the seat";
      EXPECT_LT(hips.y - seatTop, 0.13f) << "floating over the seat";
      for (const auto& [hand, grip, side] : {std::tuple{Joint::HandL, "LeftGrip", -1.0f},
                                             std::tuple{Joint::HandR, "RightGrip", 1.0f}}) {
        SCOPED_TRACE(grip);
        Transform* gripPoint = frame->Find(grip);
        ASSERT_NE(gripPoint, nullptr);
        const Vec3 wrist = inFrame(*frame, rig->joint(hand)->position());
        EXPECT_LT((wrist - inFrame(*frame, gripPoint->position())).length(), 0.03f);
        // The fist (just below the wrist) closes round the bar near its end.
        const Vec3 offBar = wrist - bar->localPosition;
        EXPECT_GT(offBar.x * side, barHalf - 0.1f);
        EXPECT_LT(offBar.x * side, barHalf + 0.02f);
        EXPECT_LT(std::hypot(offBar.y - 0.035f, offBar.z), 0.06f);
      }
    };
    step(60, kFixed);
    check("at rest");
    engine().input().setAxis("Vertical", 1);
    step(100, kFixed);
    engine().input().setAxis("Horizontal", 1);
    step(40, kFixed);
    EXPECT_GT(angleBetween(frame->localRotation, Quat::identity()), 3.0f) << "the bike leans";
    check("leaning through a turn");
    engine().input().setAxis("Vertical", 0);
    engine().input().setAxis("Horizontal", 0);
    engine().Destroy(bike);
    step(1, kFixed);
  }
}

}  // namespace
}  // namespace ct::test
