/*
 * Checks that tweens carry an object to a world position or rotation over a duration in scaled
 * time and report completion once. A test typically starts a tween, runs a zero-length frame to
 * get it going, then adds frames that bring it to a point worked out in advance. Later ones
 * replace, kill or chain tweens, or change the object while one is running.
 */
#include <gtest/gtest.h>

#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/Smoothing.h"
#include "runtime/animation/Tween.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class TweenTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    object = &engine().CreateObject("Box");
  }
  GameObject* object = nullptr;
};

struct TurnCase {
  float fromYaw, toYaw, halfwayYaw;
};

class TweenTurn : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenTurn, TurnsTheShorterWayRound) {
  GameObject& box = *object;
  const auto c = GetParam();
  box.transform().setRotation(Quat::euler(0, c.fromYaw, 0));
  // The call returns the tween itself, so the easing can still be set before its first frame;
  // linear easing makes half the time half the turn.
  auto& tween = Tween::RotateTo(box, Quat::euler(0, c.toYaw, 0), 1.0f);
  tween.ease = Tween::Ease::Linear;
  step(1, 0.0f);  // the tween starts
  step(2, 0.25f);
  EXPECT_NEAR(deltaAngle(eulerAngles(box.transform().rotation()).y, c.halfwayYaw), 0.0f, 0.05f);
  step(2, 0.25f);
  EXPECT_NEAR(deltaAngle(eulerAngles(box.transform().rotation()).y, c.toYaw), 0.0f, 1e-3f);
}

// From -90 to 200 is 290 degrees one way and 70 the other, so the halfway yaw is -90 - 35 = -125,
// the same as 235.
INSTANTIATE_TEST_SUITE_P(Yaws, TweenTurn,
                         ::testing::Values(TurnCase{350, 10, 0}, TurnCase{10, 350, 0}, TurnCase{0, 90, 45},
                                           TurnCase{170, -170, 180}, TurnCase{-90, 200, 235}));

TEST_F(TweenTest, MovesOverItsDurationOnTheScaledClockAndCompletesOnce) {
  GameObject& box = *object;
  int done = 0;
  auto& tween = Tween::MoveTo(box, {10, 0, 0}, 2.0f, [&] { ++done; });
  tween.ease = Tween::Ease::Linear;
  step(1, 0.0f);
  step(2, 0.5f);
  EXPECT_NEAR(box.transform().position().x, 5.0f, 1e-4f);
  engine().time().timeScale = 0;
  // At scale 0 these two seconds do not count toward the duration.
  step(4, 0.5f);
  EXPECT_NEAR(box.transform().position().x, 5.0f, 1e-4f);
  engine().time().timeScale = 1;
  step(2, 0.5f);
  EXPECT_EQ(box.transform().position(), (Vec3{10, 0, 0}));
  step(4, 0.5f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tween.running());
}

TEST_F(TweenTest, ANewTweenTakesOverFromWhereTheObjectStands) {
  GameObject& box = *object;
  int first = 0, second = 0;
  Tween::MoveTo(box, {8, 0, 0}, 1.0f, [&] { ++first; }).ease = Tween::Ease::Linear;
  step(1, 0.0f);
  step(2, 0.25f);
  // The first tween has reached x = 4, so the second starts from (4, 0, 0) and after half a second
  // is at (4, 2, 0). The first one's completion is never called.
  auto& again = Tween::MoveTo(box, {4, 4, 0}, 1.0f, [&] { ++second; });
  again.ease = Tween::Ease::Linear;
  step(2, 0.25f);
  EXPECT_NEAR(box.transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 2.0f, 1e-4f);
  step(4, 0.25f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(box.components().size(), 1u);
}

TEST_F(TweenTest, APoseTweenOnAReparentedObjectStillEndsAtTheWorldPose) {
  GameObject& box = *object;
  GameObject& rig = engine().CreateObject("Rig");
  rig.transform().setPosition({0, 5, 0});
  rig.transform().setRotation(Quat::euler(0, 90, 0));
  int done = 0;
  Tween::To(box, Vec3{1, 2, 3}, Quat::euler(10, 20, 0), 1.5f, [&] {
    ++done;
    box.transform().SetParent(&rig.transform());
  });
  step(1, 0.0f);
  step(1, 0.5f);
  // Moving under a raised and turned parent changes the local values but not the goal, which is a
  // world pose.
  box.transform().SetParent(&rig.transform());
  step(3, 0.5f);
  EXPECT_EQ(done, 1);
  const Vec3 p = box.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_LT(angleBetween(box.transform().rotation(), Quat::euler(10, 20, 0)), 0.05f);
}

TEST_F(TweenTest, ACompletionThatStartsTheNextTweenRunsBoth) {
  GameObject& box = *object;
  int legs = 0;
  Tween::MoveTo(box, {1, 0, 0}, 0.5f, [&] {
    ++legs;
    Tween::MoveTo(box, {1, 1, 0}, 0.5f, [&] { ++legs; });
  });
  step(1, 0.0f);
  // Of these 1.5 seconds the first leg takes 0.5, leaving enough for the second, which is started
  // from inside the first one's completion.
  step(6, 0.25f);
  EXPECT_EQ(legs, 2);
  EXPECT_EQ(box.transform().position(), (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, AZeroDurationArrivesAtOnceAndAKilledTweenNeverCompletes) {
  GameObject& box = *object;
  int done = 0;
  Tween::MoveTo(box, {3, 0, 0}, 0.0f, [&] { ++done; });
  // No frame has run yet: with no duration, the pose and the completion both come inside the call.
  EXPECT_EQ(box.transform().position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(done, 1);
  Tween::MoveTo(box, {9, 0, 0}, 1.0f, [&] { ++done; }).Kill();
  step(8, 0.25f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(box.transform().position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(Tween::Running(box), nullptr);
}

TEST_F(TweenTest, ACompletionThatDestroysItsObjectEndsTheFrameCleanly) {
  GameObject& box = *object;
  GameObject& other = engine().CreateObject("Other");
  int done = 0;
  Tween::MoveTo(box, {1, 0, 0}, 0.25f, [&] {
    ++done;
    engine().DestroyImmediate(box);
  });
  Tween::MoveTo(other, {2, 0, 0}, 0.25f, [&] { ++done; });
  step(1, 0.0f);
  // Both tweens have the same duration, so destroying the box in its completion must not keep the
  // other from finishing.
  step(4, 0.25f);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(engine().Find("Box"), nullptr);
  EXPECT_EQ(other.transform().position(), (Vec3{2, 0, 0}));
}

}  // namespace
}  // namespace ct::test
