/*
 * Drives small scenes through physics steps and checks which contact hooks fire, in what order and
 * how often, along with rules for freezing, layers, sleep and non-finite poses. Probes on both
 * sides of a contact write into one Journal, so a single list shows the order of delivery across
 * objects. Taking the journal empties it, so a test can step, take, and then judge only what later
 * steps add. Physics advances in fixed steps of 0.02 s whatever the frame length: short frames let
 * a test look between steps, while a 0.3 s frame puts many steps ahead of the end-of-frame
 * cleanup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/Log.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/ContactProbe.h"
#include "support/EngineFixture.h"
#include "support/FixedStep.h"

namespace ct::test {
namespace {

class ContactEventsTest : public EngineFixture {
 protected:
  void fixedSteps(int n) { step(n, kFixed); }
  // Empties the whole journal while filtering, so lines without the prefix are lost to later
  // calls. An empty prefix matches every line.
  std::vector<std::string> only(std::string_view prefix) {
    std::vector<std::string> out;
    for (auto& line : journal.take())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  Journal journal;
};

// A ball dropped through a trigger: one enter, stays while inside, one exit; both sides hear.
TEST_F(ContactEventsTest, ABallFallingThroughATriggerEntersStaysAndExitsOnce) {
  // The gate is 1 high and the ball's radius is 0.25, so they overlap while the ball's centre
  // falls from 0.75 to -0.75. That takes several steps, hence more than three stays below.
  GameObject& gate = box(engine(), "Gate", {0, 0, 0}, {4, 1, 4}, true);
  gate.AddComponent<ContactProbe>(journal, "gate");
  Rigidbody& body = ball(engine(), "Ball", {0, 2, 0});
  body.gameObject().AddComponent<ContactProbe>(journal, "ball");
  fixedSteps(120);
  auto lines = journal.take();
  auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
  EXPECT_EQ(count("gate.OnTriggerEnter(Ball)"), 1);
  EXPECT_EQ(count("ball.OnTriggerEnter(Gate)"), 1);
  EXPECT_EQ(count("gate.OnTriggerExit(Ball)"), 1);
  EXPECT_EQ(count("ball.OnTriggerExit(Gate)"), 1);
  EXPECT_GT(count("gate.OnTriggerStay(Ball)"), 3);
  // Index of the first such line. A missing line would give lines.size(), so the order checks mean
  // something only together with the counts above.
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at("gate.OnTriggerEnter(Ball)"), at("gate.OnTriggerStay(Ball)"));
  EXPECT_LT(at("gate.OnTriggerStay(Ball)"), at("gate.OnTriggerExit(Ball)"));
  EXPECT_EQ(count("gate.OnTriggerStay(Ball)"), count("ball.OnTriggerStay(Gate)"));
}

// Two triggers entered in the same step are heard in the order the colliders were made.
TEST_F(ContactEventsTest, EventsOfOneStepGoOutInCreationOrder) {
  // The names run against the order of creation, so delivery sorted by name would fail the last
  // check.
  for (const char* name : {"Second", "First"}) {
    GameObject& t = box(engine(), name, {0, 0, 0}, {4, 1, 4}, true);
    t.AddComponent<ContactProbe>(journal, name);
  }
  ball(engine(), "Ball", {0, 0, 0}).useGravity = false;
  fixedSteps(2);
  // Two triggers with one line each per step: two enters in the first step and two stays in the
  // second make 4. The ball has no probe and adds none. This also empties the journal for the
  // exact match below.
  EXPECT_EQ(only("").size(), 4u);
  fixedSteps(1);
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"Second.OnTriggerStay(Ball)", "First.OnTriggerStay(Ball)"}));
}

TEST_F(ContactEventsTest, ATriggerDestroyingItselfInItsEnterNeitherCrashesNorFiresAgain) {
  GameObject& gate = box(engine(), "Gate", {0, 0, 0}, {4, 1, 4}, true);
  auto& probe = gate.AddComponent<ContactProbe>(journal, "gate");
  // Runs inside the gate's own hook, after the enter has been noted, while the physics step is
  // still delivering events.
  probe.then = [&](std::string_view hook) {
    if (hook == "OnTriggerEnter") engine().Destroy(gate);
  };
  Rigidbody& body = ball(engine(), "Ball", {0, 0, 0});
  body.useGravity = false;
  body.gameObject().AddComponent<ContactProbe>(journal, "ball");
  // A long frame runs many fixed steps before the end of the frame takes the gate away.
  step(1, 0.3f);
  // The exact match also rules out stays from the later steps of the same frame and an exit when
  // the gate is taken away: once marked for destruction, the gate hears nothing more.
  EXPECT_EQ(only("gate."), std::vector<std::string>{"gate.OnTriggerEnter(Ball)"});
  step(1, 0.3f);
  EXPECT_TRUE(only("gate.").empty());
  EXPECT_EQ(engine().Find("Gate"), nullptr);
}

// The level's vehicle switches a checkpoint's collider off in its own enter: the rest of
// that event (the body's side, the trigger's side) must not touch the freed collider.
TEST_F(ContactEventsTest, ABodySwitchingTheTriggerOffInItsEnterNeitherCrashesNorHearsItAgain) {
  GameObject& gate = box(engine(), "Gate", {0, 0, 0}, {4, 1, 4}, true);
  gate.AddComponent<ContactProbe>(journal, "gate");
  Rigidbody& body = ball(engine(), "Ball", {0, 0, 0});
  body.useGravity = false;
  auto& probe = body.gameObject().AddComponent<ContactProbe>(journal, "ball");
  probe.then = [&](std::string_view hook) {
    if (hook == "OnTriggerEnter") gate.GetComponent<BoxCollider>()->setEnabled(false);
  };
  step(1, 0.3f);
  // This drains everything the first frame noted, so the loop below judges the second frame alone,
  // where an exit would be allowed but an enter or stay would not.
  EXPECT_EQ(only("ball.OnTriggerEnter"), std::vector<std::string>{"ball.OnTriggerEnter(Gate)"});
  step(1, 0.3f);
  for (const auto& line : journal.take()) {
    EXPECT_EQ(line.find("OnTriggerEnter"), std::string::npos) << line;
    EXPECT_EQ(line.find("OnTriggerStay"), std::string::npos) << line;
  }
}

// The gate switches itself off in its own enter: the ball hears its enter first, then the exit.
TEST_F(ContactEventsTest, ATriggerSwitchingItselfOffInItsEnterLetsTheOtherSideEnterBeforeItExits) {
  GameObject& gate = box(engine(), "Gate", {0, 0, 0}, {4, 1, 4}, true);
  auto& probe = gate.AddComponent<ContactProbe>(journal, "gate");
  probe.then = [&](std::string_view hook) {
    if (hook == "OnTriggerEnter") gate.GetComponent<BoxCollider>()->setEnabled(false);
  };
  Rigidbody& body = ball(engine(), "Ball", {0, 0, 0});
  body.useGravity = false;
  body.gameObject().AddComponent<ContactProbe>(journal, "ball");
  fixedSteps(1);
  // All four lines belong to one step. Switching the collider off in the middle of the enter must
  // not put the exit ahead of the ball's enter, and the gate still hears its own exit although its
  // collider is already off.
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"gate.OnTriggerEnter(Ball)", "ball.OnTriggerEnter(Gate)",
                                                      "gate.OnTriggerExit(Ball)", "ball.OnTriggerExit(Gate)"}));
  fixedSteps(3);
  EXPECT_TRUE(journal.take().empty());
}

// A fast body's sweep hears only the triggers the layer matrix lets it meet.
TEST_F(ContactEventsTest, AFastBodySweepsPastATriggerOnALayerItIgnores) {
  for (bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "ignored" : "colliding");
    // Each round needs a fresh world: if IgnoreLayerCollision(12, 0) from the first round carried
    // over, the second would hear nothing.
    start();
    GameObject& gate = box(engine(), "Gate", {0, 0, 0}, {4, 4, 0.1f}, true);
    gate.layer = 12;
    gate.AddComponent<ContactProbe>(journal, "gate");
    if (ignored) engine().physics().IgnoreLayerCollision(12, 0);
    Rigidbody& body = ball(engine(), "Ball", {0, 0, -3});
    body.useGravity = false;
    // 20 m/s is 0.4 m a step against a gate only 0.1 m thick, so the step length exceeds the
    // gate's depth.
    body.setVelocity({0, 0, 20});
    fixedSteps(30);
    // Thirty steps of 0.4 m carry the ball 12 m, from -3 to about 9. Without this check, silence
    // in the ignored round could simply mean that the ball never reached the gate.
    ASSERT_GT(body.position().z, 3.0f);
    const auto heard = only("gate.");
    if (ignored)
      EXPECT_TRUE(heard.empty()) << heard.front();
    else
      EXPECT_EQ(std::count(heard.begin(), heard.end(), "gate.OnTriggerEnter(Ball)"), 1);
  }
}

// Only the ball carries a probe, so every line is what the surviving side hears about a trigger
// that goes away.
TEST_F(ContactEventsTest, TheOtherSideHearsAnExitWhenAColliderIsSwitchedOffOrItsObjectGoes) {
  GameObject& a = box(engine(), "A", {0, 0, 0}, {4, 1, 4}, true);
  GameObject& b = box(engine(), "B", {0, 0, 0}, {4, 1, 4}, true);
  Rigidbody& body = ball(engine(), "Ball", {0, 0, 0});
  body.useGravity = false;
  body.gameObject().AddComponent<ContactProbe>(journal, "ball");
  fixedSteps(2);
  journal.take();
  a.GetComponent<BoxCollider>()->setEnabled(false);
  // No step runs between the switch and this check: setEnabled(false) itself delivers the exit.
  // Destroy, further down, has its exit checked after the next frame.
  EXPECT_EQ(journal.take(), std::vector<std::string>{"ball.OnTriggerExit(A)"});
  engine().Destroy(b);
  fixedSteps(1);
  // B is on its way out: no more stays from it, and its exit when it goes.
  EXPECT_EQ(journal.take(), std::vector<std::string>{"ball.OnTriggerExit(B)"});
  fixedSteps(3);
  EXPECT_TRUE(journal.take().empty());
}

TEST_F(ContactEventsTest, CollisionEnterTellsTheOtherObjectOnceAndBothSidesHear) {
  GameObject& ground = box(engine(), "Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground.tag = "Ground";
  ground.AddComponent<ContactProbe>(journal, "ground");
  Rigidbody& body = ball(engine(), "Ball", {0, 1, 0});
  body.gameObject().tag = "Enemy";
  body.gameObject().AddComponent<ContactProbe>(journal, "ball");
  fixedSteps(150);
  // The probe notes the other object's tag here, not its name, hence Enemy and Ground. One line
  // per side over 150 steps means that resting on the ground does not count as entering again.
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"ground.OnCollisionEnter(Enemy)", "ball.OnCollisionEnter(Ground)"}));
  // The ground's top is at -0.5 + 0.5 = 0, so a ball of radius 0.25 rests with its centre at 0.25.
  EXPECT_NEAR(body.position().y, 0.25f, 0.02f);
}

TEST_F(ContactEventsTest, AFrozenBodyStandsStillAndCannotBePushed) {
  Rigidbody& frozen = ball(engine(), "Frozen", {0, 3, 0}, 0.5f);
  frozen.constraints = RigidbodyConstraints::FreezeAll;
  // With radii 0.5 and 0.3 the two touch when the bullet's centre is at x = -0.8. Unhindered, 100
  // steps of 0.4 m would take it from -5 to 35, so a negative x at the end shows that it was
  // turned back.
  Rigidbody& bullet = ball(engine(), "Bullet", {-5, 3, 0}, 0.3f);
  bullet.mass = 50;
  bullet.useGravity = false;
  bullet.setVelocity({20, 0, 0});
  fixedSteps(100);
  // Compared exactly: neither gravity nor a hit from a mass of 50 may shift a frozen body even
  // slightly, or leave it with a stored speed that would show once it is freed.
  EXPECT_EQ(frozen.position().x, 0.0f);
  EXPECT_EQ(frozen.position().y, 3.0f);
  EXPECT_EQ(frozen.speed(), 0.0f);
  EXPECT_LT(bullet.position().x, 0.0f) << "the bullet went through instead of bouncing";
  frozen.constraints = RigidbodyConstraints::None;
  fixedSteps(20);
  EXPECT_LT(frozen.position().y, 2.9f) << "freed, it falls again";
}

TEST_F(ContactEventsTest, NothingMovesWhileTheTimeScaleIsZero) {
  Rigidbody& body = ball(engine(), "Ball", {0, 3, 0});
  fixedSteps(2);
  const Vec3 before = body.gameObject().transform().position();
  engine().time().timeScale = 0;
  step(30, 1.0f / 60);
  EXPECT_EQ(body.gameObject().transform().position(), before);
  // The count is still the 2 from the steps before the pause: half a second of frames at time
  // scale 0 adds no fixed step. The drawn pose above must not creep on by interpolation either.
  EXPECT_EQ(engine().physics().steps(), 2);
}

TEST_F(ContactEventsTest, DrawnPosesLieBetweenTheLastTwoSteps) {
  Rigidbody& body = ball(engine(), "Ball", {0, 0, 0});
  body.useGravity = false;
  body.setVelocity({1, 0, 0});
  step(1, 0.03f);  // one fixed step and half of the next
  // The body itself is at the end of its one step: 1 m/s * 0.02 s = 0.02. The 0.01 s left over is
  // half a step, so the transform is drawn halfway between 0 and 0.02, at 0.01.
  EXPECT_NEAR(body.position().x, 0.02f, 1e-5f);
  EXPECT_NEAR(body.gameObject().transform().position().x, 0.01f, 1e-5f);
}

TEST_F(ContactEventsTest, ANonFiniteBodyGoesBackToItsLastGoodPoseWithALogLine) {
  LogCapture log;
  Rigidbody& body = ball(engine(), "Ball", {1, 2, 3});
  body.useGravity = false;
  // Gives the body a finite pose to return to. With no gravity and no speed it stays at its start,
  // so the comparison below can be exact.
  fixedSteps(2);
  body.AddForce({std::nanf(""), 0, 0});
  fixedSteps(1);
  EXPECT_EQ(body.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(body.speed(), 0.0f);
  EXPECT_TRUE(log.contains("Physics: Ball went non-finite and is back at its last good pose")) << log.lines().size();
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

class ContactRulesTest : public EngineFixture {
 protected:
  Journal journal;
};

// A vehicle parked in a stop trigger goes to sleep there; the trigger still hears it stay.
TEST_F(ContactRulesTest, ASleepingBodyInsideATriggerStillStays) {
  box(engine(), "Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& stop = box(engine(), "Finish", {0, 0.5f, 0}, {4, 2, 4}, true);
  stop.AddComponent<ContactProbe>(journal, "stop");
  Rigidbody& body = ball(engine(), "Ball", {0, 0.25f, 0});
  step(10, 0.02f);
  body.Sleep();
  journal.take();
  step(50, 0.02f);
  // Shows that the stays were heard from a body that slept throughout, not from one the trigger
  // had woken.
  EXPECT_TRUE(body.IsSleeping());
  const auto lines = journal.take();
  // One stay per step for 50 steps; the lines from settling were taken before counting began.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "stop.OnTriggerStay(Ball)"), 50);
}

TEST_F(ContactRulesTest, LayersThatIgnoreEachOtherPassThroughAndOthersDoNot) {
  box(engine(), "Ground", {0, -0.5f, 0}, {20, 1, 20});
  engine().physics().IgnoreLayerCollision(0, 9);
  Rigidbody& ghost = ball(engine(), "Ghost", {-2, 1, 0});
  ghost.gameObject().layer = 9;
  Rigidbody& solid = ball(engine(), "Solid", {2, 1, 0});
  solid.gameObject().layer = 10;
  step(60, 0.02f);
  EXPECT_LT(ghost.position().y, -1.0f);
  EXPECT_NEAR(solid.position().y, 0.25f, 0.02f);
  // Asked in the reverse order of the call above, since ignoring holds both ways. Layer 9 still
  // meets layer 10: only the named pair is switched off.
  EXPECT_FALSE(engine().physics().layersCollide(9, 0));
  EXPECT_TRUE(engine().physics().layersCollide(9, 10));
}

TEST_F(ContactRulesTest, AKinematicBodyFollowsItsTransformAndPushesOthers) {
  GameObject& pusher = box(engine(), "Pusher", {-3, 0, 0}, {1, 1, 1});
  pusher.AddComponent<Rigidbody>().isKinematic = true;
  Rigidbody& ball1 = ball(engine(), "Ball", {0, 0, 0}, 0.5f);
  ball1.useGravity = false;
  for (int i = 0; i < 60; ++i) {
    // 60 moves of 0.05 bring the pusher from -3 to 0. Its front face ends at 0.5, so a ball of
    // radius 0.5 has to be pushed to about 1.0; the check at 0.9 leaves some slack.
    pusher.transform().localPosition += Vec3{0.05f, 0, 0};
    step(1, 0.02f);
  }
  EXPECT_NEAR(pusher.GetComponent<Rigidbody>()->position().x, 0.0f, 1e-4f);
  EXPECT_GT(ball1.position().x, 0.9f);
}

}  // namespace
}  // namespace ct::test

namespace ct::test {
namespace {

TEST_F(ContactRulesTest, ABodyPlacedAtANonFinitePoseStaysAtItsLastGoodOne) {
  LogCapture log;
  Rigidbody& body = ball(engine(), "Ball", {1, 2, 3});
  body.useGravity = false;
  step(2, 0.02f);
  // Here the bad value comes in through the transform rather than through a force, so both the
  // body and the transform must be put back.
  body.gameObject().transform().localPosition = {std::nanf(""), 0, 0};
  step(2, 0.02f);
  EXPECT_EQ(body.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(body.gameObject().transform().position(), (Vec3{1, 2, 3}));
  EXPECT_TRUE(log.contains("Physics: Ball was placed at a non-finite pose and is back at its last good pose"));
}

TEST_F(ContactRulesTest, ALongFrameRunsAtMostAThirdOfASecondOfSteps) {
  ball(engine(), "Ball", {0, 100, 0});
  step(1, 5.0f);
  // 5 s would be 250 steps of 0.02 s. A third of a second holds 16.67 of them, and only whole
  // steps run, so 16.
  EXPECT_EQ(engine().physics().steps(), 16);
}

}  // namespace
}  // namespace ct::test
