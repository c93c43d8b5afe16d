/*
 * Builds the game's figures and steps their animation, then reads joint positions to check what
 * the animator and the rig produce together. Clip events reach a component that records them, and
 * hand and look goals are supplied by another component during the animator's IK pass, so a
 * changed goal shows only after the next step. Tests begin with a step of zero time, which starts
 * the components without advancing the clips. Positions are mostly compared relative to a
 * shoulder, hip or neck, so the figure's own place does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/CharacterBuilder.h"
#include "game/common/CharacterRig.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/animation/Animator.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Stands in for the walker's and the customer's own components.
class HandOver : public Behaviour<HandOver>, public AnimationEventReceiver {
 public:
  // The event's name is looked up in this table, so a clip reaches a method only through the exact
  // text listed here.
  bool OnAnimationEvent(std::string_view op) override {
    return callOperation(*this, op, {{"Give", &HandOver::Give}, {"Take", &HandOver::Take}});
  }
  void Give() { heard.push_back("Give"); }
  void Take() { heard.push_back("Take"); }
  // Every call is appended, so an event fired twice leaves two entries and fails the comparison
  // with a one-entry list.
  std::vector<std::string> heard;
};

// Sets the animator's goals at its IK pass, as the rider's hand component does.
class Reach : public Behaviour<Reach>, public AnimatorIkReceiver {
 public:
  // The fields are read afresh at each pass, which lets a test change a goal between steps. Both
  // weights start at 0, so adding the component does not by itself pull the hand or head.
  void OnAnimatorIK(int) override {
    Animator* a = gameObject().GetComponent<Animator>();
    a->SetIKPosition(AvatarIKGoal::RightHand, goal);
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
    a->SetLookAtPosition(lookAt);
    a->SetLookAtWeight(lookWeight);
  }
  Vec3 goal, lookAt;
  float weight = 0, lookWeight = 0;
};

class CharacterRigTest : public EngineFixture {
 protected:
  // rig and animator refer to the figure made last. A test that makes two must save the first
  // one's pointer before the second call.
  GameObject& make(CharacterKind kind) {
    GameObject& c = BuildCharacter(engine(), {}, kind, "Figure");
    rig = c.GetComponent<CharacterRig>();
    animator = c.GetComponent<Animator>();
    return c;
  }
  Vec3 at(GameObject& c, const char* part) { return findPart(c, part)->transform().position(); }
  // The default of 90 frames is 1.5 seconds, which gives the blend into a new state time to die
  // down before positions are read.
  void settle(int frames = 90) { step(frames, 1.0f / 60.0f); }

  CharacterRig* rig = nullptr;
  Animator* animator = nullptr;
};

struct KindCase {
  CharacterKind kind;
  const char* firstState;
  std::vector<const char*> states;
};

class CharacterKinds : public CharacterRigTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CharacterKinds, EachKindStartsInItsStateAndHasWhatItsScenesPlay) {
  make(GetParam().kind);
  step(1, 0.0f);
  EXPECT_EQ(animator->currentState(), GetParam().firstState);
  for (const char* s : GetParam().states) EXPECT_TRUE(animator->HasState(s)) << s;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CharacterKinds,
                         ::testing::Values(KindCase{CharacterKind::Rider, "idle", {"ride", "phone", "1", "2", "3", "4"}},
                                           KindCase{CharacterKind::Walker, "walk", {"handoff", "idle"}},
                                           KindCase{CharacterKind::Customer, "idle", {"receive", "phone"}},
                                           KindCase{CharacterKind::Pedestrian, "idle", {"walk", "phone"}}));

TEST_F(CharacterRigTest, TheHandOffCallsGiveOnceAndTheReceiveCallsTakeOnce) {
  GameObject& walker = make(CharacterKind::Walker);
  auto& walkerSide = walker.AddComponent<HandOver>();
  Animator* walkerAnimator = animator;
  GameObject& customer = make(CharacterKind::Customer);
  auto& customerSide = customer.AddComponent<HandOver>();
  step(1, 0.0f);
  for (int i = 0; i < 240; ++i) {
    // Playing a state that is already running must not restart it, or its event could be held off
    // or fired again. The 240 frames cover 4 seconds, and the customer joins in after 1 second.
    walkerAnimator->Play("handoff");  // kept playing every frame, as the walker does
    if (i == 60) animator->Play("receive");
    step(1, 1.0f / 60.0f);
  }
  EXPECT_EQ(walkerSide.heard, std::vector<std::string>{"Give"});
  EXPECT_EQ(customerSide.heard, std::vector<std::string>{"Take"});
}

TEST_F(CharacterRigTest, ThePedestriansWalkParameterSwitchesBetweenRestAndWalk) {
  make(CharacterKind::Pedestrian);
  step(1, 0.0f);
  animator->SetBool("walk", true);
  settle(2);
  EXPECT_EQ(animator->currentState(), "walk");
  animator->SetBool("walk", false);
  settle(2);
  EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(CharacterRigTest, TheWalkCycleSwingsTheLegsInTurn) {
  GameObject& c = make(CharacterKind::Walker);
  step(1, 0.0f);
  // Measured from the hip on the same side, so any forward movement of the whole body cancels out.
  auto footForward = [&](const char* foot, const char* hip) { return at(c, foot).z - at(c, hip).z; };
  // At the usual rate the joints would still be blending after one frame, and the single step
  // below would not show the pose asked for.
  rig->blendRate = 1000;  // follow the cycle closely
  // The second argument is the point in the cycle. 0.25 and 0.75 lie half a cycle apart, so the
  // legs must have changed places.
  animator->Play("walk", 0.25f);
  settle(1);
  EXPECT_GT(footForward("LeftFoot", "LeftHip"), 0.1f);
  EXPECT_LT(footForward("RightFoot", "RightHip"), -0.1f);
  animator->Play("walk", 0.75f);
  settle(1);
  EXPECT_LT(footForward("LeftFoot", "LeftHip"), -0.1f);
  EXPECT_GT(footForward("RightFoot", "RightHip"), 0.1f);
}

struct ReachCase {
  const char* name;
  Vec3 goal;  // relative to the right shoulder, in the figure's own frame
  float weight;
};

class HandReach : public CharacterRigTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(HandReach, TheHandGoesToAGoalItCanReachInProportionToTheWeight) {
  GameObject& c = make(CharacterKind::Rider);
  c.transform().setPosition({2, 0, 1});
  c.transform().setRotation(Quat::euler(0, 60, 0));
  auto& reach = c.AddComponent<Reach>();
  step(1, 0.0f);
  animator->Play("ride");
  settle();
  // The goal is turned by the figure's own 60 degree heading, so the case values keep their
  // meaning of sideways, up and forward from the shoulder.
  reach.goal = at(c, "RightShoulder") + c.transform().rotation().rotate(GetParam().goal);
  settle(1);
  // The weight is still 0 here, so this is where the animation alone puts the hand, the baseline
  // for the partial and zero weights.
  const Vec3 free = at(c, "RightHand");
  reach.weight = GetParam().weight;
  settle(1);
  const Vec3 hand = at(c, "RightHand");
  const float weight = GetParam().weight;
  if (weight == 1.0f) {
    EXPECT_LT((hand - reach.goal).length(), 0.01f);
  }
  if (weight == 0.0f) {
    EXPECT_LT((hand - free).length(), 1e-5f);
  }
  // A partial weight must bring the hand nearer to the goal than the animation does, yet stop more
  // than 0.01 short of it.
  if (weight > 0 && weight < 1) {
    EXPECT_LT((hand - reach.goal).length(), (free - reach.goal).length());
    EXPECT_GT((hand - reach.goal).length(), 0.01f);
  }
  // Whatever the goal, the arm keeps its lengths.
  EXPECT_NEAR((at(c, "RightElbow") - at(c, "RightShoulder")).length(), rig->upperArm * 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Goals, HandReach,
                         ::testing::Values(ReachCase{"Handlebar", {-0.05f, -0.25f, 0.42f}, 1.0f},
                                           ReachCase{"HighAndOut", {0.3f, 0.25f, 0.2f}, 1.0f},
                                           ReachCase{"Chest", {-0.15f, -0.2f, 0.12f}, 1.0f},
                                           ReachCase{"HalfWay", {0.0f, 0.3f, 0.35f}, 0.5f},
                                           ReachCase{"Off", {0.0f, 0.3f, 0.35f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterRigTest, AGoalOutOfReachStretchesTheArmStraightTowardsIt) {
  GameObject& c = make(CharacterKind::Rider);
  auto& reach = c.AddComponent<Reach>();
  step(1, 0.0f);
  const Vec3 shoulder = at(c, "RightShoulder");
  reach.goal = shoulder + Vec3{0, 0, 3};
  reach.weight = 1;
  settle(1);
  const Vec3 hand = at(c, "RightHand");
  // The arm stops at 0.999 of its full length, just short of straight, however far away the goal
  // is.
  EXPECT_NEAR((hand - shoulder).length(), (rig->upperArm + rig->forearm) * 0.999f, 1e-3f);
  EXPECT_GT(normalized(hand - shoulder).z, 0.999f);
}

TEST_F(CharacterRigTest, TheLookAtTurnsTheHeadTowardsThePointWithinItsReach) {
  GameObject& c = make(CharacterKind::Customer);
  auto& reach = c.AddComponent<Reach>();
  step(1, 0.0f);
  settle();
  const Vec3 neck = at(c, "Neck");
  // This point is 45 degrees to the side and about 12 degrees up, inside the neck's range, so the
  // head should face it directly.
  reach.lookAt = neck + Vec3{1, 0.3f, 1};
  reach.lookWeight = 1;
  settle(1);
  const Vec3 facing = findPart(c, "Neck")->transform().rotation().rotate({0, 0, 1});
  EXPECT_GT(facing.dot(normalized(reach.lookAt - neck)), 0.999f);
  reach.lookAt = neck + Vec3{0, 0, -1};  // straight behind: as far round as a neck goes
  settle(1);
  const Vec3 behind = findPart(c, "Neck")->transform().rotation().rotate({0, 0, 1});
  // The point is 180 degrees round, but the turn is held at 75. Either side would pass, since only
  // the size of the angle is measured.
  EXPECT_NEAR(angleBetween(lookRotation(behind), lookRotation({0, 0, 1})), 75.0f, 1.0f);
}

TEST_F(CharacterRigTest, AClonedCharacterPosesItsOwnJoints) {
  GameObject& original = make(CharacterKind::Walker);
  GameObject& copy = engine().Instantiate(original);
  copy.transform().setPosition({5, 0, 0});
  step(1, 0.0f);
  copy.GetComponent<Animator>()->Play("handoff");
  settle(60);
  EXPECT_GT(at(copy, "RightHand").z - at(copy, "RightShoulder").z, 0.3f);
  EXPECT_LT(at(original, "RightHand").z - at(original, "RightShoulder").z, 0.3f);
  // The copy's rig must hold its own joints. If it kept the original's pointers, posing the copy
  // would move the original's arm.
  EXPECT_NE(copy.GetComponent<CharacterRig>()->joints[0], rig->joints[0]);
}

}  // namespace
}  // namespace ct::test
