/*
 * Checks what Instantiate copies and what it leaves alone: placement, fields, references, button
 * bindings and the class of a component. The fixture builds a crate whose wiring points both into
 * its own hierarchy and out to a till, so the tests can tell references that must follow the copy
 * from those that must stay. Remap does that translation, and it has to happen before the copy's
 * Awake, which records whether it already saw its own counter. The Awake and click counts show
 * which of the two hierarchies was reached.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Fields come along with a copy, so `awakes` counts the original's wake-ups too.
struct Counter : Behaviour<Counter> {
  std::string label;
  int clicks = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// References a scene wires: some into its own hierarchy, one outside it.
struct Wiring : Behaviour<Wiring> {
  Counter* own = nullptr;
  GameObject* lid = nullptr;
  Counter* outside = nullptr;
  Weak<GameObject> lidWeak;
  bool awakeSawOwnCounter = false;

  // True only if own already points at the counter on this same object; in a copy that still held
  // the original's pointer it would be false.
  void Awake() override { awakeSawOwnCounter = own && &own->gameObject() == &gameObject(); }
  // Called on the copy. Pointers to objects inside the copied hierarchy are rewritten in place,
  // and others, such as outside, are left as they are. The weak handle is translated through its
  // raw pointer and assigned back.
  void Remap(const CloneMap& map) override {
    map(own);
    map(lid);
    map(outside);
    lidWeak = map.map(lidWeak.get());
  }
};

// The cast is unchecked, so this may be bound only to a Counter.
void count(Component& target) { ++static_cast<Counter&>(target).clicks; }

// A "Crate" template on a turned and scaled shelf: the crate holds a counter and the wiring,
// its "Lid" child a button bound to the crate's counter. A "Till" outside holds another counter.
class Instantiating : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Engine::Batch batch(engine());
    shelf = &engine().CreateObject("Shelf");
    // With this shelf the crate's local (1, 0, 0) is doubled and turned onto the z axis, so its
    // world position is two units along z from (5, 0, 0). A copy that merely repeated the local
    // values would land elsewhere.
    shelf->transform().localPosition = {5, 0, 0};
    shelf->transform().localRotation = Quat::euler(0, 90, 0);
    shelf->transform().localScale = {2, 2, 2};
    crate = &engine().CreateObject("Crate", shelf);
    crate->transform().localPosition = {1, 0, 0};
    crate->tag = "Cargo";
    crate->layer = 5;
    counter = &crate->AddComponent<Counter>();
    counter->label = "crate";
    lid = &engine().CreateObject("Lid", crate);
    lid->transform().localPosition = {0, 1, 0};
    auto& button = lid->AddComponent<Button>();
    button.onClick.AddPersistent(*counter, count);
    till = &engine().CreateObject("Till").AddComponent<Counter>();
    wiring = &crate->AddComponent<Wiring>();
    wiring->own = counter;
    wiring->lid = lid;
    wiring->outside = till;
    wiring->lidWeak = lid;
  }

  GameObject* shelf = nullptr;
  GameObject* crate = nullptr;
  GameObject* lid = nullptr;
  Counter* counter = nullptr;
  Counter* till = nullptr;
  Wiring* wiring = nullptr;
};

TEST_F(Instantiating, CopyKeepsTheWorldPlacementAndCopiesObjectsAndComponents) {
  GameObject& copy = engine().Instantiate(*crate);
  // The copy is a root although the crate has a parent, so its own transform must take in the
  // shelf's position, turn and scale.
  EXPECT_EQ(copy.transform().parent(), nullptr);
  const Vec3 at = copy.transform().position(), expected = crate->transform().position();
  EXPECT_NEAR(at.x, expected.x, 1e-5f);
  EXPECT_NEAR(at.z, expected.z, 1e-5f);
  EXPECT_NEAR(copy.transform().lossyScale().x, 2.0f, 1e-5f);
  const Vec3 lidAt = copy.transform().Find("Lid")->position();
  // The lid sits one unit above the crate, doubled by the shelf's scale.
  EXPECT_NEAR(lidAt.y, 2.0f, 1e-5f);
  EXPECT_EQ(copy.name, "Crate");
  EXPECT_EQ(copy.tag, "Cargo");
  EXPECT_EQ(copy.layer, 5);

  auto* copiedCounter = copy.GetComponent<Counter>();
  ASSERT_NE(copiedCounter, nullptr);
  EXPECT_NE(copiedCounter, counter);
  EXPECT_EQ(copiedCounter->label, "crate");
  // One wake-up came along with the copied fields and the second is the copy's own.
  EXPECT_EQ(copiedCounter->awakes, 2);
  EXPECT_EQ(counter->awakes, 1);
  ASSERT_EQ(copy.transform().childCount(), 1u);
  EXPECT_NE(copy.transform().GetChild(0).gameObject().GetComponent<Button>(), nullptr);
  EXPECT_EQ(engine().FindAll("Crate/Lid").size(), 2u);

  // Under a new parent the world placement still holds.
  auto& stand = engine().CreateObject("Stand");
  // Moved and turned away from the origin, so that local and world placement differ under the new
  // parent.
  stand.transform().localPosition = {-3, 1, 0};
  stand.transform().localRotation = Quat::euler(0, -90, 0);
  GameObject& placed = engine().Instantiate(*crate, &stand.transform());
  EXPECT_EQ(placed.transform().parent(), &stand.transform());
  const Vec3 placedAt = placed.transform().position();
  EXPECT_NEAR(placedAt.x, expected.x, 1e-5f);
  EXPECT_NEAR(placedAt.y, expected.y, 1e-5f);
  EXPECT_NEAR(placedAt.z, expected.z, 1e-5f);
}

TEST_F(Instantiating, ReferencesIntoTheCopyMoveToItAndReferencesOutsideStay) {
  GameObject& copy = engine().Instantiate(*crate);
  auto* copiedWiring = copy.GetComponent<Wiring>();
  auto* copiedCounter = copy.GetComponent<Counter>();
  GameObject* copiedLid = &copy.transform().GetChild(0).gameObject();
  ASSERT_NE(copiedWiring, nullptr);
  EXPECT_EQ(copiedWiring->own, copiedCounter);
  EXPECT_EQ(copiedWiring->lid, copiedLid);
  EXPECT_EQ(copiedWiring->lidWeak.get(), copiedLid);
  EXPECT_EQ(copiedWiring->outside, till);
  EXPECT_TRUE(copiedWiring->awakeSawOwnCounter);
  EXPECT_EQ(wiring->own, counter);

  // The copied button calls the copy's counter, the original button the original's.
  ASSERT_TRUE(copiedLid->GetComponent<Button>()->Click());
  EXPECT_EQ(copiedCounter->clicks, 1);
  EXPECT_EQ(counter->clicks, 0);
  ASSERT_TRUE(lid->GetComponent<Button>()->Click());
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(copiedCounter->clicks, 1);

  // Once the original goes, the copy's references still hold.
  engine().Destroy(*crate);
  step();
  ASSERT_TRUE(copiedLid->GetComponent<Button>()->Click());
  EXPECT_EQ(copiedCounter->clicks, 2);
}

TEST_F(Instantiating, CopyOfAnInactiveTemplateSleepsUntilActivated) {
  crate->SetActive(false);
  GameObject& copy = engine().Instantiate(*crate);
  EXPECT_FALSE(copy.activeSelf());
  auto* copiedCounter = copy.GetComponent<Counter>();
  // The 1 is copied from the original, which woke before it was switched off. The copy itself has
  // not woken, and a step does not change that; SetActive(true) brings it to 2.
  EXPECT_EQ(copiedCounter->awakes, 1);
  step();
  EXPECT_EQ(copiedCounter->awakes, 1);
  copy.SetActive(true);
  EXPECT_EQ(copiedCounter->awakes, 2);
  EXPECT_TRUE(copy.GetComponent<Wiring>()->awakeSawOwnCounter);
  EXPECT_FALSE(crate->activeSelf());
}

// AddPersistent bindings name a target that can be remapped to the copy, while an AddListener
// callback stays with the original button.
TEST_F(Instantiating, ACopiedButtonKeepsSceneBindingsButNotRunTimeListeners) {
  int originalHeard = 0;
  lid->GetComponent<Button>()->onClick.AddListener([&originalHeard] { ++originalHeard; });
  GameObject& copy = engine().Instantiate(*crate);
  ASSERT_TRUE(copy.transform().Find("Lid")->gameObject().GetComponent<Button>()->Click());
  EXPECT_EQ(copy.GetComponent<Counter>()->clicks, 1);
  EXPECT_EQ(originalHeard, 0);
}

// A kind of button of its own: a copy must stay one.
struct HornButton : Behaviour<HornButton, Button> {
  int honks = 0;
  void Update() override { ++honks; }
};

TEST_F(Instantiating, ACopyOfASubclassOfAComponentKeepsItsClassFieldsAndHooks) {
  auto& van = engine().CreateObject("Van");
  auto& horn = van.AddComponent<HornButton>();
  // Set to values that differ from the defaults, so a freshly built component could not pass for a
  // copy.
  horn.honks = 5;
  horn.interactable = false;
  auto& copy = engine().Instantiate(van);
  auto* copied = copy.GetComponent<HornButton>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->honks, 5);
  EXPECT_FALSE(copied->interactable);
  step();
  EXPECT_EQ(copied->honks, 6);  // its Update is dispatched
}

}  // namespace
}  // namespace ct::test
