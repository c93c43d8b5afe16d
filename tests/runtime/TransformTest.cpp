/*
 * Builds small object hierarchies and checks where they end up in the world against hand-worked
 * placements, matrix products and change stamps. A fixture helper creates objects with given local
 * values; the tests then read world values back, write world values and compare the local ones, or
 * move objects between parents. The last test closes an epoch before each write, so a later stamp
 * shows that the write counted as a move.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/render/Matrix.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr float kTolerance = 1e-5f;

void expectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Two rotations are the same when they turn the three axes alike.
void expectSameRotation(const Quat& actual, const Quat& expected) {
  // Turned axes are compared rather than components because a quaternion and its negation are the
  // same rotation: yaw 180 and yaw -180 differ in sign but turn each axis alike.
  for (const Vec3& axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) expectNear(actual.rotate(axis), expected.rotate(axis));
}

struct Placement {
  const char* what;
  Vec3 parentPosition;
  Vec3 parentEuler;  // pitch, yaw, roll in degrees
  Vec3 parentScale;
  Vec3 childLocal;
  Vec3 childWorld;
};

class Transforms : public EngineFixture {
 protected:
  // The values are local ones, so they are also the world placement when no parent is given.
  GameObject& placed(const char* name, Vec3 position, Vec3 euler, Vec3 scale, GameObject* parent = nullptr) {
    auto& object = engine().CreateObject(name, parent);
    object.transform().localPosition = position;
    object.transform().localRotation = Quat::euler(euler.x, euler.y, euler.z);
    object.transform().localScale = scale;
    return object;
  }
};

TEST_F(Transforms, WorldPositionOfAChildFollowsItsParentsPositionRotationAndScale) {
  // Yaw turns +x towards -z; pitch turns +z towards -y... each case is worked out by hand.
  const std::vector<Placement> cases{
      {"moved parent", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"yawed parent", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
      {"pitched parent", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
      {"rolled parent", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {"scaled parent", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      {"scale before turn", {10, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {10, 0, -2}},
      {"everything", {1, 1, 1}, {0, 180, 0}, {3, 3, 3}, {1, 2, 0}, {-2, 7, 1}},
  };
  // Scale, rotation and position apply in that order. In "everything", (1, 2, 0) scaled by 3 is
  // (3, 6, 0), the half turn makes it (-3, 6, 0), and adding (1, 1, 1) gives (-2, 7, 1). In "scale
  // before turn", turning first would give (10, 0, -1).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& parent = placed("Parent", c.parentPosition, c.parentEuler, c.parentScale);
    auto& child = placed("Child", c.childLocal, {0, 0, 0}, {1, 1, 1}, &parent);
    expectNear(child.transform().position(), c.childWorld);

    // Setting the world position gives back the same local one.
    child.transform().setPosition(c.childWorld);
    expectNear(child.transform().localPosition, c.childLocal);
    engine().DestroyImmediate(parent);
  }
}

TEST_F(Transforms, GrandchildComposesTheWholeChain) {
  auto& base = placed("Base", {0, 0, 5}, {0, 90, 0}, {2, 2, 2});
  auto& arm = placed("Arm", {1, 0, 0}, {0, 90, 0}, {1, 1, 1}, &base);
  auto& hand = placed("Hand", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, &arm);
  // The arm's (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved by (0, 0, 5) to
  // (0, 0, 3). The hand lies at (1, 0, -1) in the base's space: doubled and turned that is (-2, 0,
  // -2), then (-2, 0, 3).
  expectNear(arm.transform().position(), {0, 0, 3});
  expectNear(hand.transform().position(), {-2, 0, 3});
  expectSameRotation(hand.transform().rotation(), Quat::euler(0, 180, 0));
  expectNear(hand.transform().lossyScale(), {2, 2, 2});

  hand.transform().setRotation(Quat::identity());
  // The arm is turned 180 degrees in the world, so a hand with no world rotation needs a local
  // turn that undoes it.
  expectSameRotation(hand.transform().localRotation, Quat::euler(0, -180, 0));
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementUnlessToldOtherwise) {
  auto& holder = placed("Holder", {4, -2, 7}, {30, 90, 0}, {2, 2, 2});
  auto& box = placed("Box", {3, 4, 5}, {0, 45, 0}, {1, 1, 1});
  const Vec3 world = box.transform().position();
  const Quat turn = box.transform().rotation();

  // Keeping the world placement means recomputing the local values: under a holder scaled by 2, a
  // world scale of 1 needs a local scale of 0.5.
  box.transform().SetParent(&holder.transform());
  EXPECT_EQ(box.transform().parent(), &holder.transform());
  EXPECT_EQ(holder.transform().childCount(), 1u);
  expectNear(box.transform().position(), world);
  expectSameRotation(box.transform().rotation(), turn);
  expectNear(box.transform().lossyScale(), {1, 1, 1});
  expectNear(box.transform().localScale, {0.5f, 0.5f, 0.5f});

  box.transform().SetParent(nullptr);
  EXPECT_EQ(box.transform().parent(), nullptr);
  EXPECT_EQ(holder.transform().childCount(), 0u);
  expectNear(box.transform().localPosition, world);
  expectNear(box.transform().localScale, {1, 1, 1});

  // Without worldPositionStays the local values stay and the world placement moves.
  box.transform().SetParent(&holder.transform(), false);
  expectNear(box.transform().localPosition, world);
  expectNear(box.transform().lossyScale(), {2, 2, 2});
  EXPECT_EQ(engine().Find("Holder/Box"), &box);
}

TEST_F(Transforms, SetParentUnderAnInactiveParentSwitchesTheChildOff) {
  auto& shelf = engine().CreateObject("Shelf");
  shelf.SetActive(false);
  auto& box = engine().CreateObject("Box");
  box.transform().SetParent(&shelf.transform());
  // The box's own switch is untouched; being active in the hierarchy also depends on the objects
  // above it, so detaching alone brings it back.
  EXPECT_TRUE(box.activeSelf());
  EXPECT_FALSE(box.activeInHierarchy());
  box.transform().SetParent(nullptr);
  EXPECT_TRUE(box.activeInHierarchy());
}

TEST_F(Transforms, ParentingUnderItselfOrItsOwnChildIsRefused) {
  auto& top = engine().CreateObject("Top");
  auto& middle = engine().CreateObject("Middle", &top);
  auto& bottom = engine().CreateObject("Bottom", &middle);
  for (GameObject* target : {&top, &middle, &bottom}) {
    SCOPED_TRACE(target->name);
    // A new capture for each target lets the check below demand exactly one error line, with none
    // left over from the turn before.
    LogCapture log;
    top.transform().SetParent(&target->transform());
    EXPECT_EQ(log.lines(LogLevel::Error),
              std::vector<std::string>{"Cannot put Top under " + target->path() + ", which is Top or below it"});
    EXPECT_EQ(top.transform().parent(), nullptr);
    // The refusal has to leave the links below Top as they were; accepting such a parent would
    // close the chain into a loop.
    EXPECT_EQ(engine().Find("Top/Middle/Bottom"), &bottom);
  }
  expectNear(bottom.transform().position(), {0, 0, 0});
}

TEST_F(Transforms, WorldPlacementIsWhereTheRenderersMatricesPutIt) {
  struct Chain {
    const char* what;
    Vec3 parentPosition, parentEuler, parentScale, childEuler, childScale, grandchildLocal;
  };
  const std::vector<Chain> cases{
      {"stretched parent, turned child", {}, {}, {2, 1, 1}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}},
      {"squashed parent, rolled and scaled child", {1, 2, 3}, {0, 30, 0}, {1, 0.5f, 3}, {0, 0, 90}, {2, 1, 1}, {1, 1, 0}},
      {"mirrored parent, pitched child", {-4, 0, 1}, {10, 0, 20}, {-1, 2, 1}, {45, 0, 0}, {1, 1, 1}, {0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& parent = placed("Parent", c.parentPosition, c.parentEuler, c.parentScale);
    auto& child = placed("Child", {}, c.childEuler, c.childScale, &parent);
    auto& grandchild = placed("Grandchild", c.grandchildLocal, {0, 0, 0}, {1, 1, 1}, &child);
    Mat4 drawn;
    for (GameObject* o : {&parent, &child, &grandchild}) {
      const Transform& t = o->transform();
      // Parents multiply from the left, so a point meets the grandchild's matrix first and the
      // parent's last.
      drawn = drawn * Mat4::trs(t.localPosition, t.localRotation, t.localScale);
    }
    expectNear(grandchild.transform().position(), {drawn.m[12], drawn.m[13], drawn.m[14]});
    // An uneven scale above a turn can shear: a 45 degree pitch under a parent scaled 2 on y and 1
    // on z gives axes that are no longer at right angles, which one position, rotation and scale
    // cannot express.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(grandchild.transform().localToWorldMatrix().m[i], drawn.m[i], kTolerance);
    // The child turns +x to -z; the stretch along the parent's x does not reach it.
    if (&c == &cases.front()) expectNear(grandchild.transform().position(), {0, 0, -1});

    // Placing it at a world point puts it there, through the same matrices.
    grandchild.transform().setPosition({5, -1, 2});
    expectNear(grandchild.transform().position(), {5, -1, 2});
    engine().DestroyImmediate(parent);
  }
}

// A change to a placement is stamped on its object and on every object above it, in the epoch
// open when it was made; writing the value already there changes nothing.
TEST_F(Transforms, PlacementChangesAreStampedOnTheObjectAndTheObjectsAboveIt) {
  GameObject& root = engine().CreateObject("Root");
  GameObject& arm = engine().CreateObject("Arm", &root);
  GameObject& hand = engine().CreateObject("Hand", &arm);
  GameObject& other = engine().CreateObject("Other");
  // Made before the first epoch is closed, this move gets no stamp later than that epoch, which
  // the check on the arm inside the loop relies on.
  arm.transform().localPosition = Vec3{0, 1, 0};
  struct Write {
    const char* what;
    std::function<void(Transform&)> write;
    bool moves;
  };
  // The rows run in order on one hand and build on each other. "The same position" is no change
  // just because the row before wrote it, and the world point (4, 5, 6) becomes local (4, 4, 6)
  // under the arm at (0, 1, 0), so writing it back changes nothing.
  const std::vector<Write> writes{
      {"a position", [](Transform& t) { t.localPosition = Vec3{1, 2, 3}; }, true},
      {"the same position", [](Transform& t) { t.localPosition = Vec3{1, 2, 3}; }, false},
      {"a rotation", [](Transform& t) { t.localRotation = Quat::euler(0, 30, 0); }, true},
      {"a scale", [](Transform& t) { t.localScale = Vec3{2, 2, 2}; }, true},
      {"a step added", [](Transform& t) { t.localPosition += Vec3{0, 1, 0}; }, true},
      {"a place in the world", [](Transform& t) { t.setPosition({4, 5, 6}); }, true},
      {"the same place in the world", [](Transform& t) { t.setPosition(t.position()); }, false},
      {"a turn in the world", [](Transform& t) { t.setRotation(Quat::euler(10, 0, 0)); }, true},
  };
  for (const Write& w : writes) {
    // The number returned is that of the epoch just closed, so a stamp above it means a write made
    // after this line.
    const std::uint64_t epoch = engine().closePlacementEpoch();
    w.write(hand.transform());
    EXPECT_EQ(hand.transform().movedIn() > epoch, w.moves) << w.what;
    // The hand is in this list too: the "below" stamp also covers an object's own moves.
    for (GameObject* o : {&hand, &arm, &root}) EXPECT_EQ(o->transform().movedBelowIn() > epoch, w.moves) << w.what << ", " << o->name;
    EXPECT_LE(arm.transform().movedIn(), epoch) << w.what << ": only what is below the arm moved";
    EXPECT_LE(other.transform().movedBelowIn(), epoch) << w.what;
  }

  // Moved in this epoch and then put under another object, the hand counts as moved below it.
  const std::uint64_t epoch = engine().closePlacementEpoch();
  hand.transform().localPosition = Vec3{9, 9, 9};
  // Other was not above the hand at the time of the write, so attaching must carry the stamp up to
  // the new parent.
  hand.transform().SetParent(&other.transform(), false);
  EXPECT_GT(other.transform().movedBelowIn(), epoch);
  EXPECT_GE(other.transform().movedBelowIn(), hand.transform().movedBelowIn());
}

}  // namespace
}  // namespace ct::test
