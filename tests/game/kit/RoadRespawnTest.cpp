#include <gtest/gtest.h>

#include <cmath>

#include "content/TownData.h"
#include "game/GameTestSupport.h"
#include "game/kit/RoadRespawn.h"
#include "game/kit/WheelVehicle.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "support/ClickButton.h"
#include "support/EngineFixture.h"
#include "support/FixedStep.h"
#include "support/FlatGround.h"

namespace ct::test {
namespace {

float yawOf(const Quat& q) {
  const Vec3 f = q.rotate({0, 0, 1});
  return std::atan2(f.x, f.z) * 57.2957795f;
}

// A cross of two roads in a 40 m square on a wide ground.
class RoadRespawnTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    addFlatGround(engine(), 200);
    respawn = &engine().CreateObject("Keeper").AddComponent<RoadRespawn>();
    respawn->roads = {{{-15, 0}, {15, 0}}, {{0, -15}, {0, 15}}};
    respawn->areaMin = {-20, -20};
    respawn->areaMax = {20, 20};
    GameObject& car = engine().CreateObject("Car");
    car.transform().localPosition = {5, 0.5f, 3};
    car.AddComponent<BoxCollider>().size = {1.6f, 1, 4};
    body = &car.AddComponent<Rigidbody>();
    respawn->vehicles = {&car};
    step(20, kFixed);
  }
  RoadRespawn* respawn = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(RoadRespawnTest, AVehicleOutsideOrBelowTheAreaIsBackOnTheNearestRoadUprightAndStill) {
  struct Case {
    const char* name;
    Vec3 at;
    Quat pose;
    Vec3 back;
    float yaw;
  };
  const Case cases[] = {
      // Over the east edge, lying on its side, heading a little north of east.
      {"beyond the edge", {26, 0.5f, 6}, Quat::euler(0, 80, 90), {15, 0.5f, 0}, 90},
      // Under the ground near the north road, heading south-west.
      {"below the ground", {3, -8, 7}, Quat::euler(0, 200, 0), {0, 0.5f, 7}, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    body->Teleport(c.at, c.pose);
    body->setVelocity({0, -3, 4});
    step(1, kFixed);
    EXPECT_NEAR(body->position().x, c.back.x, 0.05f);
    EXPECT_NEAR(body->position().y, c.back.y, 0.05f);
    EXPECT_NEAR(body->position().z, c.back.z, 0.05f);
    EXPECT_GT(body->rotation().rotate({0, 1, 0}).y, 0.999f) << "upright";
    EXPECT_NEAR(std::fabs(yawOf(body->rotation())), c.yaw, 0.5f);
    EXPECT_LT(body->speed(), 0.3f);
    EXPECT_TRUE(log.contains("Car left the drivable area and is back on the road"));
    step(30, kFixed);
  }
}

TEST_F(RoadRespawnTest, AVehicleInsideTheAreaOffTheRoadsIsLeftAlone) {
  body->Teleport({12, 0.5f, 12}, Quat::euler(0, 30, 0));
  step(30, kFixed);
  EXPECT_NEAR(body->position().x, 12, 0.05f);
  EXPECT_NEAR(body->position().z, 12, 0.05f);
}

TEST_F(RoadRespawnTest, NothingIsPutBackWhilePaused) {
  engine().time().timeScale = 0;
  body->Teleport({40, 0.5f, 0}, Quat::identity());
  step(10, kFixed);
  EXPECT_EQ(body->gameObject().transform().position().x, 40.0f);
  engine().time().timeScale = 1;
  step(1, kFixed);
  EXPECT_NEAR(body->position().x, 15, 0.05f);
}

// Each free ride's scene: its edge is a wall the player sees, and a vehicle that gets past it
// or falls out of the world is back on a road within a second.
struct Ride {
  const char* scene;
  const char* mode;  // the delivery level's mode, for MainScene
  bool town;         // the town's area; otherwise the test yard's
};

class FreeRideEdge : public GameTest, public ::testing::WithParamInterface<Ride> {
 protected:
  void click(const std::string& path) { clickActiveButton(*engine, path); }
  // The vehicle the player rides: the first active one that is not traffic.
  static Rigidbody* driven(GameObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.GetComponent<WheelVehicle>() && o.name.rfind("Traffic", 0) != 0) return o.GetComponent<Rigidbody>();
    for (auto* child : o.transform().children())
      if (auto* b = driven(*child)) return b;
    return nullptr;
  }
  Rigidbody* driven() {
    for (auto* root : engine->roots())
      if (auto* b = driven(*root)) return b;
    return nullptr;
  }
};

TEST_P(FreeRideEdge, TheEdgeIsAVisibleWallAndAVehicleBeyondItOrBelowTheGroundComesBack) {
  const Ride ride = GetParam();
  settings().SetString("Mode", ride.mode);
  settings().SetInt("CurrentLevel", 1);
  settings().SetInt("CurrentVehicleIndex", 0);
  load(ride.scene);
  if (std::string(ride.scene) == "MainScene") {
    step(4 * 60);
    click("Answer");
    step(60);
    click("Start");
  }
  step(60);
  Rigidbody* body = driven();
  ASSERT_NE(body, nullptr);
  // The town closes 1 m beyond its outer streets' asphalt; the yard at its ground's edge.
  const auto town = assets::town();
  const float reach = town.extent + town.road / 2 + 1;
  const Vec2 min = ride.town ? Vec2{-reach, -reach} : Vec2{-79, -49};
  const Vec2 max = ride.town ? Vec2{reach, reach} : Vec2{79, 169};
  const float road = ride.town ? -town.extent : 0;  // a street along x that reaches the east edge

  // Looking east along a street from just inside the edge, the wall is the first thing there.
  auto hit = Physics::Raycast({max.x - 6, 0.6f, road}, {1, 0, 0}, 20);
  ASSERT_TRUE(hit.has_value()) << "the edge is open";
  EXPECT_NEAR(hit->point.x, max.x, 0.01f);
  bool drawn = false;
  for (auto* part : hit->gameObject->transform().children()) drawn = drawn || part->GetComponent<MeshRenderer>();
  EXPECT_TRUE(drawn) << hit->gameObject->path() << " is not drawn";

  for (const Vec3 lost : {Vec3{max.x + 30, 0.5f, road}, Vec3{min.x + 10, -30, min.y + 10}}) {
    body->Teleport(lost, Quat::euler(0, 90, 0));
    step(60);
    const Vec3 at = body->position();
    EXPECT_TRUE(at.x > min.x && at.x < max.x && at.z > min.y && at.z < max.y && at.y > -0.5f)
        << at.x << " " << at.y << " " << at.z;
    EXPECT_GT(body->rotation().rotate({0, 1, 0}).y, 0.9f);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FreeRideEdge,
                         ::testing::Values(Ride{"MainScene", "Free", true}, Ride{"MadLevel", "", true},
                                           Ride{"BikeParking", "", true}, Ride{"TestDrive", "", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace ct::test
