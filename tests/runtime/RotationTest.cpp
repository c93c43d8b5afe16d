/*
 * Checks the rotation helpers and damping functions at inputs where such maths tends to break: the
 * poles, opposite directions, the 0/360 seam and a zero time step. Angles are in degrees, forward
 * is +z, right +x and up +y. Damping keeps its velocity in a variable of the caller, which must be
 * passed in again at each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"

namespace ct::test {
namespace {

struct EulerCase {
  float pitch, yaw, roll;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, EulerAnglesGiveTheRotationBack) {
  const auto c = GetParam();
  const Quat q = Quat::euler(c.pitch, c.yaw, c.roll);
  const Vec3 e = eulerAngles(q);
  // Rotations are compared rather than angles, since different triples can describe the same
  // rotation: a pitch of -30 cannot come back as -30 when results must lie between 0 and 360.
  EXPECT_LT(angleBetween(Quat::euler(e.x, e.y, e.z), q), 0.01f);
  for (float v : {e.x, e.y, e.z}) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 360.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{0, 0, 0}, EulerCase{20, 359.5f, 0}, EulerCase{-30, 120, 15},
                                           EulerCase{80, -45, -60}, EulerCase{90, 30, 0}, EulerCase{-90, 200, 0},
                                           EulerCase{10, 180, 179}));

TEST(Rotation, LookRotationPointsForwardAndKeepsUpUp) {
  const Quat q = lookRotation({1, -1, 0});
  const Vec3 f = q.rotate({0, 0, 1});
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(f.y, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(q.rotate({1, 0, 0}).y, 0.0f, 1e-5f);  // no roll
  // Looking along the up axis itself leaves no unique sideways direction, so only the forward
  // vector is checked.
  const Vec3 straightUp = lookRotation({0, 1, 0}).rotate({0, 0, 1});
  EXPECT_NEAR(straightUp.y, 1.0f, 1e-5f);
}

TEST(Rotation, AngleAxisTurnsForwardTowardsRightAboutUp) {
  const Vec3 v = angleAxis(90, {0, 1, 0}).rotate({0, 0, 1});
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
  // Opposite vectors have no single turning axis, so only the end point is checked.
  const Vec3 w = fromToRotation({0, 0, 1}, {0, 0, -1}).rotate({0, 0, 1});
  EXPECT_NEAR(w.z, -1.0f, 1e-5f);
}

struct SeamCase {
  float from, to;
  float firstStepSign;  // which way the angle moves first
};

class DampAcrossSeam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(DampAcrossSeam, SmoothDampAngleTakesTheShortWayAndSettles) {
  const auto c = GetParam();
  float angle = c.from, velocity = 0;
  float previous = angle;
  for (int i = 0; i < 300; ++i) {
    angle = smoothDampAngle(angle, c.to, velocity, 0.3f, 1.0f / 60.0f);
    if (i == 0) {
      EXPECT_GT((angle - previous) * c.firstStepSign, 0.0f);
    }
    EXPECT_LE(std::abs(deltaAngle(angle, c.to)), std::abs(deltaAngle(c.from, c.to)) + 1e-3f);
  }
  EXPECT_NEAR(deltaAngle(angle, c.to), 0.0f, 1e-3f);
}

// From 720 to 5 the raw difference is -715, which is +5 once two whole turns are removed, so the
// angle must first rise.
INSTANTIATE_TEST_SUITE_P(Seam, DampAcrossSeam,
                         ::testing::Values(SeamCase{350, 10, 1}, SeamCase{10, 350, -1}, SeamCase{0, 179, 1},
                                           SeamCase{-170, 170, -1}, SeamCase{720, 5, 1}));

TEST(Smoothing, APausedStepLeavesValueAndVelocityAlone) {
  float velocity = 2.5f;
  // With the value on its target and no time passing, a velocity worked out as distance over time
  // would be 0/0.
  EXPECT_EQ(smoothDamp(4.0f, 4.0f, velocity, 0.3f, 0.0f), 4.0f);
  EXPECT_EQ(velocity, 2.5f);
  EXPECT_EQ(smoothDampAngle(30.0f, 30.0f, velocity, 0.3f, 0.0f), 30.0f);
  EXPECT_FALSE(std::isnan(velocity));
}

TEST(Smoothing, SmoothDampReachesItsTargetInAboutItsSmoothingTime) {
  float value = 0, velocity = 0;
  // Eighteen steps of 1/60 second make 0.3 seconds, exactly one smoothing time.
  for (int i = 0; i < 18; ++i) value = smoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
  EXPECT_GT(value, 5.0f);
  EXPECT_LT(value, 9.0f);
  for (int i = 0; i < 600; ++i) value = smoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
  EXPECT_NEAR(value, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace ct::test
