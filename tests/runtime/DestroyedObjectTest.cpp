/*
 * Pins down what happens to objects and components around their destruction: additions,
 * reparenting, nested destroys and weak handles. DestroyImmediate marks an object destroyed at
 * once, but its memory is freed only at the end of the frame, so the tests may still use
 * references to it until the next step(). Probes report their hooks to a journal and can run extra
 * code inside a hook, which is how the tests change the hierarchy in the middle of a destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Probe.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using Lines = std::vector<std::string>;

// The counter lives outside the component, so it can still be read after the component has been
// freed.
struct UpdateCounter : Behaviour<UpdateCounter> {
  explicit UpdateCounter(int* updates) : updates(updates) {}
  void Update() override { ++*updates; }
  void LateUpdate() override { ++*updates; }
  void FixedUpdate() override { ++*updates; }
  int* updates;
};

class DestroyedObjects : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().time().fixedDeltaTime = kStep;
  }
  // Searches notes, not the journal, so the test must first move the journal's lines there with
  // take().
  std::size_t count(const std::string& line) { return static_cast<std::size_t>(std::count(notes.begin(), notes.end(), line)); }

  Journal journal;
  Lines notes;
};

TEST_F(DestroyedObjects, AComponentAddedAfterTheObjectIsDestroyedIsDestroyedAtOnceAndNeverRuns) {
  auto& walker = engine().CreateObject("Walker");
  engine().DestroyImmediate(walker);
  int updates = 0;
  LogCapture log;
  auto& late = walker.AddComponent<UpdateCounter>(&updates);
  EXPECT_TRUE(late.destroyed());
  EXPECT_FALSE(late.isActiveAndEnabled());
  EXPECT_FALSE(log.lines(LogLevel::Warning).empty());
  step(3);  // the object and its late component are freed at the end of the first frame
  EXPECT_EQ(updates, 0);
}

TEST_F(DestroyedObjects, AChildMovedInADestroyHookGoesWithItsParentAndNoListKeepsIt) {
  for (bool toLiveParent : {false, true}) {
    SCOPED_TRACE(toLiveParent ? "moved under a live object" : "dropped to the roots");
    start();
    auto& depot = engine().CreateObject("Depot");
    auto& dropPoint = engine().CreateObject("DropPoint");
    auto& parcel = engine().CreateObject("Parcel", &dropPoint);
    auto& hook = dropPoint.AddComponent<Probe>(journal, "drop");
    hook.then = [&](std::string_view h) {
      // Runs while the parent is being destroyed, so the child tries to leave a hierarchy that is
      // already going down. It must be destroyed all the same, and neither the roots nor the
      // depot's children may keep a pointer to it.
      if (h == "OnDestroy") parcel.transform().SetParent(toLiveParent ? &depot.transform() : nullptr);
    };
    step();
    engine().DestroyImmediate(dropPoint);
    step(2);
    EXPECT_EQ(engine().Find("Parcel"), nullptr);
    EXPECT_EQ(engine().roots(), std::vector<GameObject*>{&depot});
    EXPECT_EQ(depot.transform().childCount(), 0u);
    EXPECT_EQ(engine().objectCount(), 1u);
  }
}

TEST_F(DestroyedObjects, ParentingUnderADestroyedObjectIsRefusedLoggedAndLeavesARoot) {
  auto& dropPoint = engine().CreateObject("DropPoint");
  auto& spare = engine().CreateObject("Spare");
  engine().DestroyImmediate(dropPoint);
  LogCapture log;

  auto& created = engine().CreateObject("Walker", &dropPoint);
  auto& moved = engine().CreateObject("Mover");
  moved.transform().SetParent(&dropPoint.transform());
  auto& copy = engine().Instantiate(spare, &dropPoint.transform());

  // One error for each way of naming a parent: at creation, by SetParent and by Instantiate.
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 3u);
  for (GameObject* object : {&created, &moved, &copy}) {
    EXPECT_EQ(object->transform().parent(), nullptr) << object->name;
    EXPECT_TRUE(object->activeInHierarchy()) << object->name;
  }
  step();  // the destroyed parent is freed; the refused children live on as roots
  EXPECT_EQ(engine().Find("Walker"), &created);
  EXPECT_EQ(engine().Find("Mover"), &moved);
  EXPECT_EQ(engine().FindAll("Spare").size(), 2u);
  // Loading an empty scene must clear the refused children as well, which shows that the engine
  // still owns them as ordinary roots.
  engine().scenes().Register("Empty", [](Engine&) {});
  engine().scenes().LoadScene("Empty");
  step();
  EXPECT_EQ(engine().objectCount(), 0u);
}

TEST_F(DestroyedObjects, EachOnDestroyRunsOnceWhenADyingHookDestroysMore) {
  struct Case {
    const char* what;
    bool atShutdown;
  };
  for (const Case& c : {Case{"a child's hook destroys its parent", false}, Case{"one root destroys another at shutdown", true}}) {
    SCOPED_TRACE(c.what);
    start();
    journal.take();
    auto& a = engine().CreateObject("A");
    auto& b = engine().CreateObject("B", c.atShutdown ? nullptr : &a);
    a.AddComponent<Probe>(journal, "a");
    auto& probe = b.AddComponent<Probe>(journal, "b");
    // In the first case b is a child of a, and b's own hook destroys a, which leads back to b. In
    // the second both are roots, and a second probe on a destroys b while stop() is taking
    // everything down.
    auto& other = c.atShutdown ? a.AddComponent<Probe>(journal, "a2") : probe;
    GameObject& target = c.atShutdown ? b : a;
    other.then = [&e = engine(), &target](std::string_view h) {
      if (h == "OnDestroy") e.DestroyImmediate(target);
    };
    step();
    if (c.atShutdown)
      stop();
    else
      engine().DestroyImmediate(b);
    notes = journal.take();
    EXPECT_EQ(count("a.OnDestroy"), 1u);
    EXPECT_EQ(count("b.OnDestroy"), 1u);
    EXPECT_EQ(count("b.OnDisable"), 1u);
    // Only the first case still has a running engine whose objects can be counted.
    if (!c.atShutdown) {
      step();
      EXPECT_EQ(engine().objectCount(), 0u);
    }
  }
}

TEST_F(DestroyedObjects, WeakHandlesReadNullFromTheMomentOfDestruction) {
  auto& walker = engine().CreateObject("Walker");
  auto& child = engine().CreateObject("Child", &walker);
  auto& probe = child.AddComponent<Probe>(journal, "c");
  Weak<GameObject> object(&walker), under(&child);
  Weak<Probe> component(&probe);
  engine().DestroyImmediate(walker);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_EQ(under.get(), nullptr);
  EXPECT_EQ(component.get(), nullptr);
  // The walker's memory is still there because no step has run since it was destroyed.
  EXPECT_EQ(Weak<GameObject>(&walker).get(), nullptr);  // nor does a handle taken afterwards
}

}  // namespace
}  // namespace ct::test
