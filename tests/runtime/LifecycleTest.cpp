/*
 * Pins the order in which the engine calls component hooks, from waking to destruction. Probes
 * write "label.Hook" lines into one journal shared by the whole test, and the tests alternate an
 * action or some frames with take(), which returns the lines since the last take and empties the
 * journal. A forgotten take() therefore shows up as extra lines in the next comparison. Where a
 * test must act from inside a hook, it sets a probe's callback, which runs just after that hook's
 * line is noted.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Probe.h"
#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using Lines = std::vector<std::string>;

// The hooks one frame gives to started components, in the engine's frame order.
Lines frame(std::initializer_list<const char*> labels, bool starting = false) {
  // The hook loop is the outer one, because the engine finishes one hook for all components before
  // the next: frame({"p", "c"}) gives p.FixedUpdate, c.FixedUpdate, p.Update, c.Update,
  // p.LateUpdate, c.LateUpdate.
  Lines out;
  for (const char* hook : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
    if (!starting && std::string(hook) == "Start") continue;
    for (const char* label : labels) out.push_back(std::string(label) + "." + hook);
  }
  return out;
}

class Lifecycle : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().time().fixedDeltaTime = kStep;  // one fixed step per frame
  }
  Journal journal;
};

TEST_F(Lifecycle, SceneBuildWakesEveryComponentInCreationOrderThenStartsBeforeTheFirstUpdate) {
  engine().scenes().Register("Yard", [this](Engine& e) {
    auto& a = e.CreateObject("A");
    a.AddComponent<Probe>(journal, "a1");
    a.AddComponent<Probe>(journal, "a2");
    auto& b = e.CreateObject("B");
    e.CreateObject("C", &b).AddComponent<Probe>(journal, "c");
    journal.note("built");
  });
  // Loading is only requested here; the builder runs inside the next step, so the journal is still
  // empty afterwards.
  ASSERT_TRUE(engine().scenes().LoadScene("Yard"));
  EXPECT_EQ(journal.take(), Lines{});

  step();
  // "built" comes first because components added by the builder wake only after it returns. Each
  // then gets Awake and OnEnable together before the next one wakes, and Start has to wait for the
  // following frame.
  EXPECT_EQ(journal.take(), (Lines{"built", "a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "c.Awake",
                                   "c.OnEnable"}));
  step();
  EXPECT_EQ(journal.take(), frame({"a1", "a2", "c"}, true));
  step();
  EXPECT_EQ(journal.take(), frame({"a1", "a2", "c"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStartAndNoPerFrameCallsUntilEnabled) {
  auto& object = engine().CreateObject("O");
  Probe* probe = nullptr;
  {
    // The batch holds back waking until its scope ends, so the probe is already disabled by then
    // and gets Awake without OnEnable. Without the batch, AddComponent would wake the probe at
    // once and OnEnable would be noted as well.
    Engine::Batch batch(engine());
    probe = &object.AddComponent<Probe>(journal, "p");
    probe->setEnabled(false);
  }
  EXPECT_EQ(journal.take(), Lines{"p.Awake"});
  step(3);
  EXPECT_EQ(journal.take(), Lines{});

  probe->setEnabled(true);
  EXPECT_EQ(journal.take(), Lines{"p.OnEnable"});
  step();
  EXPECT_EQ(journal.take(), frame({"p"}, true));

  probe->setEnabled(false);
  EXPECT_EQ(journal.take(), Lines{"p.OnDisable"});
  EXPECT_FALSE(probe->isActiveAndEnabled());
  step(2);
  EXPECT_EQ(journal.take(), Lines{});
  probe->setEnabled(true);
  step();
  // Enabling again repeats OnEnable but not Start, which a component gets once.
  EXPECT_EQ(journal.take(), (Lines{"p.OnEnable", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, SetActiveOnAParentReachesTheWholeTreeAndAnInactiveObjectWakesWhenFirstActivated) {
  auto& parent = engine().CreateObject("P");
  auto& child = engine().CreateObject("C", &parent);
  auto& sleeper = engine().CreateObject("G", &child);
  // Switched off before its probe is added, so that AddComponent finds an inactive object and
  // leaves g unwoken.
  sleeper.SetActive(false);
  parent.AddComponent<Probe>(journal, "p");
  child.AddComponent<Probe>(journal, "c");
  sleeper.AddComponent<Probe>(journal, "g");
  EXPECT_EQ(journal.take(), (Lines{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  step();
  EXPECT_EQ(journal.take(), frame({"p", "c"}, true));

  parent.SetActive(false);
  EXPECT_EQ(journal.take(), (Lines{"p.OnDisable", "c.OnDisable"}));
  // The child keeps its own flag; only the state derived from its parents changes, and that is
  // enough for Find to skip it.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(engine().Find("C"), nullptr);
  step(2);
  EXPECT_EQ(journal.take(), Lines{});

  // The sleeper's own flag is still off: switching its parents back on does not wake it.
  parent.SetActive(true);
  EXPECT_EQ(journal.take(), (Lines{"p.OnEnable", "c.OnEnable"}));
  step();
  EXPECT_EQ(journal.take(), frame({"p", "c"}));

  sleeper.SetActive(true);
  EXPECT_EQ(journal.take(), (Lines{"g.Awake", "g.OnEnable"}));
  step();
  // Having just woken, g still owes its Start, which comes ahead of every FixedUpdate; p and c had
  // theirs earlier.
  EXPECT_EQ(journal.take(), (Lines{"g.Start", "p.FixedUpdate", "c.FixedUpdate", "g.FixedUpdate", "p.Update",
                                   "c.Update", "g.Update", "p.LateUpdate", "c.LateUpdate", "g.LateUpdate"}));
}

TEST_F(Lifecycle, AnObjectThatNeverWokeIsDestroyedWithoutHooks) {
  auto& object = engine().CreateObject("Never");
  object.SetActive(false);
  object.AddComponent<Probe>(journal, "n");
  engine().Destroy(object);
  step();
  EXPECT_EQ(journal.take(), Lines{});
  EXPECT_EQ(engine().FindAll("Never"), std::vector<GameObject*>{});
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& target = engine().CreateObject("X");
  auto& probe = target.AddComponent<Probe>(journal, "x");
  engine().CreateObject("Y", &target).AddComponent<Probe>(journal, "y");
  auto& killer = engine().CreateObject("K").AddComponent<Probe>(journal, "k");
  const Weak<GameObject> weakObject(&target);
  const Weak<Probe> weakProbe(&probe);
  const std::size_t before = engine().objectCount();
  bool foundAfterDestroy = false;
  step();
  journal.take();
  killer.then = [&](std::string_view hook) {
    if (hook != "Update") return;
    engine().Destroy(target);
    engine().Destroy(target);  // a second request changes nothing
    foundAfterDestroy = engine().Find("X/Y") != nullptr && engine().Find("X") == &target;
  };
  step();
  EXPECT_TRUE(foundAfterDestroy);
  // x and y still get LateUpdate after the request made in Update. The whole tree then gets
  // OnDisable before any OnDestroy, parent before child in both rounds.
  EXPECT_EQ(journal.take(), (Lines{"x.FixedUpdate", "y.FixedUpdate", "k.FixedUpdate", "x.Update", "y.Update",
                                   "k.Update", "x.LateUpdate", "y.LateUpdate", "k.LateUpdate", "x.OnDisable",
                                   "y.OnDisable", "x.OnDestroy", "y.OnDestroy"}));
  EXPECT_EQ(weakObject.get(), nullptr);
  EXPECT_EQ(weakProbe.get(), nullptr);
  EXPECT_EQ(engine().Find("X"), nullptr);
  EXPECT_EQ(engine().objectCount(), before - 2);
  // The target is gone by now, so the callback must not run again and use its reference.
  killer.then = nullptr;
  step();
  EXPECT_EQ(journal.take(), frame({"k"}));
}

// A hook of a dying object adds a component to it (a clean-up that attaches a marker, say):
// the newcomer is never woken, dies with the object, and the hooks of the others still run.
TEST_F(Lifecycle, ComponentAddedToADyingObjectFromItsOwnHooksDiesUnwoken) {
  for (const char* hook : {"OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    auto& object = engine().CreateObject("Dying");
    auto& first = object.AddComponent<Probe>(journal, "first");
    object.AddComponent<Probe>(journal, "second");
    first.then = [&, hook, added = false](std::string_view now) mutable {
      if (now != hook || added) return;
      added = true;
      object.AddComponent<Probe>(journal, "newcomer");
    };
    journal.take();
    engine().DestroyImmediate(object);
    EXPECT_EQ(journal.take(), (Lines{"first.OnDisable", "second.OnDisable", "first.OnDestroy", "second.OnDestroy"}));
    // The object is read after DestroyImmediate but before the next step, and its list still holds
    // the newcomer as the third entry.
    EXPECT_EQ(object.components().size(), 3u);
    EXPECT_TRUE(object.components().back()->destroyed());
    step();
    EXPECT_EQ(journal.take(), Lines{});
    EXPECT_EQ(engine().FindAll("Dying"), std::vector<GameObject*>{});
  }
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  auto& spawner = engine().CreateObject("S");
  auto& probe = spawner.AddComponent<Probe>(journal, "s");
  journal.take();
  probe.then = [&](std::string_view hook) {
    // The size check lets only the first Update add a component; otherwise every frame would add
    // one more.
    if (hook == "Update" && spawner.components().size() == 1) spawner.AddComponent<Probe>(journal, "late");
  };
  step();
  // The newcomer wakes inside AddComponent, between s.Update and s.LateUpdate, yet gets no
  // LateUpdate in this frame because it has not started.
  EXPECT_EQ(journal.take(), (Lines{"s.Start", "s.FixedUpdate", "s.Update", "late.Awake", "late.OnEnable",
                                   "s.LateUpdate"}));
  step();
  EXPECT_EQ(journal.take(), (Lines{"late.Start", "s.FixedUpdate", "late.FixedUpdate", "s.Update", "late.Update",
                                   "s.LateUpdate", "late.LateUpdate"}));
}

// A copy made while a scene wakes is awake when Instantiate returns, and the component
// that made it finishes its Awake before its OnEnable.
TEST_F(Lifecycle, InstantiateFromAwakeDuringASceneBuildKeepsTheOrder) {
  GameObject* copy = nullptr;
  engine().scenes().Register("Spawn", [&](Engine& e) {
    auto& original = e.CreateObject("Template");
    original.AddComponent<Probe>(journal, "t");
    auto& spawner = e.CreateObject("Spawner").AddComponent<Probe>(journal, "sp");
    spawner.then = [&](std::string_view hook) {
      if (hook == "Awake") {
        copy = &e.Instantiate(original);
        journal.note(copy->GetComponent<Probe>()->isActiveAndEnabled() ? "copy awake" : "copy asleep");
      }
      if (hook == "OnEnable") journal.note(copy ? "copy known" : "copy missing");
    };
    e.CreateObject("After").AddComponent<Probe>(journal, "after");
  });
  engine().scenes().LoadScene("Spawn");
  step();
  // The second t.Awake and t.OnEnable belong to the copy, which carries the label of its template.
  // They fall between sp.Awake and sp.OnEnable.
  EXPECT_EQ(journal.take(), (Lines{"t.Awake", "t.OnEnable", "sp.Awake", "t.Awake", "t.OnEnable", "copy awake",
                                   "sp.OnEnable", "copy known", "after.Awake", "after.OnEnable"}));
  // Start follows the order of waking; the per-frame lists follow the order of creation.
  step();
  // The copy woke during sp's Awake, so it starts second, ahead of sp; created last, it comes last
  // in every per-frame round.
  Lines expected{"t.Start", "t.Start", "sp.Start", "after.Start"};
  for (auto& line : frame({"t", "sp", "after", "t"})) expected.push_back(line);
  EXPECT_EQ(journal.take(), expected);
}

}  // namespace
}  // namespace ct::test
