/*
 * Checks when a scene load takes effect, what it destroys and what it keeps. Probes on the objects
 * write their hook calls to one shared journal, and the tests compare it line by line, so the
 * order of teardown, building and updates is part of what is fixed here. A load is only requested
 * by LoadScene or LoadSceneAsync; the change comes at the end of a frame, so a step() must follow
 * before the new scene can be seen. Refused and superseded requests are checked through the log,
 * the returned operation and the name of the active scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Probe.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using Lines = std::vector<std::string>;

// "Menu" (a root with a child, and a keeper that survives loads), "Level" and "Garage".
class Scenes : public EngineFixture {
 protected:
  // The order of registration gives the build indexes: Menu 0, Level 1, Garage 2. The first of the
  // two frames at the end performs the load, the second runs Start and the first updates; taking
  // the journal then lets each test begin with an empty one and a menu that is already updating.
  void SetUp() override {
    EngineFixture::SetUp();
    engine().time().fixedDeltaTime = 0;  // no fixed steps: the journal shows Update and LateUpdate only
    // The mark is put on the child Inner, yet its root Keeper must survive with it; the load test
    // looks for both. The builder sets `menu` each time it runs, so a reload of Menu points it at
    // the new probe.
    engine().scenes().Register("Menu", [this](Engine& e) {
      auto& root = e.CreateObject("MenuRoot");
      menu = &root.AddComponent<Probe>(journal, "menu");
      e.CreateObject("Panel", &root).AddComponent<Probe>(journal, "panel");
      auto& keeper = e.CreateObject("Keeper");
      auto& inner = e.CreateObject("Inner", &keeper);
      inner.AddComponent<Probe>(journal, "keeper");
      e.DontDestroyOnLoad(inner);
    });
    engine().scenes().Register("Level", [this](Engine& e) {
      e.CreateObject("Road").AddComponent<Probe>(journal, "road");
      ++levelBuilds;
    });
    engine().scenes().Register("Garage", [this](Engine& e) {
      e.CreateObject("Lift").AddComponent<Probe>(journal, "lift");
    });
    ASSERT_TRUE(engine().scenes().LoadScene("Menu"));
    step(2);
    journal.take();
  }

  // Runs `action` from the menu's next Update, then finishes that frame.
  void fromMenuUpdate(std::function<void()> action) {
    // The probe hands over the name of each hook it runs. The handler stays installed after the
    // call, so `done` keeps the action from running again in later frames, when locals captured by
    // the test may be gone. It replaces a handler set before, and the menu scene must be live.
    menu->then = [this, action, done = false](std::string_view hook) mutable {
      if (hook == "Update" && !done) {
        done = true;
        action();
      }
    };
    step();
  }

  // Holds lines of the form "name.Hook" from all probes in the order they ran; take() returns them
  // and leaves the journal empty.
  Journal journal;
  // Not owned. It points into the Menu scene and must not be used once another scene has replaced
  // it.
  Probe* menu = nullptr;
  // Counts runs of the first Level builder, which tells a rebuilt scene from a kept one and shows
  // when a replacement builder ran instead.
  int levelBuilds = 0;
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndOnlyMarkedObjectsSurvive) {
  // A weak handle can be asked about the object after the load has destroyed it, which a plain
  // pointer could not.
  const Weak<GameObject> oldRoot(engine().Find("MenuRoot"));
  std::string activeDuringFrame;
  bool menuThereDuringFrame = false;
  fromMenuUpdate([&] {
    ASSERT_TRUE(engine().scenes().LoadScene("Level"));
    activeDuringFrame = engine().scenes().activeSceneName();
    menuThereDuringFrame = engine().Find("MenuRoot/Panel") != nullptr;
  });
  EXPECT_EQ(activeDuringFrame, "Menu");
  EXPECT_TRUE(menuThereDuringFrame);
  // The frame finishes its updates in the old scene before the teardown. Within the MenuRoot tree
  // both OnDisable calls come before the first OnDestroy, and the old scene is gone before
  // road.Awake. The keeper has no teardown lines, and road.Start waits for the next frame.
  EXPECT_EQ(journal.take(), (Lines{"menu.Update", "panel.Update", "keeper.Update", "menu.LateUpdate",
                                   "panel.LateUpdate", "keeper.LateUpdate", "menu.OnDisable", "panel.OnDisable",
                                   "menu.OnDestroy", "panel.OnDestroy", "road.Awake", "road.OnEnable"}));
  EXPECT_EQ(engine().scenes().activeSceneName(), "Level");
  EXPECT_EQ(engine().scenes().activeSceneBuildIndex(), 1);
  EXPECT_EQ(oldRoot.get(), nullptr);
  EXPECT_EQ(engine().Find("Panel"), nullptr);
  ASSERT_NE(engine().Find("Keeper/Inner"), nullptr);
  EXPECT_TRUE(engine().Find("Keeper")->persistent());

  step();
  // The new object's Start runs before any Update of the frame. The keeper updates ahead of the
  // road because it is the older object.
  EXPECT_EQ(journal.take(), (Lines{"road.Start", "keeper.Update", "road.Update", "keeper.LateUpdate", "road.LateUpdate"}));
}

// A component that cleans up what it spawned asks for a destroy while the load is already
// tearing the scene down; the request must not outlive the object it names.
TEST_F(Scenes, DestroyAskedForDuringTheUnloadDoesNotReachIntoTheNextScene) {
  // A second root, made after MenuRoot and so torn down after it: when the menu's OnDestroy asks
  // for its destruction, the marker is still alive. Taking the journal drops its Awake and
  // OnEnable lines.
  auto& marker = engine().CreateObject("Marker");
  marker.AddComponent<Probe>(journal, "marker");
  journal.take();
  menu->then = [&](std::string_view hook) {
    if (hook == "OnDestroy") engine().Destroy(marker);
  };
  ASSERT_TRUE(engine().scenes().LoadScene("Level"));
  // The first frame unloads Menu and builds Level; the two after it would show a destroy request
  // that was carried over and acted on late.
  step(3);
  // The marker is disabled and destroyed once, although both the unload and the request ask for
  // it.
  EXPECT_EQ(journal.take(), (Lines{"marker.Start", "menu.Update", "panel.Update", "keeper.Update", "marker.Update",
                                   "menu.LateUpdate", "panel.LateUpdate", "keeper.LateUpdate", "marker.LateUpdate",
                                   "menu.OnDisable", "panel.OnDisable", "menu.OnDestroy", "panel.OnDestroy",
                                   "marker.OnDisable", "marker.OnDestroy", "road.Awake", "road.OnEnable",
                                   "road.Start", "keeper.Update", "road.Update", "keeper.LateUpdate", "road.LateUpdate",
                                   "keeper.Update", "road.Update", "keeper.LateUpdate", "road.LateUpdate"}));
  EXPECT_NE(engine().Find("Road"), nullptr);
  EXPECT_EQ(engine().FindAll("Marker"), std::vector<GameObject*>{});
}

TEST_F(Scenes, ReloadOfTheActiveSceneBuildsItAfresh) {
  ASSERT_TRUE(engine().scenes().LoadScene("Level"));
  step(2);
  journal.take();
  const Weak<GameObject> firstRoad(engine().Find("Road"));
  ASSERT_TRUE(firstRoad);

  // Naming the active scene is a full reload, not a request to be skipped as already done.
  ASSERT_TRUE(engine().scenes().LoadScene(engine().scenes().activeSceneName()));
  step();
  // The old road is destroyed before the new one wakes, so the two do not exist side by side in a
  // running frame. The keeper goes on without a second Awake.
  EXPECT_EQ(journal.take(), (Lines{"keeper.Update", "road.Update", "keeper.LateUpdate", "road.LateUpdate",
                                   "road.OnDisable", "road.OnDestroy", "road.Awake", "road.OnEnable"}));
  EXPECT_EQ(levelBuilds, 2);
  EXPECT_EQ(firstRoad.get(), nullptr);
  EXPECT_NE(engine().Find("Road"), nullptr);
  EXPECT_EQ(engine().FindAll("Road").size(), 1u);
  EXPECT_EQ(engine().scenes().activeSceneName(), "Level");
}

TEST_F(Scenes, BackgroundLoadIsDoneAtTheEndOfTheNextFrame) {
  std::shared_ptr<AsyncOperation> operation;
  // Asked for in the middle of a frame, the load does not happen at the end of that same frame,
  // unlike LoadScene. Until the next frame ends, progress stands at 0.9 and the old scene stays
  // whole.
  fromMenuUpdate([&] { operation = engine().scenes().LoadSceneAsync("Garage"); });
  ASSERT_NE(operation, nullptr);
  EXPECT_FALSE(operation->isDone);
  EXPECT_FLOAT_EQ(operation->progress, 0.9f);
  EXPECT_EQ(engine().scenes().activeSceneName(), "Menu");
  EXPECT_NE(engine().Find("MenuRoot"), nullptr);

  step();
  EXPECT_TRUE(operation->isDone);
  EXPECT_FLOAT_EQ(operation->progress, 1.0f);
  EXPECT_EQ(engine().scenes().activeSceneName(), "Garage");
  EXPECT_EQ(engine().Find("MenuRoot"), nullptr);
  EXPECT_NE(engine().Find("Lift"), nullptr);
}

TEST_F(Scenes, LoadByBuildIndexFollowsTheOrderOfRegistration) {
  EXPECT_EQ(engine().scenes().names(), (std::vector<std::string>{"Menu", "Level", "Garage"}));
  // Registering a name again replaces its builder and keeps its place.
  engine().scenes().Register("Level", [this](Engine& e) { e.CreateObject("Bridge").AddComponent<Probe>(journal, "b"); });
  // Index 1 still means Level after the second Register. The count of 0 below shows that the
  // replaced builder did not run.
  ASSERT_TRUE(engine().scenes().LoadScene(1));
  step();
  EXPECT_EQ(engine().scenes().activeSceneName(), "Level");
  EXPECT_NE(engine().Find("Bridge"), nullptr);
  EXPECT_EQ(levelBuilds, 0);

  ASSERT_TRUE(engine().scenes().LoadScene(2));
  step();
  EXPECT_EQ(engine().scenes().activeSceneName(), "Garage");
  EXPECT_EQ(engine().scenes().activeSceneBuildIndex(), 2);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithALogLineAndLeaveTheSceneAsItWas) {
  struct Case {
    const char* what;
    // For the background request the returned operation is read without a null check: an unknown
    // scene still gives an operation, marked as cancelled. Index 3 is the first one past the three
    // registered scenes, and names must match in case.
    std::function<bool(SceneManager&)> request;  // true when the request was taken
    const char* line;
  };
  const std::vector<Case> cases{
      {"by name", [](SceneManager& s) { return s.LoadScene("Nowhere"); },
       "Scene 'Nowhere' is not registered and cannot be loaded"},
      {"case differs", [](SceneManager& s) { return s.LoadScene("menu"); },
       "Scene 'menu' is not registered and cannot be loaded"},
      {"empty name", [](SceneManager& s) { return s.LoadScene(""); }, "Scene '' is not registered and cannot be loaded"},
      {"index past the end", [](SceneManager& s) { return s.LoadScene(3); }, "No scene at build index 3"},
      {"negative index", [](SceneManager& s) { return s.LoadScene(-1); }, "No scene at build index -1"},
      {"in the background", [](SceneManager& s) { return !s.LoadSceneAsync("Nowhere")->cancelled; },
       "Scene 'Nowhere' is not registered and cannot be loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so the comparison with a one-line list also proves that the
    // refusal was logged exactly once.
    LogCapture log;
    EXPECT_FALSE(c.request(engine().scenes()));
    EXPECT_EQ(log.lines(LogLevel::Error), Lines{c.line});
    // Two frames, because a background load that was wrongly accepted might not show after one.
    step(2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Menu");
    EXPECT_NE(engine().Find("MenuRoot"), nullptr);
  }
  journal.take();

  // A refused request does not cancel the load asked for before it.
  ASSERT_TRUE(engine().scenes().LoadScene("Level"));
  EXPECT_FALSE(engine().scenes().LoadScene("Nowhere"));
  step();
  EXPECT_EQ(engine().scenes().activeSceneName(), "Level");
}

TEST_F(Scenes, EveryBackgroundLoadCompletesAndTheLastRequestWins) {
  struct Case {
    const char* what;
    std::function<void(SceneManager&)> supersede;
    const char* winner;
  };
  const std::vector<Case> cases{
      {"a load at once", [](SceneManager& s) { s.LoadScene("Level"); }, "Level"},
      {"another background load", [](SceneManager& s) { s.LoadSceneAsync("Level"); }, "Level"},
      {"an unknown scene", [](SceneManager& s) { s.LoadSceneAsync("Nowhere"); }, "Garage"},
  };
  // Each case starts from Menu again. A later valid request cancels the waiting Garage load, while
  // an unknown scene leaves it in place, so there Garage still wins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine().scenes().LoadScene("Menu");
    step();
    std::shared_ptr<AsyncOperation> first = engine().scenes().LoadSceneAsync("Garage");
    c.supersede(engine().scenes());
    step(3);
    // Done is set for the superseded operation too, so code that waits for isDone comes to an end;
    // `cancelled` tells it whether its scene was really loaded.
    EXPECT_TRUE(first->isDone);
    // The winner is made a std::string so that the text is compared and not the address of two
    // literals.
    EXPECT_EQ(first->cancelled, std::string(c.winner) != "Garage");
    EXPECT_EQ(engine().scenes().activeSceneName(), c.winner);
  }
}

TEST_F(Scenes, ABackgroundLoadOfAnUnknownSceneIsDoneAtOnceAsCancelled) {
  LogCapture log;
  // No frame is stepped here: the operation must already be in its final state when the call
  // returns.
  auto operation = engine().scenes().LoadSceneAsync("Nowhere");
  EXPECT_TRUE(operation->isDone);
  EXPECT_TRUE(operation->cancelled);
}

TEST_F(Scenes, ABuilderThatRegistersMoreScenesRunsToItsEnd) {
  std::string built;
  // Small enough to be held inside the stored function itself, not beside it.
  engine().scenes().Register("Depot", [this, &built](Engine& e) {
    // Registering 64 scenes can make the manager's storage grow while this builder is still
    // running. If the running function were moved or freed by that, `this` and the reference to
    // `built` would be read from dead memory in the next two lines.
    for (int i = 0; i < 64; ++i) e.scenes().Register("Bay" + std::to_string(i), [](Engine&) {});
    built = std::string(64, 'd');  // the builder's own captures, read after the registrations
    e.CreateObject("Forklift").AddComponent<Probe>(journal, "forklift");
  });
  engine().scenes().LoadScene("Depot");
  step();
  EXPECT_EQ(built, std::string(64, 'd'));
  EXPECT_NE(engine().Find("Forklift"), nullptr);
  EXPECT_TRUE(engine().scenes().Has("Bay63"));
}

}  // namespace
}  // namespace ct::test
