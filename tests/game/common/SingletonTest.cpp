/*
 * Checks how the two singleton bases find, create, keep and drop their one instance while scenes
 * are loaded and objects destroyed. Scenes are registered as small builder functions, and each
 * load is followed by a step so that creation and removal have happened before anything is
 * counted. The plain kind may live and die with its scene, while the persistent kind survives
 * loads and removes later copies.
 */
#include <gtest/gtest.h>

#include "game/common/ComponentSingleton.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class Popup : public ComponentSingleton<Popup> {};

class Mediator : public PersistentComponentSingleton<Mediator> {
 public:
  void Awake() override {
    // The base must run first, because isDuplicate has its answer only after that. A duplicate
    // must not count as a set-up.
    PersistentComponentSingleton<Mediator>::Awake();
    if (!isDuplicate()) ++setUps;
  }
  int setUps = 0;
};

std::size_t countObjects(Engine& engine, std::string_view name) { return engine.FindAll(name).size(); }

class SingletonTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().scenes().Register("Menu", [](Engine& e) { e.CreateObject("MenuRoot").AddComponent<Mediator>(); });
    engine().scenes().Register("Level", [](Engine& e) { e.CreateObject("LevelRoot").AddComponent<Mediator>(); });
    engine().scenes().Register("Empty", [](Engine& e) { e.CreateObject("Nothing"); });
  }
  void load(const char* scene) {
    ASSERT_TRUE(engine().scenes().LoadScene(scene));
    step(1);
  }
};

TEST_F(SingletonTest, InstanceBeforeAnyExistsMakesExactlyOneHolderThatOutlivesScenes) {
  Popup& first = Popup::Instance();
  EXPECT_EQ(&Popup::Instance(), &first);
  EXPECT_EQ(countObjects(engine(), "Singleton"), 1u);
  load("Empty");
  EXPECT_EQ(&Popup::Instance(), &first);
  EXPECT_EQ(countObjects(engine(), "Singleton"), 1u);
}

TEST_F(SingletonTest, InstanceFindsAnActiveOneAndSkipsASwitchedOffOne) {
  GameObject& off = engine().CreateObject("Off");
  off.AddComponent<Popup>();
  off.SetActive(false);
  GameObject& parent = engine().CreateObject("Panel");
  Popup& nested = engine().CreateObject("Window", &parent).AddComponent<Popup>();
  EXPECT_EQ(&Popup::Instance(), &nested);
  // Finding the nested one must not also create a holder object.
  EXPECT_EQ(countObjects(engine(), "Singleton"), 0u);
}

TEST_F(SingletonTest, ASceneBoundInstanceDestroyedWithItsSceneIsLookedUpAgain) {
  engine().scenes().Register("Shop", [](Engine& e) { e.CreateObject("ShopPopup").AddComponent<Popup>(); });
  load("Shop");
  Popup& inShop = Popup::Instance();
  EXPECT_EQ(inShop.gameObject().name, "ShopPopup");
  // Loading the scene again destroys the first popup, so Instance has to look up the new one and
  // not return the old.
  load("Shop");
  Popup& again = Popup::Instance();
  EXPECT_EQ(again.gameObject().name, "ShopPopup");
  EXPECT_EQ(countObjects(engine(), "ShopPopup"), 1u);
  engine().Destroy(again.gameObject());
  step(1);
  // With no popup left to find, Instance falls back to making its own holder.
  EXPECT_EQ(Popup::Instance().gameObject().name, "Singleton");
}

TEST_F(SingletonTest, ASecondPersistentOneRemovesItsOwnObjectAndLeavesTheFirst) {
  load("Menu");
  Mediator* first = Mediator::instance.get();
  ASSERT_NE(first, nullptr);
  load("Level");
  step(1);
  EXPECT_EQ(Mediator::instance.get(), first);
  EXPECT_EQ(&Mediator::Instance(), first);
  EXPECT_EQ(countObjects(engine(), "LevelRoot"), 0u);
  EXPECT_EQ(countObjects(engine(), "MenuRoot"), 1u);
  // The second Mediator recognised itself as a duplicate, so the first was not set up again.
  EXPECT_EQ(first->setUps, 1);
  load("Menu");
  step(1);
  EXPECT_EQ(countObjects(engine(), "MenuRoot"), 1u);
  EXPECT_EQ(Mediator::instance.get(), first);
}

TEST_F(SingletonTest, APersistentOneThatInstanceFoundBeforeItsCreationStepSurvivesIt) {
  Mediator* found = nullptr;
  {
    // While the batch is open, Awake is held back, so Instance registers a component that has not
    // woken yet. When it does wake, it must recognise itself as the instance and not destroy
    // itself as a duplicate.
    Engine::Batch batch(engine());
    Mediator& m = engine().CreateObject("Early").AddComponent<Mediator>();
    found = &Mediator::Instance();
    EXPECT_EQ(found, &m);
    EXPECT_EQ(m.setUps, 0);  // not awake yet
  }
  step(2);
  EXPECT_EQ(Mediator::instance.get(), found);
  EXPECT_EQ(found->setUps, 1);
  EXPECT_FALSE(found->gameObject().destroyed());
  EXPECT_TRUE(found->gameObject().persistent());
}

}  // namespace
}  // namespace ct::test
