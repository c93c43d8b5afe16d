/*
 * Steps small effect components by known amounts of time and checks the movement, turn or removal
 * that results. A first step of zero time starts the components, so that the later steps alone
 * make up the elapsed time.
 */
#include <gtest/gtest.h>

#include "game/common/SOmobileFX.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/animation/Animation.h"
#include "runtime/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class Effects : public EngineFixture {};

TEST_F(Effects, MoveByTravelsAlongTheObjectsOwnAxes) {
  MeshRenderer& coin = CreatePrimitive(engine(), PrimitiveShape::Sphere, "Coin");
  coin.transform().setRotation(Quat::euler(0, 90, 0));
  auto& move = coin.gameObject().AddComponent<SOmobileFX_MoveBy>();
  move.moveby = {0, 1, 2};
  EXPECT_EQ(move.singleRenderer, &coin);
  EXPECT_EQ(move.singleTransform, &coin.transform());
  step(1, 0.0f);
  step(4, 0.25f);
  // Four steps of 0.25 make one second. The 90 degree yaw turns the object's own z towards world
  // x, so (0, 1, 2) arrives as (2, 1, 0).
  const Vec3 p = coin.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
}

TEST_F(Effects, RotateTurnsByEulerDegreesPerSecondAboutItsOwnAxes) {
  GameObject& fan = engine().CreateObject("Fan");
  fan.transform().localRotation = Quat::euler(90, 0, 0);
  auto& spin = fan.AddComponent<SOmobileFX_Rotate>();
  spin.rotation = {0, 0, 40};
  EXPECT_EQ(spin.singleRenderer, nullptr);
  step(1, 0.0f);
  step(2, 0.25f);
  // 40 degrees a second for 0.5 seconds is 20. Multiplying on the right applies it about the
  // already tilted axes.
  EXPECT_LT(angleBetween(fan.transform().localRotation, Quat::euler(90, 0, 0) * Quat::euler(0, 0, 20)), 1e-3f);
}

TEST_F(Effects, TheFlyOutsEndStartsTheNextAnimationAndRemovesItsObjectTwoSecondsLater) {
  GameObject& banner = engine().CreateObject("Banner");
  Animation& badge = engine().CreateObject("Badge").AddComponent<Animation>();
  badge.clip = {"pop", 1.0f, false, {{0, Vec3{}, std::nullopt, std::nullopt}, {1, Vec3{0, 3, 0}, std::nullopt, std::nullopt}}, {}};
  auto& flyOut = banner.AddComponent<SOMobileFXFlyOutGUI>();
  flyOut.animatedObject = &badge.gameObject();
  Animation& fly = banner.AddComponent<Animation>();
  // The event time is a fraction of the clip: 1.0 fires at its end, after 0.5 seconds.
  fly.clip = {"fly", 0.5f, false, {}, {{1.0f, "FlyOutEnded"}}};
  fly.playAutomatically = true;
  step(1, 0.0f);
  step(2, 0.25f);
  EXPECT_TRUE(badge.isPlaying());
  // Seven steps make 1.75 seconds since the event, so the banner must remain; the eighth reaches
  // 2.
  step(7, 0.25f);
  EXPECT_NE(engine().Find("Banner"), nullptr);
  step(1, 0.25f);
  EXPECT_EQ(engine().Find("Banner"), nullptr);
  EXPECT_NE(engine().Find("Badge"), nullptr);
}

}  // namespace
}  // namespace ct::test
