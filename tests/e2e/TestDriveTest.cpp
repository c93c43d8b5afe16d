#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "e2e/Process.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

class TestDriveTest : public ::testing::Test {
 protected:
  RunResult play(const std::string& script, const std::string& name = "drive") {
    writeText(scratch / (name + ".script"), script);
    return runGame({"--headless", "--seed", "7", "--data-dir", (scratch / "data").string(), "--script",
                    (scratch / (name + ".script")).string(), "--log", (scratch / (name + ".log")).string()},
                   scratch);
  }
  std::string log(const std::string& name = "drive") { return slurp(scratch / (name + ".log")); }

  // The world position on the first dump line of `object`.
  static std::optional<std::array<float, 3>> at(const std::string& out, const std::string& object) {
    std::smatch m;
    const std::regex line("(^|\n)" + object + R"( \[active\] at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))");
    if (!std::regex_search(out, m, line)) return std::nullopt;
    return std::array<float, 3>{std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
  }

  TempDir folder;
  const std::filesystem::path scratch = folder.path();
};

constexpr const char* kThreeSeconds = R"(scene TestDrive
dump Bike
hold Vertical 1
wait 3
dump Bike
dump Car
)";

TEST_F(TestDriveTest, HoldingVerticalForThreeSecondsDrivesTheBikeOverTenMetresAndTwoRunsDumpAlike) {
  auto first = play(kThreeSeconds);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto start = at(first.out, "Bike");
  ASSERT_TRUE(start) << first.out;
  const auto after = first.out.substr(first.out.find("Bike", first.out.find("Bike") + 1));
  auto end = at(after, "Bike");
  ASSERT_TRUE(end) << first.out;
  EXPECT_GT((*end)[2] - (*start)[2], 10.0f);
  EXPECT_NEAR((*end)[0], (*start)[0], 0.5f) << "it drove straight";
  auto car = at(after, "Car");
  ASSERT_TRUE(car);
  EXPECT_NEAR((*car)[2], 0.0f, 0.01f) << "the car is not driven";
  auto second = play(kThreeSeconds, "again");
  EXPECT_EQ(second.out, first.out);
}

TEST_F(TestDriveTest, DriveToReachesTheCheckPointWhoseTriggerCountsOnce) {
  auto run = play(R"(scene TestDrive
drive-to CheckPoint 30
expect-near Bike CheckPoint 3
wait 2
expect-still Bike
expect-text HUD/Checkpoints Checkpoints 1
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string lines = log();
  // Once, among the lines the event log and the advert services write.
  const auto first = lines.find("CheckPoint entered by");
  ASSERT_NE(first, std::string::npos) << lines;
  EXPECT_EQ(lines.find("CheckPoint entered by", first + 1), std::string::npos) << lines;
  EXPECT_NE(lines.find("CheckPoint entered by Bike\n"), std::string::npos) << lines;
}

TEST_F(TestDriveTest, DriveToFailsTheScriptWhenTheTimeRunsOut) {
  auto run = play("scene TestDrive\ndrive-to Wall 1\nprint not reached\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("drive.script:2: expected the player's vehicle within 2 m of \"Wall\", got "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("m away after 1 s"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("not reached"), std::string::npos);
}

TEST_F(TestDriveTest, TabHandsTheControlsToTheCarAndTheTouchPedalDrivesIt) {
  auto run = play(R"(scene TestDrive
expect-active canvasBikeControl
key Tab
expect-inactive canvasBikeControl
press canvasVehicleControl/Accelerate
wait 2
expect-moving Car
expect-still Bike
release canvasVehicleControl/Accelerate
hold Brake 1
wait 2
expect-still Car
release Brake
click Switch
hold Horizontal 0.5
hold Vertical 1
wait 1
expect-moving Bike
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(TestDriveTest, SpeedChecksSayWhatTheyFound) {
  auto run = play("scene TestDrive\nwait 2\nexpect-moving Bike\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("expected \"Bike\" moving, got 0.000 m/s"), std::string::npos) << run.err;
  run = play("scene TestDrive\nexpect-near Bike Wall 5\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("expected \"Bike\" within 5.000 m of \"Wall\", got 110."), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// Key C steps the main camera from the follow view through the yard's three viewpoints and
// back to following; Tab hands the camera to the car, whose own follow camera takes over.
TEST_F(TestDriveTest, KeyCCyclesTheViewpointsAndReturnsToTheFollowView) {
  auto run = play(R"(scene TestDrive
wait 1
dump Main Camera
key C
dump Main Camera
key C
dump Main Camera
key C
dump Main Camera
key C
wait 1
dump Main Camera
key Tab
wait 1
dump Main Camera
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::array<float, 3>> views;
  for (std::size_t from = 0; (from = run.out.find("Main Camera [active]", from)) != std::string::npos; ++from)
    if (auto p = at(run.out.substr(from), "Main Camera")) views.push_back(*p);
  ASSERT_EQ(views.size(), 6u) << run.out;
  const std::array<float, 3> ring[] = {{-25, 12, -15}, {25, 8, 40}, {0, 30, 60}};
  auto near = [](const std::array<float, 3>& a, const std::array<float, 3>& b, float d) {
    return std::fabs(a[0] - b[0]) < d && std::fabs(a[1] - b[1]) < d && std::fabs(a[2] - b[2]) < d;
  };
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(views[i + 1], ring[i], 0.01f)) << "viewpoint " << i + 1;
  // Back on the follow ray at once; the heading swings round within about a second.
  EXPECT_TRUE(near(views[4], views[0], 0.05f)) << "back behind the bike";
  // The bike stands at x 0, the car at x 6: the car's camera sits behind the car.
  EXPECT_NEAR(views[0][0], 0, 0.1f);
  EXPECT_NEAR(views[5][0], 6, 0.1f);
  EXPECT_LT(views[5][2], -6.0f) << "the car's camera keeps its own, longer distance";
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

// A wall or a crate is driven up to, not into: the vehicle stops within 2 m of its face, and
// from there it backs away from the wall to reach a crate behind it.
TEST_F(TestDriveTest, DriveToASolidObjectStopsAtItsFace) {
  auto run = play(R"(scene TestDrive
drive-to Wall 40
dump Bike
drive-to Box2 40
dump Bike
key Tab
drive-to Wall 40
dump Car
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto bikeAtWall = at(run.out, "Bike");
  const auto rest = run.out.substr(run.out.find("Bike [active]") + 1);
  const auto bikeAtCrate = at(rest, "Bike");
  const auto carAtWall = at(run.out, "Car");
  ASSERT_TRUE(bikeAtWall && bikeAtCrate && carAtWall) << run.out;
  constexpr float kWallFace = 110 - 0.2f;
  EXPECT_GE((*bikeAtWall)[2], kWallFace - 2.0f);
  EXPECT_LT((*bikeAtWall)[2], kWallFace);
  EXPECT_GE((*carAtWall)[2], kWallFace - 2.05f) << "the car's nose is 2 m ahead of its middle";
  EXPECT_LT((*carAtWall)[2], kWallFace);
  // Box2 is a 1 m crate at about (11.3, 21).
  const float dx = (*bikeAtCrate)[0] - 11.3f, dz = (*bikeAtCrate)[2] - 21.0f;
  EXPECT_LT(std::sqrt(dx * dx + dz * dz), 2.0f + 0.75f);
}

}  // namespace
}  // namespace ct::test
