/*
 * Drives the engine's clocks with frames of known length and checks when fixed steps, coroutine
 * waits and delayed calls run. A step lasts a quarter of a second unless a length is given, and
 * the delayed callbacks note the frame they ran in, so a due time can be checked as a frame
 * number. Frames count from 0, and the clock moves on before delayed calls are looked at: a call
 * due after 0.25 s runs in the very next default frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/GameObject.h"
#include "runtime/Routine.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

struct Host : Behaviour<Host> {
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

// The parameters are taken by value because the coroutine keeps its own copies while it is
// suspended; references to the caller's temporaries would be dead by the time the wait ends.
Routine afterWait(WaitForSeconds wait, std::function<void()> done) {
  co_await wait;
  done();
}
Routine afterRealtimeWait(WaitForSecondsRealtime wait, std::function<void()> done) {
  co_await wait;
  done();
}

class TimedWork : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    makeHost();
  }
  // Must be called again after start(), since both pointers name objects of the engine that was
  // replaced.
  void makeHost() {
    object = &engine().CreateObject("Clock");
    host = &object->AddComponent<Host>();
  }
  // Notes the frame in which the call runs.
  std::function<void()> note(std::string what) {
    // The frame number is read when the call runs, not when the note is made.
    return [this, what] { calls.push_back(what + "@" + std::to_string(engine().time().frameCount)); };
  }
  GameObject* object = nullptr;
  Host* host = nullptr;
  std::vector<std::string> calls;
};

TEST_F(TimedWork, ClocksFollowTheTimeScale) {
  engine().time().fixedDeltaTime = 0.125f;
  step(2);
  engine().time().timeScale = 0.5f;
  step(2);
  // A reference to the engine's live clock, so the checks after the pause read the new values
  // through it.
  const Time& t = engine().time();
  EXPECT_EQ(t.frameCount, 4);
  EXPECT_EQ(t.unscaledTime, 1.0);
  // Two frames of 0.25 s and two at half speed give 0.5 + 0.25 = 0.75, which holds 6 fixed steps
  // of 0.125 s. These fractions are exact in binary, so plain equality works.
  EXPECT_EQ(t.time, 0.75);
  EXPECT_EQ(t.deltaTime, 0.125f);
  EXPECT_EQ(t.unscaledDeltaTime, 0.25f);
  EXPECT_EQ(host->fixedSteps, 6);

  engine().time().timeScale = 0;
  step(4);
  EXPECT_EQ(t.time, 0.75);
  EXPECT_EQ(t.deltaTime, 0.0f);
  EXPECT_EQ(t.unscaledTime, 2.0);
  EXPECT_EQ(host->fixedSteps, 6);
}

// One second of timed work is started at 0; after half a second the clock stops for one
// real second, then runs again.
TEST_F(TimedWork, PauseStopsScaledWaitsButNotRealTimeWaits) {
  struct Case {
    const char* what;
    std::function<void(Host&, std::function<void()>)> begin;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"WaitForSeconds", [](Host& h, auto done) { h.StartCoroutine(afterWait(WaitForSeconds{1.0f}, done)); }, "done@7"},
      {"Invoke", [](Host& h, auto done) { h.Invoke(1.0f, done); }, "done@7"},
      {"WaitForSecondsRealtime",
       [](Host& h, auto done) { h.StartCoroutine(afterRealtimeWait(WaitForSecondsRealtime{1.0f}, done)); }, "done@3"},
  };
  // With scaled time, frames 0 and 1 bring the clock to 0.5, frames 2 to 5 add nothing, and frames
  // 6 and 7 reach 1.0, hence "done@7". Real time reaches 1.0 in frame 3, during the pause.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    makeHost();
    calls.clear();
    c.begin(*host, note("done"));
    step(2);
    engine().time().timeScale = 0;
    step(4);
    engine().time().timeScale = 1;
    step(4);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(TimedWork, DelayedCallsRunInDueOrderAndCallsDueTogetherKeepTheirOrder) {
  host->Invoke(0.75f, note("c"));
  host->Invoke(0.25f, note("a"));
  host->Invoke(0.5f, note("b1"));
  host->Invoke(0.5f, note("b2"));
  host->Invoke(0.0f, note("now"));
  // One frame of a full second makes all five calls due together, so the order must come from
  // their due times and not from the order of the requests.
  step(1, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"now@0", "a@0", "b1@0", "b2@0", "c@0"}));

  calls.clear();
  host->Invoke(0.5f, note("later"));
  host->Invoke(0.25f, note("sooner"));
  step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"sooner@1", "later@2"}));
}

TEST_F(TimedWork, DelayedCallsEndWithTheirOwnerAndWaitWhileItIsOff) {
  // Due at the same time, the killer was asked first, so it runs first and the victim's call must not.
  auto& victim = engine().CreateObject("Victim").AddComponent<Host>();
  const Weak<Host> weakVictim(&victim);
  // The weak handle lets the killer check that its victim still exists. Destruction is immediate
  // here, so it strikes while the victim's call is already due in the same frame.
  host->Invoke(0.25f, [&, weakVictim] {
    calls.push_back("killer");
    if (auto* v = weakVictim.get()) engine().DestroyImmediate(v->gameObject());
  });
  victim.Invoke(0.25f, note("victim"));
  auto& early = engine().CreateObject("Early").AddComponent<Host>();
  early.Invoke(0.5f, note("early"));
  // Destroyed before any frame has run, with its call due only in the second one.
  engine().Destroy(early.gameObject());
  step(4);
  EXPECT_EQ(calls, std::vector<std::string>{"killer"});

  calls.clear();
  host->Invoke(0.25f, note("paused"));
  // The call falls due in frame 4 while the object is off. It is held rather than dropped, and
  // runs in frame 8, the first after the object is on again.
  object->SetActive(false);
  step(4);
  EXPECT_EQ(calls, std::vector<std::string>{});
  object->SetActive(true);
  step();
  EXPECT_EQ(calls, std::vector<std::string>{"paused@8"});

  calls.clear();
  host->Invoke(0.25f, note("stopped"));
  // Stops delayed calls as well as coroutines.
  host->StopAllCoroutines();
  step(2);
  EXPECT_EQ(calls, std::vector<std::string>{});

  // A call that stops its owner's timed work also stops the owner's calls due in the same frame.
  calls.clear();
  auto& other = engine().CreateObject("Other").AddComponent<Host>();
  host->Invoke(0.25f, [&] {
    calls.push_back("stopper");
    host->StopAllCoroutines();
  });
  host->Invoke(0.25f, note("sibling"));
  other.Invoke(0.25f, note("other"));
  step(2);
  // Frames 0 to 10 are over, so these calls fall due in frame 11. Stopping one host's work leaves
  // the other host's call alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"stopper", "other@11"}));
}

TEST_F(TimedWork, ALongFrameRunsABoundedNumberOfFixedSteps) {
  step(1, 0.0f);  // Start
  step(1, 60.0f);
  EXPECT_EQ(host->fixedSteps, 16) << "a third of a second of 0.02 s steps, not three thousand";
  host->fixedSteps = 0;
  // The rest of the long frame is dropped: 0.1 s gives 5 steps of 0.02 s, where a kept backlog
  // would reach the limit of 16 again.
  step(1, 0.1f);
  EXPECT_EQ(host->fixedSteps, 5);
}

}  // namespace
}  // namespace ct::test
