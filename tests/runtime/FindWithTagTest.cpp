/*
 * Checks that FindWithTag gives the right object although the engine keeps its answer between
 * calls. Each case starts afresh, builds the same street, asks once so that there is an answer to
 * keep, changes the hierarchy and asks again, both before and after a step. Only objects active in
 * the hierarchy count as matches, so switching a parent on or off can change the answer without
 * touching the tagged object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class FindWithTag : public EngineFixture {};

// The walker carries the order inside its box; the shop's shelf holds a spare, switched off.
struct Street {
  GameObject* walker;
  GameObject* box;
  GameObject* order;
  GameObject* shelf;
  GameObject* spare;
};

// Two objects carry the tag, but the spare sits under a switched-off shelf, so the order is the
// one valid answer at the start.
Street buildStreet(Engine& engine) {
  Street s{};
  s.walker = &engine.CreateObject("Walker");
  s.box = &engine.CreateObject("Box", s.walker);
  s.order = &engine.CreateObject("Order", s.box);
  s.order->tag = "Pizza";
  s.shelf = &engine.CreateObject("Shelf");
  s.spare = &engine.CreateObject("Spare", s.shelf);
  s.spare->tag = "Pizza";
  s.shelf->SetActive(false);
  return s;
}

// An answer is kept between questions; each kind of change to the hierarchy is seen by the
// next question all the same.
TEST_F(FindWithTag, TheKeptAnswerFollowsEachChangeOfTheHierarchy) {
  struct Case {
    const char* what;
    std::function<GameObject*(Engine&, Street&)> change;  // gives the object then expected
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](Engine&, Street& s) { return s.order; }},
      {"its box switched off, the shelf still off",
       [](Engine&, Street& s) -> GameObject* {
         s.box->SetActive(false);
         return nullptr;
       }},
      {"the walker off and the shelf on",
       [](Engine&, Street& s) {
         s.walker->SetActive(false);
         s.shelf->SetActive(true);
         return s.spare;
       }},
      {"destroyed at once",
       [](Engine& e, Street&) -> GameObject* {
         // The order goes and the spare stays inactive, so the answer is null and not the
         // destroyed object.
         e.DestroyImmediate(*e.FindWithTag("Pizza"));
         return nullptr;
       }},
      {"the spare taken off its switched-off shelf",
       [](Engine&, Street& s) {
         s.walker->SetActive(false);
         s.spare->transform().SetParent(nullptr);
         return s.spare;
       }},
      {"the order put on the switched-off shelf",
       [](Engine&, Street& s) -> GameObject* {
         s.order->transform().SetParent(&s.shelf->transform());
         return nullptr;
       }},
      {"a tagged object made after none was found",
       [](Engine& e, Street& s) {
         s.walker->SetActive(false);
         // Asked here so that "none" becomes the kept answer, which the new object must then
         // replace.
         EXPECT_EQ(e.FindWithTag("Pizza"), nullptr);
         GameObject& late = e.CreateObject("Late");
         late.tag = "Pizza";
         return &late;
       }},
      {"a copy of the walker made after none was found",
       [](Engine& e, Street& s) {
         s.box->SetActive(false);
         EXPECT_EQ(e.FindWithTag("Pizza"), nullptr);
         // The box is switched on again before copying, so the copy's order is active; turning the
         // walker off afterwards leaves that order as the only match.
         s.box->SetActive(true);
         GameObject& copy = e.Instantiate(*s.walker);
         s.walker->SetActive(false);
         return copy.transform().Find("Box/Order") ? &copy.transform().Find("Box/Order")->gameObject() : nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    Street street = buildStreet(engine());
    // Both a hit and a miss are asked for before the change, so either could go stale.
    ASSERT_EQ(engine().FindWithTag("Pizza"), street.order);
    ASSERT_EQ(engine().FindWithTag("Crate"), nullptr);
    GameObject* expected = c.change(engine(), street);
    EXPECT_EQ(engine().FindWithTag("Pizza"), expected);
    EXPECT_EQ(engine().FindWithTag("Crate"), nullptr);
    step();  // and after the frame has freed what was destroyed
    EXPECT_EQ(engine().FindWithTag("Pizza"), expected);
  }
}

}  // namespace
}  // namespace ct::test
