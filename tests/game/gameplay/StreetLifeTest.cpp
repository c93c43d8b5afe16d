/*
 * Covers the small street components: walking pedestrians, chained checkpoints, the parking hint,
 * a face that turns to its target and a rider's hands on the grips. The objects are put together
 * inside an Engine::Batch, and most tests then step the engine and read the component's public
 * fields or its transform. The checkpoint test and the last hands test call the component's
 * handler directly instead. Frames are a quarter of a second unless a test passes its own length,
 * and the distances rely on that.
 */
#include <gtest/gtest.h>

#include "game/gameplay/IkControll.h"
#include "game/gameplay/characterwalk.h"
#include "game/gameplay/checkpoint.h"
#include "game/gameplay/lookat.h"
#include "game/gameplay/player.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class StreetLife : public EngineFixture {
 protected:
  Transform& point(const std::string& name, Vec3 at) {
    GameObject& o = engine().CreateObject(name);
    o.transform().localPosition = at;
    return o.transform();
  }
  // The points must outlive the walk, which keeps only pointers to them. The batch ends on return,
  // so the fields are set before the caller's first step.
  characterwalk& pedestrian(std::vector<Transform*> points, bool walking = true) {
    Engine::Batch batch(engine());
    GameObject& o = engine().CreateObject("Pedestrian");
    o.AddComponent<Animator>().AddState({"idle"});
    auto& walk = o.AddComponent<characterwalk>();
    walk.MovePos = std::move(points);
    walk.walkspeed = 100.0f / 15;  // 1 unit a frame of a quarter second
    walk.IdleTime = 1;
    walk.isWalking = walking;
    return walk;
  }
};

// With B at 5.5 the walker is checked at 2.5 and at 1.5 units from it, which places the resting
// distance somewhere between the two.
TEST_F(StreetLife, APedestrianWalksToEachPointInTurnAndRests) {
  auto& walk = pedestrian({&point("A", {0, 0, 0}), &point("B", {0, 0, 5.5f})});
  step();  // first frame: at A, heading for B, then one unit along
  EXPECT_EQ(walk.C_Pos, 1);
  EXPECT_TRUE(walk.isWalking);
  EXPECT_TRUE(walk.characteranimator->GetBool("walk"));
  EXPECT_NEAR(walk.transform().position().z, 1, 1e-4f);
  EXPECT_NEAR(walk.transform().rotation().rotate({0, 0, 1}).z, 1, 1e-5f) << "faces B";
  step(2);  // at 3: 2.5 units away, still walking
  EXPECT_TRUE(walk.isWalking);
  step();  // at 4: 1.5 away, rests
  EXPECT_FALSE(walk.isWalking);
  EXPECT_FALSE(walk.characteranimator->GetBool("walk"));
  EXPECT_EQ(walk.c_time, 1);
  step(4);  // a second of rest (4 x 0.25): walks back to A
  EXPECT_TRUE(walk.isWalking);
  EXPECT_EQ(walk.C_Pos, 0);
  EXPECT_NEAR(walk.transform().rotation().rotate({0, 0, 1}).z, -1, 1e-5f) << "faces A";
}

// Pedestrians walk on the game's clock: still while it stands (pause, a failed level), and
// as far in a long frame as in the short frames that make up the same time.
TEST_F(StreetLife, APedestrianWalksOnTheGameClock) {
  auto& walk = pedestrian({&point("A", {0, 0, 0}), &point("B", {0, 0, 40})});
  step();
  EXPECT_NEAR(walk.transform().position().z, 1, 1e-4f);
  engine().time().timeScale = 0;
  step(10);
  EXPECT_NEAR(walk.transform().position().z, 1, 1e-4f);
  engine().time().timeScale = 1;
  // One frame of double length must cover 2 units, from 1 to 3, just as two normal frames would.
  step(1, 2 * kStep);
  EXPECT_NEAR(walk.transform().position().z, 3, 1e-4f);
}

TEST_F(StreetLife, APedestrianWhoseNextPointIsCloseRestsAfterOneFrame) {
  // B is 1.5 away from the start, a distance at which the walker in the first test already rests,
  // so it must not walk on past the point.
  auto& walk = pedestrian({&point("A", {0, 0, 0}), &point("B", {0, 0, 1.5f})});
  step();
  EXPECT_FALSE(walk.isWalking);
}

TEST_F(StreetLife, APedestrianSetRestingBeginsWithItsRest) {
  auto& walk = pedestrian({&point("A", {0, 0, 0}), &point("B", {0, 0, 9})}, false);
  // One frame is a quarter of the one-second rest, so the walker is still resting and has not yet
  // chosen its next point.
  step();
  EXPECT_FALSE(walk.isWalking);
  EXPECT_EQ(walk.C_Pos, 0);
}

TEST_F(StreetLife, AChainedCheckpointHandsOverToTheNext) {
  Engine::Batch batch(engine());
  GameObject& current = engine().CreateObject("Current");
  GameObject& next = engine().CreateObject("Next");
  next.SetActive(false);
  auto& link = current.AddComponent<checkpoint>();
  link.Current_Checkpoint = &current;
  link.Next_Checkpoint = &next;
  GameObject& rider = engine().CreateObject("Rider");
  // Called directly, with a plain untagged object, so the hand-over is shown to ask nothing of who
  // enters.
  link.OnTriggerEnter(rider);
  EXPECT_FALSE(current.activeSelf());
  EXPECT_TRUE(next.activeSelf());
}

TEST_F(StreetLife, LookAtAndTheParkingHint) {
  GameObject* shown = nullptr;
  std::vector<GameObject*> hidden;
  lookat* face = nullptr;
  GameObject* target = nullptr;
  {
    // The inner scope closes the batch before step(), so the components first run with their
    // fields already set.
    Engine::Batch batch(engine());
    GameObject& hint = engine().CreateObject("Hint");
    auto& p = hint.AddComponent<player>();
    p.parkingof = shown = &engine().CreateObject("parkingof");
    shown->SetActive(false);
    // Goes through the address of each field, so one line both fills the field and keeps the
    // object for the check below.
    for (GameObject** o : {&p.parkingImgObj, &p.pizzaman, &p.boystop}) hidden.push_back(*o = &engine().CreateObject("o"));
    target = &engine().CreateObject("Target");
    target->transform().localPosition = {10, 0, 0};
    face = &engine().CreateObject("Face").AddComponent<lookat>();
    face->target = target;
  }
  step();
  EXPECT_TRUE(shown->activeSelf());
  for (auto* o : hidden) EXPECT_FALSE(o->activeSelf());
  // The face stands at the origin and the target on +x, so its forward direction, z, must turn to
  // x = 1.
  EXPECT_NEAR(face->transform().rotation().rotate({0, 0, 1}).x, 1, 1e-5f);
}

// One row of the table: which grips are set and whether the rider is tagged "Character", then the
// weight each hand should end with. Both hands start at 0.5, so an expected 0.5 means the hand was
// left untouched.
struct Hands {
  bool ikActive, right, left, character;
  float rightWeight, leftWeight;
};

class RiderHands : public EngineFixture, public ::testing::WithParamInterface<Hands> {};

TEST_P(RiderHands, FollowTheGripsAsTheTableSays) {
  const Hands h = GetParam();
  Animator* anim = nullptr;
  {
    Engine::Batch batch(engine());
    GameObject& rider = engine().CreateObject("Rider");
    if (h.character) rider.tag = "Character";
    anim = &rider.AddComponent<Animator>();
    anim->AddState({"ride"});
    // The left hand starts held, so a rule that leaves it alone shows.
    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
    auto& ik = rider.AddComponent<IkControll>();
    ik.ikActive = h.ikActive;
    GameObject& grip = engine().CreateObject("Grip");
    grip.transform().localPosition = {1, 2, 3};
    if (h.right) ik.rightHandObj = &grip.transform();
    if (h.left) ik.leftHandObj = &grip.transform();
  }
  step();
  EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), h.rightWeight);
  EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), h.leftWeight);
  // A weight of 1 is worth nothing if the goal is elsewhere, so the hand must also have been sent
  // to the grip's position.
  if (h.rightWeight == 1) {
    EXPECT_EQ(anim->ikGoal(AvatarIKGoal::RightHand).position, (Vec3{1, 2, 3}));
  }
}

// A "Character" rider has only the right hand governed: 1 with a right grip, 0 when inactive, and
// the left keeps its 0.5. Another rider's hands go together: with both grips each gets 1, with the
// right grip alone neither changes, and when inactive both drop to 0.
INSTANTIATE_TEST_SUITE_P(Table, RiderHands,
                         ::testing::Values(Hands{true, true, true, false, 1, 1}, Hands{true, true, false, true, 1, 0.5f},
                                           Hands{true, true, false, false, 0.5f, 0.5f},
                                           Hands{true, false, false, true, 0.5f, 0.5f},
                                           Hands{false, true, true, true, 0, 0.5f},
                                           Hands{false, true, true, false, 0, 0}));

TEST_F(StreetLife, HandsWithoutAnAnimatorDoNothing) {
  Engine::Batch batch(engine());
  auto& ik = engine().CreateObject("Rider").AddComponent<IkControll>();
  ik.ikActive = true;
  // Called by hand, since there is no Animator to trigger it; the call must return without
  // touching the missing one.
  ik.OnAnimatorIK(0);
  EXPECT_EQ(ik.animator, nullptr);
}

}  // namespace
}  // namespace ct::test
