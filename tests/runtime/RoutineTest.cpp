/*
 * Checks coroutines that belong to a component: when they resume, and when their frames are freed.
 * StartCoroutine runs a routine to its first wait at once; later resumptions happen during step().
 * The routines write into a list of notes and set a flag through FrameGuard, so a test can tell a
 * routine that resumed from one dropped while waiting. A routine ends by returning, by throwing,
 * or by being dropped when its owner is stopped or destroyed or the engine shuts down, and its
 * frame must be freed in each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/Routine.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

struct RoutineHost : Behaviour<RoutineHost> {};

// Set when the routine's frame is freed, whether it ran to the end or was dropped.
struct FrameGuard {
  // Must point to something that outlives the routine's frame, which for a dropped routine may be
  // freed as late as the engine's shutdown.
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

// Notes the frame count at every resumption: "start", then one line per wait passed.
Routine errand(Engine& engine, std::vector<std::string>* notes, bool* freed) {
  FrameGuard guard{freed};
  auto at = [&engine](const char* what) { return std::string(what) + "@" + std::to_string(engine.time().frameCount); };
  notes->push_back(at("start"));
  co_await NextFrame{};
  notes->push_back(at("next frame"));
  co_await WaitForSeconds{1.0f};
  notes->push_back(at("one second"));
  co_await WaitUntil{[&engine] { return engine.time().time >= 2.0; }};
  notes->push_back(at("two seconds"));
}

Routine waitThenNote(float seconds, std::vector<std::string>* notes, bool* freed) {
  FrameGuard guard{freed};
  co_await WaitForSeconds{seconds};
  notes->push_back("resumed");
}

Routine stopEverythingThenWait(Component* owner, std::vector<std::string>* notes, bool* freed) {
  FrameGuard guard{freed};
  co_await NextFrame{};
  notes->push_back("stopping");
  // Stops the very routine that is running. Its frame cannot be freed under it, so it runs on to
  // its next wait and is dropped there: "after stop" is noted, "still running" is not.
  owner->StopAllCoroutines();
  notes->push_back("after stop");
  co_await NextFrame{};
  notes->push_back("still running");
}

// The check holds a share of `token`; the routine's frame must let go of it exactly once.
Routine waitOnACheckHolding(std::shared_ptr<int> token, std::vector<std::string>* notes) {
  // The lambda holds its own copy of the shared pointer besides the parameter's, so the count
  // returns to the test's single share only when the frame has let go of them all.
  const auto given = [token] { return *token > 0; };
  co_await WaitUntil{given};
  notes->push_back("resumed");
}

// The wait's own check stops the owner's timed work, as a "give up when the level ends" check might.
Routine waitForAStoppingCheck(Component* owner, bool keepWaiting, std::vector<std::string>* notes, bool* freed) {
  FrameGuard guard{freed};
  const std::string label = keepWaiting ? "still waiting" : "done";
  // The label is a string captured by value, so the line after the stop reads memory owned by the
  // check, which must therefore stay alive until the call returns.
  const auto check = [owner, keepWaiting, label, notes] {
    owner->StopAllCoroutines();
    notes->push_back("checked " + label);  // the check's own captures, read after the stop
    return !keepWaiting;
  };
  co_await WaitUntil{check};
  notes->push_back("resumed");
}

Routine failAfterAFrame() {
  co_await NextFrame{};
  throw std::runtime_error("flat tyre");
}

Routine noteEachFrame(Engine& engine, std::vector<std::string>* notes) {
  for (int i = 0; i < 2; ++i) {
    notes->push_back("resumed@" + std::to_string(engine.time().frameCount));
    co_await NextFrame{};
  }
}

// Starts a routine from the hook it is given, once.
struct Starter : Behaviour<Starter> {
  std::string hook;
  std::function<void(Component&)> begin;
  void Start() override { at("Start"); }
  void FixedUpdate() override { at("FixedUpdate"); }
  void Update() override { at("Update"); }
  void LateUpdate() override { at("LateUpdate"); }
  void at(const std::string& here) {
    // The exchange empties the callback before the call, so later frames do nothing, while the
    // function being called lives on as a temporary until it returns.
    if (here == hook && begin) std::exchange(begin, nullptr)(*this);
  }
};

// Its destructor runs when the routine's frame is freed, and starts another routine then.
struct StartOnCleanup {
  Component* owner;
  std::vector<std::string>* notes;
  bool* spareFreed;
  // Runs while the engine is in the middle of freeing a routine, so the new one is started on a
  // list that is just being changed.
  ~StartOnCleanup() {
    owner->StartCoroutine(waitThenNote(0.25f, notes, spareFreed));
    notes->push_back("cleaned up");
  }
};

Routine cleanUpByStarting(Component* owner, std::vector<std::string>* notes, bool* spareFreed) {
  StartOnCleanup cleanup{owner, notes, spareFreed};
  // Far longer than the tests step, so that only a stop, a destruction or a shutdown ends this
  // wait.
  co_await WaitForSeconds{100.0f};
}

class Routines : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    object = &engine().CreateObject("Courier");
    host = &object->AddComponent<RoutineHost>();
  }
  GameObject* object = nullptr;
  RoutineHost* host = nullptr;
  std::vector<std::string> notes;
  // A fixture member, so that routines freed as late as stop() can still write to it; its value is
  // not checked.
  bool spareFreed = false;
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenResumeOnTheFrameEachWaitEnds) {
  bool freed = false;
  host->StartCoroutine(errand(engine(), &notes, &freed));
  EXPECT_EQ(notes, std::vector<std::string>{"start@0"});
  // Frame n ends at time (n + 1) * 0.25. The one-second wait begins at 0.25 and is over at 1.25,
  // in frame 4; the time reaches 2.0 in frame 7.
  step(12);  // 3 seconds in quarter-second frames
  // NextFrame ends in frame 0; one second later is the end of frame 4; two seconds, frame 7.
  EXPECT_EQ(notes, (std::vector<std::string>{"start@0", "next frame@0", "one second@4", "two seconds@7"}));
  EXPECT_TRUE(freed);
}

TEST_F(Routines, RoutineOfADestroyedOwnerNeverResumesAndItsFrameIsFreed) {
  bool freed = false;
  host->StartCoroutine(waitThenNote(0.5f, &notes, &freed));
  // Destruction waits for the end of the frame, so the routine is still held after this call.
  engine().Destroy(*object);
  EXPECT_FALSE(freed);
  step();
  EXPECT_TRUE(freed);
  step(8);
  EXPECT_EQ(notes, std::vector<std::string>{});
}

TEST_F(Routines, RoutineWaitsWhileItsOwnerIsNotActiveAndEnabled) {
  struct Case {
    const char* what;
    std::function<void(bool)> setOn;
  };
  auto& parent = engine().CreateObject("Van");
  object->transform().SetParent(&parent.transform());
  const std::vector<Case> cases{
      {"object off", [&](bool on) { object->SetActive(on); }},
      {"parent off", [&](bool on) { parent.SetActive(on); }},
      {"component off", [&](bool on) { host->setEnabled(on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    notes.clear();
    bool freed = false;
    host->StartCoroutine(waitThenNote(0.5f, &notes, &freed));
    c.setOn(false);
    // Eight frames are 2 seconds against a wait of 0.5. The wait's clock runs on while the owner
    // is off and only the resumption is held back, so a single frame after switching on is enough.
    step(8);  // the wait ran out long ago
    EXPECT_EQ(notes, std::vector<std::string>{});
    EXPECT_FALSE(freed);
    c.setOn(true);
    step();
    EXPECT_EQ(notes, std::vector<std::string>{"resumed"});
    EXPECT_TRUE(freed);
  }
}

TEST_F(Routines, StopAllCoroutinesFromInsideARoutineEndsItAndItsSiblings) {
  bool stopperFreed = false, siblingFreed = false, otherFreed = false;
  auto& other = engine().CreateObject("Other").AddComponent<RoutineHost>();
  host->StartCoroutine(stopEverythingThenWait(host, &notes, &stopperFreed));
  host->StartCoroutine(waitThenNote(0.5f, &notes, &siblingFreed));
  other.StartCoroutine(waitThenNote(0.5f, &notes, &otherFreed));
  step();
  EXPECT_EQ(notes, (std::vector<std::string>{"stopping", "after stop"}));
  EXPECT_TRUE(stopperFreed);
  EXPECT_TRUE(siblingFreed);
  EXPECT_FALSE(otherFreed);
  step(2);
  EXPECT_EQ(notes, (std::vector<std::string>{"stopping", "after stop", "resumed"}));
  EXPECT_TRUE(otherFreed);
}

TEST_F(Routines, AWaitOnACheckReleasesWhatTheCheckHoldsOnceWhetherItResumesOrIsDropped) {
  for (bool resumes : {true, false}) {
    SCOPED_TRACE(resumes ? "resumes" : "dropped with its owner");
    notes.clear();
    auto& owner = engine().CreateObject("Waiter").AddComponent<RoutineHost>();
    auto token = std::make_shared<int>(0);
    owner.StartCoroutine(waitOnACheckHolding(token, &notes));
    step();
    EXPECT_GT(token.use_count(), 1);
    if (resumes)
      *token = 1;
    else
      engine().Destroy(owner.gameObject());
    step(2);
    EXPECT_EQ(notes, resumes ? std::vector<std::string>{"resumed"} : std::vector<std::string>{});
    // Only the test's own share is left. A higher count would mean that a copy of the check was
    // never released.
    EXPECT_EQ(token.use_count(), 1);
  }
}

TEST_F(Routines, AWaitWhoseCheckStopsItsOwnersRoutinesEndsWithoutResuming) {
  for (bool keepWaiting : {false, true}) {
    SCOPED_TRACE(keepWaiting ? "check says wait on" : "check says done");
    notes.clear();
    bool freed = false;
    host->StartCoroutine(waitForAStoppingCheck(host, keepWaiting, &notes, &freed));
    step(3);
    // One line after three frames: the check is not called again, and even an answer of "done"
    // does not resume a routine that has been stopped.
    EXPECT_EQ(notes, std::vector<std::string>{std::string("checked ") + (keepWaiting ? "still waiting" : "done")});
    EXPECT_TRUE(freed);
  }
}

TEST_F(Routines, RoutinesStillWaitingAtShutdownAreFreed) {
  bool freed = false, persistentFreed = false;
  host->StartCoroutine(waitThenNote(10.0f, &notes, &freed));
  auto& keeper = engine().CreateObject("Keeper");
  engine().DontDestroyOnLoad(keeper);
  keeper.AddComponent<RoutineHost>().StartCoroutine(waitThenNote(10.0f, &notes, &persistentFreed));
  step();
  stop();
  EXPECT_TRUE(freed);
  EXPECT_TRUE(persistentFreed);
  EXPECT_EQ(notes, std::vector<std::string>{});
}

TEST_F(Routines, AFailingRoutineIsLoggedAndDropped) {
  LogCapture log;
  host->StartCoroutine(failAfterAFrame());
  step(3);
  EXPECT_EQ(log.lines(LogLevel::Error), std::vector<std::string>{"A routine of Courier failed: flat tyre"});
}

TEST_F(Routines, ANextFrameWaitNeverEndsInTheFrameItBegan) {
  engine().time().fixedDeltaTime = kStep;
  for (const char* hook : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
    SCOPED_TRACE(hook);
    notes.clear();
    auto& starter = engine().CreateObject(std::string("From") + hook).AddComponent<Starter>();
    starter.hook = hook;
    starter.begin = [this](Component& c) { c.StartCoroutine(noteEachFrame(engine(), &notes)); };
    // The number of the frame about to run. The routine notes it at once from inside the hook, and
    // its wait must last into the following frame: if this is 4, the notes read 4 and 5.
    const int first = engine().time().frameCount;
    step(4);
    EXPECT_EQ(notes, (std::vector<std::string>{"resumed@" + std::to_string(first), "resumed@" + std::to_string(first + 1)}));
  }
}

TEST_F(Routines, ARoutineWhoseCleanupStartsAnotherLeavesTheListWhole) {
  struct Case {
    const char* what;
    std::function<void(RoutineHost&)> end;
  };
  const std::vector<Case> cases{
      {"stopped", [](RoutineHost& h) { h.StopAllCoroutines(); }},
      {"owner destroyed", [this](RoutineHost& h) { engine().Destroy(h.gameObject()); }},
      {"shutdown", [this](RoutineHost&) { stop(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    notes.clear();
    auto& owner = engine().CreateObject("Cleaner").AddComponent<RoutineHost>();
    // Eight of them, so that freeing the routines keeps adding new ones to the list while it is
    // being cleared.
    for (int i = 0; i < 8; ++i) owner.StartCoroutine(cleanUpByStarting(&owner, &notes, &spareFreed));
    owner.StartCoroutine(waitThenNote(0.5f, &notes, &spareFreed));
    step();
    c.end(owner);
    if (std::string(c.what) != "shutdown") step(3);
    // Only the clean-ups are counted, since whether the routines they start get to resume depends
    // on how the owner ended.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "cleaned up"), 8);
  }
}

TEST_F(Routines, ACheckThatThrowsEndsItsRoutineWithALogLineAndTheFrameGoesOn) {
  LogCapture log;
  bool freed = false, otherFreed = false;
  const auto broken = []() -> bool { throw std::runtime_error("no signal"); };
  // The lambda captures nothing and takes what it needs as parameters, which are copied into the
  // routine's frame. Captures would stay in the lambda object, which is gone at the end of this
  // statement while the routine still waits.
  host->StartCoroutine([](WaitUntil wait, bool* f) -> Routine {
    FrameGuard guard{f};
    co_await wait;
  }(WaitUntil{broken}, &freed));
  // Due in the same two frames as the failing check, to show that the exception does not keep
  // other routines from resuming.
  host->StartCoroutine(waitThenNote(0.25f, &notes, &otherFreed));
  ASSERT_NO_THROW(step(2));
  EXPECT_TRUE(freed);
  EXPECT_EQ(notes, std::vector<std::string>{"resumed"});
  EXPECT_EQ(log.lines(LogLevel::Error), std::vector<std::string>{"A routine of Courier failed: no signal"});
  // The bookkeeping is balanced: a routine stopping itself later is still freed when it suspends.
  bool stopperFreed = false;
  host->StartCoroutine(stopEverythingThenWait(host, &notes, &stopperFreed));
  step();
  EXPECT_TRUE(stopperFreed);
}

}  // namespace
}  // namespace ct::test
