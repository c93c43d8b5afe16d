/*
 * Steps an animator through small states and checks which events fire, which state follows and how
 * far its time has run. Events go to a log on the same object, and a hook in that log lets tests
 * change the object, its state or its components in the middle of event delivery. Frame lengths
 * are chosen so that one frame may cover a fraction of a lap or many laps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/animation/Animator.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Notes every event it answers; `then` runs inside the handler so a test can act from there.
class EventLog : public Behaviour<EventLog>, public AnimationEventReceiver {
 public:
  bool OnAnimationEvent(std::string_view operation) override {
    if (operation == "Unknown") return false;
    // The name is noted before the hook runs, since the hook may destroy or switch off this
    // object. The false returned above leaves an event unanswered.
    heard.emplace_back(operation);
    if (then) then(std::string(operation));
    return true;
  }
  std::vector<std::string> heard;
  std::function<void(const std::string&)> then;
};

// Reads the state from inside the pass and writes a weight of 3, which must read back as 1.
// `animator` has to be set before the first frame that runs the pass.
class IkProbe : public Behaviour<IkProbe>, public AnimatorIkReceiver {
 public:
  void OnAnimatorIK(int layer) override {
    ++passes;
    stateSeen = animator->currentState();
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 3.0f);
    lastLayer = layer;
  }
  Animator* animator = nullptr;
  int passes = 0, lastLayer = -1;
  std::string stateSeen;
};

class AnimatorTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    object = &engine().CreateObject("Walker");
    animator = &object->AddComponent<Animator>();
    events = &object->AddComponent<EventLog>();
    animator->AddState({"walk", 1.0f, true, 1, "", {{0.5f, "Step"}}});
    // Event times are fractions of the state's length: "Give" at 0.5 of two seconds comes after
    // one second.
    animator->AddState({"handoff", 2.0f, false, 1, "", {{0.5f, "Give"}, {1.0f, "Done"}}});
    animator->AddState({"wave", 1.0f, false, 1, "idle", {{0.0f, "Begin"}}});
    animator->AddState({"idle", 3.0f, true});
    step(1, 0.0f);  // Start: the first state added plays
  }
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  EventLog* events = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndPlayKeepsARunningStateGoing) {
  EXPECT_EQ(animator->currentState(), "walk");
  step(1, 0.25f);
  EXPECT_TRUE(animator->Play("walk"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
  // Without a time, Play leaves a running state alone; a given time moves it there even if it is
  // already playing.
  EXPECT_TRUE(animator->Play("walk", 0.0f));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

struct LoopCase {
  const char* name;
  std::vector<float> frames;
  int steps;  // events at 0.5 of a one-second loop
};

class AnimatorLoop : public AnimatorTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AnimatorLoop, ALoopingEventFiresOncePerLapAtItsTime) {
  for (float seconds : GetParam().frames) step(1, seconds);
  EXPECT_EQ(static_cast<int>(events->heard.size()), GetParam().steps);
}

// In one-second laps the event falls at 0.5, 1.5, 2.5 and so on. A total of 0.49 misses it, 3
// seconds meet it three times, and for 100 seconds in one frame the count stops at 64.
INSTANTIATE_TEST_SUITE_P(
    Frames, AnimatorLoop,
    ::testing::Values(LoopCase{"JustBefore", {0.25f, 0.24f}, 0}, LoopCase{"ExactlyAtTheEvent", {0.25f, 0.25f}, 1},
                      LoopCase{"NotTwiceAtTheSameMoment", {0.5f, 0.0f, 0.0f}, 1},
                      LoopCase{"SmallFramesOverTwoLaps", std::vector<float>(40, 0.05f), 2},
                      LoopCase{"OneBigFrameOverThreeLaps", {3.0f}, 3},
                      LoopCase{"AMinuteLongStallFiresEachLap", {60.0f}, 60},
                      LoopCase{"ALongerStallFiresOnlyTheLatestSixtyFour", {100.0f}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AStateThatDoesNotLoopFiresItsEndOnceAndHolds) {
  animator->Play("handoff");
  step(1, 0.5f);
  EXPECT_TRUE(events->heard.empty());
  step(1, 0.5f);
  EXPECT_EQ(events->heard, std::vector<std::string>{"Give"});
  // This frame passes the end and fires "Done"; the next finds the time held at 1 and fires
  // nothing.
  step(1, 5.0f);
  step(1, 5.0f);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"Give", "Done"}));
  EXPECT_EQ(animator->currentState(), "handoff");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, AnEventAtTheStartFiresWhenEnteredAndTheStateMovesOnWhenItEnds) {
  animator->Play("wave");
  step(1, 0.1f);
  EXPECT_EQ(events->heard, std::vector<std::string>{"Begin"});
  // The total of 1.1 seconds passes the one-second end, so the "idle" named in the state takes
  // over, and "Begin" is not repeated.
  step(1, 1.0f);
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_EQ(events->heard.size(), 1u);
}

TEST_F(AnimatorTest, AHandlerThatDestroysItsObjectStopsTheRemainingLaps) {
  int heard = 0;  // the log goes with its object at the end of the frame
  events->then = [&](const std::string&) {
    ++heard;
    engine().DestroyImmediate(*object);
  };
  // Three laps are due in this frame, but the two after the destruction are dropped.
  step(1, 3.0f);
  EXPECT_EQ(heard, 1);
  step(2, 1.0f);
  EXPECT_EQ(engine().Find("Walker"), nullptr);
}

TEST_F(AnimatorTest, AHandlerThatSwitchesStateEndsTheOldStatesEvents) {
  events->then = [&](const std::string& op) {
    if (op == "Step") animator->Play("handoff");
  };
  step(1, 3.0f);  // three laps of "walk" in one frame: only the first step counts
  EXPECT_EQ(events->heard, std::vector<std::string>{"Step"});
  EXPECT_EQ(animator->currentState(), "handoff");
  // The rest of the three-second frame is not passed on to the new state.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, AHandlerThatReparentsOrAddsStatesKeepsTheFrameWhole) {
  GameObject& hand = engine().CreateObject("Hand");
  events->then = [&](const std::string&) {
    object->transform().SetParent(&hand.transform());
    // The hook runs once for each lap, so states and receivers are both added while the animator
    // is still delivering this frame's events.
    for (int i = 0; i < 20; ++i) animator->AddState({"extra" + std::to_string(i), 1.0f, true});
    object->AddComponent<EventLog>();
  };
  step(1, 3.0f);
  EXPECT_EQ(object->transform().parent(), &hand.transform());
  // The second receiver joins from the next lap on, within the same frame.
  EXPECT_EQ(events->heard.size(), 3u);
}

TEST_F(AnimatorTest, AHandlerThatSwitchesItsObjectOffStopsItsEvents) {
  events->then = [&](const std::string&) { object->SetActive(false); };
  step(1, 3.0f);
  EXPECT_EQ(events->heard.size(), 1u);
}

TEST_F(AnimatorTest, AnEventNobodyAnswersIsLoggedAndAnUnknownStateRefused) {
  LogCapture log;
  animator->AddState({"lost", 1.0f, false, 1, "", {{0.5f, "Unknown"}}});
  EXPECT_TRUE(animator->Play("lost"));
  step(1, 0.75f);
  EXPECT_TRUE(log.contains("AnimationEvent 'Unknown' on Walker has no receiver"));
  EXPECT_FALSE(animator->Play("fly"));
  EXPECT_TRUE(log.contains("Animator on Walker has no state 'fly'"));
  EXPECT_EQ(animator->currentState(), "lost");
}

TEST_F(AnimatorTest, BoolAndFloatParametersDriveTransitions) {
  // An empty source name lets the transition apply from whichever state is current, which is how
  // "wave" goes back to "walk" below.
  animator->AddTransition({"", "walk", "walk", AnimatorTransition::Test::IsTrue});
  animator->AddTransition({"walk", "idle", "walk", AnimatorTransition::Test::IsFalse});
  animator->AddTransition({"idle", "wave", "joy", AnimatorTransition::Test::Greater, 0.5f});
  animator->SetBool("walk", false);
  step(1, 0.1f);
  EXPECT_EQ(animator->currentState(), "idle");
  // Greater is strict: 0.5 against a limit of 0.5 stays in "idle", and 0.75 moves on.
  animator->SetFloat("joy", 0.5f);
  step(1, 0.1f);
  EXPECT_EQ(animator->currentState(), "idle");
  animator->SetFloat("joy", 0.75f);
  step(1, 0.1f);
  EXPECT_EQ(animator->currentState(), "wave");
  animator->SetBool("walk", true);
  step(1, 0.1f);
  EXPECT_EQ(animator->currentState(), "walk");
  EXPECT_TRUE(animator->GetBool("walk"));
  EXPECT_FLOAT_EQ(animator->GetFloat("joy"), 0.75f);
  EXPECT_FLOAT_EQ(animator->GetFloat("none"), 0.0f);
}

TEST_F(AnimatorTest, TheIkPassRunsEachFrameAfterTheStateUpdate) {
  auto& probe = object->AddComponent<IkProbe>();
  probe.animator = animator;
  animator->AddTransition({"", "idle", "rest", AnimatorTransition::Test::IsTrue});
  animator->SetBool("rest", true);
  step(3, 0.1f);
  EXPECT_EQ(probe.passes, 3);
  EXPECT_EQ(probe.stateSeen, "idle");
  EXPECT_EQ(probe.lastLayer, 0);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  animator->ikPass = false;
  step(1, 0.1f);
  EXPECT_EQ(probe.passes, 3);
}

TEST_F(AnimatorTest, APausedClockHoldsTimeAndEvents) {
  // Ten frames of 0.5 seconds scaled by 0 add up to no time.
  engine().time().timeScale = 0;
  step(10, 0.5f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  EXPECT_TRUE(events->heard.empty());
}

}  // namespace
}  // namespace ct::test
